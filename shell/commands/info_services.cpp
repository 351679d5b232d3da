/*
 * Answers the read-only os, app, window and webview services by comparing the operation name
 * against fixed strings and building a JSON value for the page. os answers come from
 * platform::os_info(), read fresh on each call, and app answers come from build configuration
 * constants. window answers come from the WindowControl the caller passes, whose only actions here
 * are focus and unminimize. Sizes, positions and monitors go through the to_json overloads, and
 * any name no branch matches ends in unknown_operation.
 */
#include "shell/commands/info_services.hpp"

#include <boost/json.hpp>

#include "lumra/build_config.hpp"
#include "platform/core/os_info.hpp"
#include "shell/commands/capability.hpp"

namespace lumra::shell {

namespace json = boost::json;

namespace {

// Only reached for a name the capability granted but no service answers: a table and a
// service out of step.
Failure unknown_operation(std::string_view service, std::string_view operation) {
  // For example, service "os" with operation "foo" gives "Command os|foo not found".
  return fail("Command " + std::string(service) + "|" + std::string(operation) + " not found");
}

json::value to_json(platform::PixelSize size) {
  return json::object{{"width", size.width}, {"height", size.height}};
}

json::value to_json(platform::PixelPosition position) {
  return json::object{{"x", position.x}, {"y", position.y}};
}

// work_area nests its own position and size, in the same shapes as the monitor's top-level ones.
json::value to_json(const platform::MonitorFacts& monitor) {
  return json::object{
      {"name", monitor.name},
      {"position", to_json(monitor.position)},
      {"size", to_json(monitor.size)},
      {"work_area", json::object{{"position", to_json(monitor.work_area_position)},
                                 {"size", to_json(monitor.work_area_size)}}},
      {"scale_factor", monitor.scale_factor},
  };
}

// A missing monitor becomes JSON null rather than a failure, so current_monitor and
// primary_monitor still succeed.
json::value to_json(const std::optional<platform::MonitorFacts>& monitor) {
  if (!monitor) return nullptr;
  return to_json(*monitor);
}

}  // namespace

Result<json::value> run_os_command(std::string_view operation) {
  // os_info() is read before any name is matched, including for locale and for unknown operations.
  const platform::OsInfo info = platform::os_info();
  if (operation == "platform") return json::value(info.platform);
  if (operation == "os_type") return json::value(info.type);
  if (operation == "family") return json::value(info.family);
  if (operation == "version") return json::value(info.version);
  if (operation == "exe_extension") return json::value(info.exe_extension);
  if (operation == "locale") {
    const auto locale = platform::os_locale();
    // With no locale known, the answer is JSON null.
    return locale ? json::value(*locale) : json::value(nullptr);
  }
  return unknown_operation("os", operation);
}

Result<json::value> run_app_command(std::string_view operation) {
  if (operation == "name") return json::value(config::product_name);
  if (operation == "version") return json::value(config::version);
  if (operation == "identifier") return json::value(config::app_identifier);
  return unknown_operation("app", operation);
}

Result<json::value> run_window_command(std::string_view service, std::string_view operation,
                                       platform::WindowControl* window) {
  // A null window fails every operation of both services before any name is checked.
  if (!window) return fail("window not found");
  // This single label names both the window and its web view in every answer.
  const std::string label(kMainWindowLabel);
  // webview answers only get_all_webviews; any other webview operation is unknown, even one that
  // window would answer.
  if (service == "webview") {
    if (operation == "get_all_webviews")
      return json::value(json::array{json::object{{"label", label}, {"window_label", label}}});
    return unknown_operation(service, operation);
  }
  if (operation == "get_all_windows") return json::value(json::array{json::string(label)});
  // Actions answer with JSON null once they have been asked of the window.
  if (operation == "set_focus") {
    window->take_focus();
    return json::value(nullptr);
  }
  if (operation == "unminimize") {
    window->unminimize();
    return json::value(nullptr);
  }
  // facts() is read once, after the actions, so the actions never fetch it and each query answers
  // from one snapshot.
  const platform::WindowFacts facts = window->facts();
  if (operation == "inner_size") return to_json(facts.inner_size);
  if (operation == "outer_size") return to_json(facts.outer_size);
  if (operation == "inner_position") return to_json(facts.inner_position);
  if (operation == "outer_position") return to_json(facts.outer_position);
  if (operation == "scale_factor") return json::value(facts.scale_factor);
  if (operation == "current_monitor") return to_json(facts.current_monitor);
  if (operation == "primary_monitor") return to_json(facts.primary_monitor);
  if (operation == "available_monitors") {
    json::array monitors;
    // The monitors keep the order in which facts.monitors lists them.
    for (const auto& monitor : facts.monitors) monitors.push_back(to_json(monitor));
    return json::value(std::move(monitors));
  }
  if (operation == "is_maximized") return json::value(facts.maximized);
  if (operation == "is_minimized") return json::value(facts.minimized);
  if (operation == "is_fullscreen") return json::value(facts.fullscreen);
  if (operation == "is_focused") return json::value(facts.focused);
  if (operation == "is_visible") return json::value(facts.visible);
  if (operation == "title") return json::value(facts.title);
  if (operation == "theme") return json::value(facts.theme);
  return unknown_operation(service, operation);
}

}  // namespace lumra::shell
