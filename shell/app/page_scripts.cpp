/*
 * Builds the scripts the page gets at start-up. Each one copies an embedded source text and
 * replaces its placeholder with JSON written by Boost.JSON, so the values go in as quoted, escaped
 * literals. The link-click script is returned unchanged.
 */
#include "shell/app/page_scripts.hpp"

#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/string.hpp>

#include "page_script_sources.hpp"

namespace lumra::shell {

std::string command_bridge_script(std::string_view invocation_key) {
  constexpr std::string_view placeholder = "__LUMRA_INVOCATION_KEY__";
  std::string script(page_script_sources::command_bridge);
  // Only the first occurrence is replaced, and the source text must contain the placeholder.
  script.replace(script.find(placeholder), placeholder.size(),
                 boost::json::serialize(boost::json::string(invocation_key)));
  return script;
}

std::string events_script(std::string_view window_label, std::string_view webview_label) {
  constexpr std::string_view placeholder = "__LUMRA_LABELS__";
  // It is serialised as {"window": …, "webview": …}, the shape the events script reads.
  const boost::json::object labels{{"window", window_label}, {"webview", webview_label}};
  std::string script(page_script_sources::events);
  script.replace(script.find(placeholder), placeholder.size(), boost::json::serialize(labels));
  return script;
}

std::string link_click_script() { return std::string(page_script_sources::link_click); }

std::string os_info_script(const platform::OsInfo& info) {
  constexpr std::string_view placeholder = "__LUMRA_OS_INFO__";
  // The keys are the page's names, so exe_extension becomes exeExtension.
  const boost::json::object record{
      {"platform", info.platform}, {"type", info.type}, {"family", info.family},
      {"version", info.version},   {"arch", info.arch}, {"exeExtension", info.exe_extension}};
  std::string script(page_script_sources::os_info);
  script.replace(script.find(placeholder), placeholder.size(), boost::json::serialize(record));
  return script;
}

}  // namespace lumra::shell
