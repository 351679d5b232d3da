// The read-only services that describe the system and the program: OS information,
// application identity, and the window's and web view's own answers.
#pragma once

#include <boost/json/value.hpp>
#include <string_view>

#include "platform/core/result.hpp"
#include "platform/desktop/window_control.hpp"

namespace lumra::shell {

// `os|{operation}`: platform, os_type, family, version, locale, exe_extension.
Result<boost::json::value> run_os_command(std::string_view operation);

// `app|{operation}`: name, version, identifier.
Result<boost::json::value> run_app_command(std::string_view operation);

// `window|{operation}` and `webview|{operation}` on the caller's window; null when the process
// has none (the headless host).
Result<boost::json::value> run_window_command(std::string_view service, std::string_view operation,
                                              platform::WindowControl* window);

}  // namespace lumra::shell
