// The one capability of the page: which of the shell's own service commands it may call, and
// from where. The program's four commands are not subject to it.
#pragma once

#include <string>
#include <string_view>

namespace lumra::shell {

// The only window, and the origin its page is served from.
inline constexpr std::string_view kMainWindowLabel = "main";
inline constexpr std::string_view kInterfaceScheme = "lumra";
inline constexpr std::string_view kInterfaceHost = "localhost";
// The path of the interface origin that the bridge POSTs api_request calls to (bodies of
// megabytes travel there as bytes); the bridge script names the same path.
inline constexpr std::string_view kCommandPath = "/__ipc";

// Where a call came from, as the window (never the page) tells it.
struct CallOrigin {
  std::string window_label;
  std::string page_url;
};

// The origin of the headless host and of calls that cannot come from anywhere else.
CallOrigin interface_start_page();

// `{service}|{operation}` names one of the shell's services, whether granted or not.
bool is_shell_service_command(std::string_view name);

// True when the capability grants `name` to a page at `origin`: the window `main` showing a
// page of the interface origin, and only the commands in the table.
bool capability_grants(std::string_view name, const CallOrigin& origin);

// `url` is a page of the interface origin: its scheme and host, no port, no user.
bool is_interface_origin(std::string_view url);

// "Command {name} not allowed by ACL".
std::string not_allowed_text(std::string_view name);

}  // namespace lumra::shell
