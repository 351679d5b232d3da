#include "shell/commands/capability.hpp"

#include <algorithm>
#include <array>
#include <boost/url/parse.hpp>

namespace lumra::shell {

namespace {

constexpr std::array<std::string_view, 12> kServices = {"opener", "window",    "webview", "app",
                                                        "path",   "event",     "image",   "menu",
                                                        "tray",   "resources", "os",      "store"};

// Everything the page may call of the shell's services. Not here, so refused: every window
// change but these two, any window or web-view creation, revealing files, menus, tray, images
// and resources (the shell keeps none for the page), the machine's host name and architecture
// queries, and emitting events from the page.
constexpr auto kGranted = std::to_array<std::string_view>({
    // The URL opener; its own allow-list then decides on the URL.
    "opener|open_url",
    // The window's read-only queries and the two changes a hand-over needs too.
    "window|inner_size",
    "window|outer_size",
    "window|inner_position",
    "window|outer_position",
    "window|scale_factor",
    "window|current_monitor",
    "window|primary_monitor",
    "window|available_monitors",
    "window|is_maximized",
    "window|is_minimized",
    "window|is_fullscreen",
    "window|is_focused",
    "window|is_visible",
    "window|title",
    "window|theme",
    "window|get_all_windows",
    "window|set_focus",
    "window|unminimize",
    "webview|get_all_webviews",
    "event|listen",
    "event|unlisten",
    "app|name",
    "app|version",
    "app|identifier",
    "path|app_data_dir",
    "os|platform",
    "os|os_type",
    "os|family",
    "os|version",
    "os|locale",
    "os|exe_extension",
    // The store; which file it may touch is checked with the call's arguments.
    "store|get",
    "store|set",
    "store|delete",
    "store|has",
    "store|keys",
    "store|values",
    "store|entries",
    "store|length",
    "store|clear",
    "store|save",
});

}  // namespace

CallOrigin interface_start_page() {
  return {std::string(kMainWindowLabel),
          std::string(kInterfaceScheme) + "://" + std::string(kInterfaceHost) + "/index.html"};
}

bool is_shell_service_command(std::string_view name) {
  const auto bar = name.find('|');
  if (bar == std::string_view::npos) return false;
  return std::find(kServices.begin(), kServices.end(), name.substr(0, bar)) != kServices.end();
}

bool is_interface_origin(std::string_view url) {
  auto parsed = boost::urls::parse_uri(url);
  if (!parsed) return false;
  return parsed->scheme() == kInterfaceScheme &&
         parsed->host_type() == boost::urls::host_type::name &&
         parsed->encoded_host() == kInterfaceHost && !parsed->has_port() && !parsed->has_userinfo();
}

bool capability_grants(std::string_view name, const CallOrigin& origin) {
  if (origin.window_label != kMainWindowLabel || !is_interface_origin(origin.page_url))
    return false;
  return std::find(kGranted.begin(), kGranted.end(), name) != kGranted.end();
}

std::string not_allowed_text(std::string_view name) {
  return "Command " + std::string(name) + " not allowed by ACL";
}

}  // namespace lumra::shell
