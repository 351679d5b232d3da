// The shell's events and the page's listeners for them. The page keeps its handler functions
// itself (the event script of the window); here each listener is the event's name and the
// number of the page's handler, so the shell only sends what someone listens for.
#pragma once

#include <boost/json/value.hpp>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.hpp"

namespace lumra::shell {

// The events the shell emits to its page.
inline constexpr std::string_view kFocusEvent = "lumra:window-focus";
inline constexpr std::string_view kBlurEvent = "lumra:window-blur";
inline constexpr std::string_view kResizedEvent = "lumra:window-resized";
inline constexpr std::string_view kThemeChangedEvent = "lumra:theme-changed";
inline constexpr std::string_view kActivatedEvent = "lumra:activated";

// The page's function that hands an event to one of its handlers: (handler, {event, id, payload}).
inline constexpr std::string_view kPageDeliveryFunction = "__LUMRA_DELIVER_EVENT__";

class EventHub {
 public:
  // Runs a script in the page; set by the window, which owns the page.
  using ScriptSink = std::function<void(const std::string& script)>;

  void set_sink(ScriptSink sink);

  // The new listener's id, or the reason the event name is refused (as the invalid-args reason).
  Result<std::uint32_t> listen(std::string_view event, std::uint32_t handler);
  // An unknown id is not an error: the listener may have gone with its page.
  void unlisten(std::string_view event, std::uint32_t id);
  // A new page starts with no listeners: the old page's handlers are gone.
  void forget_all();

  // Hands `payload` to every listener of `event`, in the order they listened.
  void emit(std::string_view event, const boost::json::value& payload);

  // Event names: letters, digits, '-', '/', ':' and '_'.
  static bool valid_event_name(std::string_view event);

 private:
  struct Listener {
    std::string event;
    std::uint32_t id;
    std::uint32_t handler;
  };

  std::mutex mutex_;
  ScriptSink sink_;
  std::vector<Listener> listeners_;
  std::uint32_t next_id_ = 1;
};

}  // namespace lumra::shell
