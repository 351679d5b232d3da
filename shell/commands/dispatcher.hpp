// The native end of the page's command bridge: selects one of the program's four commands (or
// the shell's URL opener), reads its arguments, runs it where it belongs and replies once.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/core/result.hpp"
#include "shell/commands/runtime.hpp"

namespace lumra::network {
class GatewayState;
}
namespace lumra::oauth {
class AttemptSlot;
}

namespace lumra::shell {

struct Call;

// Resolves (ok) or rejects the page's pending call with a JSON text. Called exactly once, from
// whichever thread finished the command.
using ReplyFn = std::function<void(bool ok, std::string value_json)>;
// Opens an allowed URL with the system's default handler.
using UrlOpenerFn = std::function<Status(const std::string& url)>;

// The rejection of a call whose invocation key is missing or wrong.
inline constexpr std::string_view kInvalidInvocationKeyText = "Invalid invocation key";
// The shell's URL-opener command as the page names it.
inline constexpr std::string_view kOpenUrlCommand = "opener|open_url";

class Dispatcher {
 public:
  Dispatcher(Runtime& runtime, std::shared_ptr<oauth::AttemptSlot> attempts, std::string invocation_key,
             UrlOpenerFn opener, std::string api_base);

  // Registers the start-up step's gateway state; calls are served only after this.
  void set_gateway(std::shared_ptr<network::GatewayState> gateway);

  // `message_json` is the bridge's {"key", "cmd", "args"} object. Synchronous commands run
  // before this returns; asynchronous ones are queued and reply later.
  void handle_message(std::string_view message_json, ReplyFn reply);

 private:
  void dispatch(Call call, ReplyFn reply);
  void run_api_request(const Call& call, const ReplyFn& reply);
  void run_oauth_begin(const Call& call, const ReplyFn& reply);
  void run_oauth_wait(const Call& call, const ReplyFn& reply);
  void run_oauth_cancel(const Call& call, const ReplyFn& reply);
  void run_open_url(const Call& call, const ReplyFn& reply);
  std::shared_ptr<network::GatewayState> gateway() const;

  Runtime& runtime_;
  std::shared_ptr<oauth::AttemptSlot> attempts_;
  const std::string invocation_key_;
  UrlOpenerFn opener_;
  const std::string api_base_;
  mutable std::mutex gateway_mutex_;
  std::shared_ptr<network::GatewayState> gateway_;
};

}  // namespace lumra::shell
