// Scripts the window puts into its page before the page's own script runs. Their text lives in
// page_scripts/*.js, where the script tests read it too.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/os_info.hpp"

namespace lumra::shell {

// Defines the frozen window.__LUMRA_IPC__ whose invoke(cmd, args) posts
// {"key", "cmd", "args"} to the `lumra` message handler and unwraps {"ok"} / {"err"}.
std::string command_bridge_script(std::string_view invocation_key);

// Defines the frozen window.__LUMRA_SHELL__ ({windowLabel, webviewLabel, listen, unlisten}) and
// the function through which the shell delivers events to the page's handlers.
std::string events_script(std::string_view window_label, std::string_view webview_label);

// Hands target="_blank" and Ctrl/Shift link clicks to the shell's URL opener.
std::string link_click_script();

// Defines the frozen window.__LUMRA_OS__: {platform, type, family, version, arch, exeExtension}.
std::string os_info_script(const platform::OsInfo& info);

}  // namespace lumra::shell
