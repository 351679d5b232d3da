// The native end of the page's command bridge: selects one of the program's four commands or a
// service of the shell's the capability grants, reads its arguments, runs it where it belongs
// and replies once.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.hpp"
#include "platform/desktop/window_control.hpp"
#include "shell/commands/capability.hpp"
#include "shell/commands/event_hub.hpp"
#include "shell/commands/runtime.hpp"
#include "shell/commands/serial_queue.hpp"

namespace lumra::network {
class GatewayState;
}
namespace lumra::oauth {
class AttemptSlot;
}

namespace lumra::shell {

struct Call;
class PrefsStore;

// Resolves (ok) or rejects the page's pending call with a JSON text. Called exactly once, from
// whichever thread finished the command.
using ReplyFn = std::function<void(bool ok, std::string value_json)>;
// Opens an allowed URL with the system's default handler.
using UrlOpenerFn = std::function<Status(const std::string& url)>;

// What the page's bridge receives for a message: {"ok": value} or {"err": value}.
std::string bridge_reply_text(bool ok, std::string_view value_json);

// The rejection of a call whose invocation key is missing or wrong.
inline constexpr std::string_view kInvalidInvocationKeyText = "Invalid invocation key";

class Dispatcher {
 public:
  Dispatcher(Runtime& runtime, std::shared_ptr<oauth::AttemptSlot> attempts,
             std::string invocation_key, UrlOpenerFn opener, std::string api_base);

  // Registers the start-up step's gateway state; calls are served only after this.
  void set_gateway(std::shared_ptr<network::GatewayState> gateway);

  // The start-up step's data folder, where the store keeps its one file.
  void set_data_folder(std::filesystem::path folder);

  // The window whose page calls; it must outlive the dispatcher's calls. Without one (the
  // headless host) the window service answers that there is none.
  void set_window(platform::WindowControl* window);

  // The page's listeners; the window emits its events through it.
  EventHub& events() { return events_; }

  // `message_json` is the bridge's {"key", "cmd", "args"} object; `origin` is what the window
  // knows of the sender, never what the message says. Synchronous commands run before this
  // returns; asynchronous ones are queued and reply later.
  void handle_message(std::string_view message_json, const CallOrigin& origin, ReplyFn reply);
  // For callers that stand in for the main window's own page (the headless host, benchmarks).
  void handle_message(std::string_view message_json, ReplyFn reply);

  // The bridge's channel for api_request, whose bodies may be megabytes: `frame` is the call's
  // JSON text, then, when the request's body travels beside it, a NUL byte and the body's raw
  // bytes (the JSON then holds an empty `body`). Runs the command on the calling thread, which
  // must not be the main one, and replies once with the bridge's reply text, the answer's body
  // again as raw bytes after a NUL. Only api_request travels this way.
  void handle_api_frame(std::vector<std::uint8_t> frame, std::function<void(std::string)> reply);

 private:
  void dispatch(Call call, const CallOrigin& origin, ReplyFn reply);
  void run_shell_service(Call call, ReplyFn reply);
  void run_event(const Call& call, std::string_view operation, const ReplyFn& reply);
  void run_store(const Call& call, std::string_view operation, const ReplyFn& reply);
  void run_api_request(const Call& call, const ReplyFn& reply);
  void run_oauth_begin(const Call& call, const ReplyFn& reply);
  void run_oauth_wait(const Call& call, const ReplyFn& reply);
  void run_oauth_cancel(const Call& call, const ReplyFn& reply);
  void run_open_url(const Call& call, const ReplyFn& reply);
  std::shared_ptr<network::GatewayState> gateway() const;
  std::shared_ptr<PrefsStore> store() const;

  Runtime& runtime_;
  std::shared_ptr<oauth::AttemptSlot> attempts_;
  const std::string invocation_key_;
  UrlOpenerFn opener_;
  const std::string api_base_;
  mutable std::mutex gateway_mutex_;
  std::shared_ptr<network::GatewayState> gateway_;
  std::filesystem::path data_folder_;
  std::shared_ptr<PrefsStore> store_;
  platform::WindowControl* window_ = nullptr;  // main thread only
  EventHub events_;
  SerialQueue store_calls_;
};

}  // namespace lumra::shell
