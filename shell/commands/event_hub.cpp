#include "shell/commands/event_hub.hpp"

#include <algorithm>
#include <boost/json.hpp>

namespace lumra::shell {

namespace json = boost::json;

void EventHub::set_sink(ScriptSink sink) {
  std::lock_guard lock(mutex_);
  sink_ = std::move(sink);
}

bool EventHub::valid_event_name(std::string_view event) {
  return !event.empty() && std::all_of(event.begin(), event.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '/' || c == ':' || c == '_';
  });
}

Result<std::uint32_t> EventHub::listen(std::string_view event, std::uint32_t handler) {
  if (!valid_event_name(event)) {
    return fail("Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`.");
  }
  std::lock_guard lock(mutex_);
  const std::uint32_t id = next_id_++;
  listeners_.push_back({std::string(event), id, handler});
  return id;
}

void EventHub::unlisten(std::string_view event, std::uint32_t id) {
  std::lock_guard lock(mutex_);
  std::erase_if(listeners_, [&](const Listener& l) { return l.id == id && l.event == event; });
}

void EventHub::forget_all() {
  std::lock_guard lock(mutex_);
  listeners_.clear();
}

void EventHub::emit(std::string_view event, const json::value& payload) {
  std::vector<std::string> scripts;
  ScriptSink sink;
  {
    std::lock_guard lock(mutex_);
    if (!sink_) return;
    sink = sink_;
    for (const Listener& listener : listeners_) {
      if (listener.event != event) continue;
      const json::object delivered{
          {"event", listener.event}, {"id", listener.id}, {"payload", payload}};
      // JSON is a JavaScript expression; the function is looked up on window each time
      // so a page that has not finished loading simply misses the event.
      scripts.push_back("window." + std::string(kPageDeliveryFunction) + "?.(" +
                        std::to_string(listener.handler) + ", " + json::serialize(delivered) +
                        ");");
    }
  }
  // Outside the lock: the sink may run the page, which may call back in.
  for (const std::string& script : scripts) sink(script);
}

}  // namespace lumra::shell
