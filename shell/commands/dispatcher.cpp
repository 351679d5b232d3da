#include "shell/commands/dispatcher.hpp"

#include <boost/json.hpp>

#include "gateway/gateway.hpp"
#include "shell/commands/arguments.hpp"
#include "shell/commands/call.hpp"
#include "shell/commands/invocation_key.hpp"
#include "shell/commands/records.hpp"
#include "shell/commands/url_allow_list.hpp"
#include "signin/oauth.hpp"

namespace lumra::shell {

namespace json = boost::json;

namespace {

void reject(const ReplyFn& reply, std::string_view text) { reply(false, json::serialize(json::string(text))); }

void resolve(const ReplyFn& reply, const json::value& value) { reply(true, json::serialize(value)); }

// The shell's own services: their commands are gated by the capability, not looked up in the
// program's table.
bool is_shell_service_command(std::string_view name) {
  static constexpr std::string_view kServices[] = {"opener", "window", "webview", "app",   "path", "event",
                                                   "image",  "menu",   "tray",    "resources", "os", "store"};
  const auto bar = name.find('|');
  if (bar == std::string_view::npos) return false;
  const auto service = name.substr(0, bar);
  for (auto known : kServices) {
    if (service == known) return true;
  }
  return false;
}

}  // namespace

Dispatcher::Dispatcher(Runtime& runtime, std::shared_ptr<oauth::AttemptSlot> attempts, std::string invocation_key,
                       UrlOpenerFn opener, std::string api_base)
    : runtime_(runtime),
      attempts_(std::move(attempts)),
      invocation_key_(std::move(invocation_key)),
      opener_(std::move(opener)),
      api_base_(std::move(api_base)) {}

void Dispatcher::set_gateway(std::shared_ptr<network::GatewayState> gateway) {
  std::lock_guard lock(gateway_mutex_);
  if (!gateway_) gateway_ = std::move(gateway);  // registered once; a second one is dropped
}

std::shared_ptr<network::GatewayState> Dispatcher::gateway() const {
  std::lock_guard lock(gateway_mutex_);
  return gateway_;
}

void Dispatcher::handle_message(std::string_view message_json, ReplyFn reply) {
  auto call = parse_call(message_json);
  if (!call) return reject(reply, call.error());
  // The key is checked before any name is looked at, so a foreign caller learns nothing.
  if (!invocation_key_matches(invocation_key_, call->key)) return reject(reply, kInvalidInvocationKeyText);
  dispatch(std::move(*call), std::move(reply));
}

void Dispatcher::dispatch(Call call, ReplyFn reply) {
  const std::string& name = call.command;
  if (name == "api_request") {
    auto shared = std::make_shared<Call>(std::move(call));
    runtime_.workers().post([this, shared, reply = std::move(reply)] { run_api_request(*shared, reply); });
  } else if (name == "oauth_google_begin") {
    run_oauth_begin(call, reply);
  } else if (name == "oauth_google_wait") {
    auto shared = std::make_shared<Call>(std::move(call));
    runtime_.workers().post([this, shared, reply = std::move(reply)] { run_oauth_wait(*shared, reply); });
  } else if (name == "oauth_google_cancel") {
    run_oauth_cancel(call, reply);
  } else if (name == kOpenUrlCommand) {
    run_open_url(call, reply);
  } else if (is_shell_service_command(name)) {
    reject(reply, "Command " + name + " not allowed by ACL");
  } else {
    reject(reply, "Command " + name + " not found");
  }
}

void Dispatcher::run_api_request(const Call& call, const ReplyFn& reply) {
  auto request = read_api_request(call);
  if (!request) return reject(reply, request.error());
  auto state = gateway();
  if (!state) return reject(reply, "Sesi tidak tersedia.");
  auto response = network::api_request(*state, *request);
  if (!response) return reject(reply, response.error());
  reply(true, serialize(*response));
}

void Dispatcher::run_oauth_begin(const Call& call, const ReplyFn& reply) {
  auto client_id = read_text_argument(call, "clientId");
  if (!client_id) return reject(reply, client_id.error());
  auto begun = oauth::begin(*attempts_, *client_id);
  if (!begun) return reject(reply, begun.error());
  resolve(reply, to_json(*begun));
}

void Dispatcher::run_oauth_wait(const Call& call, const ReplyFn& reply) {
  auto attempt_id = read_text_argument(call, "attemptId");
  if (!attempt_id) return reject(reply, attempt_id.error());
  // Taken here, at once: a cancel or a newer begin that follows this call finds it listening.
  auto taken = oauth::take_for_wait(*attempts_, *attempt_id);
  if (!taken) return reject(reply, taken.error());
  // Listening holds a thread for up to the attempt's deadline: one of its own, never a worker.
  auto attempt = std::make_shared<oauth::TakenAttempt>(std::move(*taken));
  runtime_.blocking().start([attempts = attempts_, attempt, reply] {
    auto result = oauth::listen(*attempts, std::move(*attempt));
    if (!result) return reject(reply, result.error());
    resolve(reply, to_json(*result));
  });
}

void Dispatcher::run_oauth_cancel(const Call& call, const ReplyFn& reply) {
  auto attempt_id = read_text_argument(call, "attemptId");
  if (!attempt_id) return reject(reply, attempt_id.error());
  if (auto cancelled = oauth::cancel_checked(*attempts_, *attempt_id); !cancelled) {
    return reject(reply, cancelled.error());
  }
  resolve(reply, nullptr);
}

void Dispatcher::run_open_url(const Call& call, const ReplyFn& reply) {
  auto url = read_text_argument(call, "url");
  if (!url) return reject(reply, url.error());
  if (!url_opener_allows(*url, api_base_)) return reject(reply, "Not allowed to open url " + *url);
  auto opened = opener_(*url);
  if (!opened) return reject(reply, opened.error());
  resolve(reply, nullptr);
}

}  // namespace lumra::shell
