// Scripts the window puts into its page before the page's own script runs. Their text lives in
// page_scripts/*.js, where the script tests read it too.
#pragma once

#include <string>
#include <string_view>

namespace lumra::shell {

// Defines the frozen window.__LUMRA_IPC__ whose invoke(cmd, args) posts
// {"key", "cmd", "args"} to the `lumra` message handler and unwraps {"ok"} / {"err"}.
std::string command_bridge_script(std::string_view invocation_key);

// Hands target="_blank" and Ctrl/Shift link clicks to the shell's URL opener.
std::string link_click_script();

}  // namespace lumra::shell
