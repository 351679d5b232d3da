/*
 * Parses each bridge message, checks its invocation key before the command name, then routes by
 * exact name: api_request and the sign-in wait are posted to the worker pool, the sign-in begin
 * and cancel run on the calling thread, and shell services pass a capability check before their
 * own routing by service. The gateway state and the prefs store are registered once after
 * start-up, behind one mutex, and read as copies of their shared pointers, so commands running on
 * workers keep them alive. Outcomes go to the reply function as a JSON value or a JSON string
 * rejection. Framed api_request calls arrive through a separate entry that runs on the caller's
 * thread and replies with whole bridge texts.
 */
#include "shell/commands/dispatcher.hpp"

#include <algorithm>
#include <boost/json.hpp>

#include "gateway/gateway.hpp"
#include "shell/commands/arguments.hpp"
#include "shell/commands/call.hpp"
#include "shell/commands/info_services.hpp"
#include "shell/commands/invocation_key.hpp"
#include "shell/commands/prefs_store.hpp"
#include "shell/commands/records.hpp"
#include "shell/commands/url_allow_list.hpp"
#include "signin/oauth.hpp"

namespace lumra::shell {

namespace json = boost::json;

namespace {

// Rejections carry a JSON string, so the text x reaches the reply as "x", with quotes and any
// escapes added by the serializer.
void reject(const ReplyFn& reply, std::string_view text) {
  reply(false, json::serialize(json::string(text)));
}

void resolve(const ReplyFn& reply, const json::value& value) {
  reply(true, json::serialize(value));
}

}  // namespace

// Example: ok with value null gives {"ok":null}; the 8 reserved extra bytes cover the longer
// prefix {"err": (7 bytes) plus the closing brace.
std::string bridge_reply_text(bool ok, std::string_view value_json) {
  std::string text;
  text.reserve(value_json.size() + 8);
  text += ok ? "{\"ok\":" : "{\"err\":";
  text += value_json;
  text += '}';
  return text;
}

// store_calls_ is built over the runtime's worker pool, so store calls run on workers but one at a
// time.
Dispatcher::Dispatcher(Runtime& runtime, std::shared_ptr<oauth::AttemptSlot> attempts,
                       std::string invocation_key, UrlOpenerFn opener, std::string api_base)
    : runtime_(runtime),
      attempts_(std::move(attempts)),
      invocation_key_(std::move(invocation_key)),
      opener_(std::move(opener)),
      api_base_(std::move(api_base)),
      store_calls_(runtime.workers()) {}

void Dispatcher::set_gateway(std::shared_ptr<network::GatewayState> gateway) {
  std::lock_guard lock(gateway_mutex_);
  // A later registration is ignored rather than replacing the state, so calls already holding a
  // copy and new calls see the same gateway.
  if (!gateway_) gateway_ = std::move(gateway);  // registered once; a second one is dropped
}

std::shared_ptr<network::GatewayState> Dispatcher::gateway() const {
  std::lock_guard lock(gateway_mutex_);
  return gateway_;
}

void Dispatcher::set_data_folder(std::filesystem::path folder) {
  std::lock_guard lock(gateway_mutex_);
  // Shares the gateway mutex; once a store exists the folder is fixed, so data_folder_ and the
  // store never point at different places.
  if (store_) return;  // registered once, like the gateway
  data_folder_ = std::move(folder);
  store_ = std::make_shared<PrefsStore>(data_folder_);
}

std::shared_ptr<PrefsStore> Dispatcher::store() const {
  std::lock_guard lock(gateway_mutex_);
  return store_;
}

void Dispatcher::set_window(platform::WindowControl* window) { window_ = window; }

// Treats the sender as the interface's start page, so that page's capability grants apply.
void Dispatcher::handle_message(std::string_view message_json, ReplyFn reply) {
  handle_message(message_json, interface_start_page(), std::move(reply));
}

void Dispatcher::handle_message(std::string_view message_json, const CallOrigin& origin,
                                ReplyFn reply) {
  auto call = parse_call(message_json);
  // A message that does not parse is rejected with the parser's text before any key is looked at.
  if (!call) return reject(reply, call.error());
  // The key is checked before any name is looked at, so a foreign caller learns nothing.
  if (!invocation_key_matches(invocation_key_, call->key))
    return reject(reply, kInvalidInvocationKeyText);
  dispatch(std::move(*call), origin, std::move(reply));
}

void Dispatcher::handle_api_frame(std::vector<std::uint8_t> frame,
                                  std::function<void(std::string)> reply) {
  // This channel replies with whole bridge texts, so even a rejection is wrapped here as
  // {"err":"..."}, unlike reject.
  auto refuse = [&reply](std::string_view text) {
    reply(bridge_reply_text(false, json::serialize(json::string(text))));
  };
  // The first NUL splits the frame; with none, the whole frame is the JSON head and the JSON's own
  // body stands.
  const auto nul = std::find(frame.begin(), frame.end(), std::uint8_t{0});
  const std::string_view head(reinterpret_cast<const char*>(frame.data()),
                              std::size_t(nul - frame.begin()));
  auto call = parse_call(head);
  if (!call) return refuse(call.error());
  if (!invocation_key_matches(invocation_key_, call->key)) return refuse(kInvalidInvocationKeyText);
  // Only api_request is served here; any other name, even one valid on the message channel, is
  // refused as not found.
  if (call->command != "api_request") return refuse("Command " + call->command + " not found");
  auto request = read_api_request(*call);
  if (!request) return refuse(request.error());
  // Example: a frame {...}\0ABC leaves exactly the three bytes ABC as the body. head views the
  // frame's bytes, so the frame is changed only after parsing is done.
  if (nul != frame.end()) {
    // The body is the frame's tail: moved down in place, so it is never held twice.
    frame.erase(frame.begin(), nul + 1);
    request->body = std::move(frame);
  }
  auto state = gateway();
  // Before start-up has registered a gateway, the call is refused.
  if (!state) return refuse("Sesi tidak tersedia.");
  auto response = network::api_request(*state, std::move(*request));
  if (!response) return refuse(response.error());
  // serialize_framed puts the answer's body after a NUL instead of inside the JSON.
  reply(serialize_framed(*response));
}

void Dispatcher::dispatch(Call call, const CallOrigin& origin, ReplyFn reply) {
  const std::string& name = call.command;
  // api_request and the sign-in wait are posted to the workers, so handle_message returns before
  // they reply.
  if (name == "api_request") {
    auto shared = std::make_shared<Call>(std::move(call));
    runtime_.workers().post(
        [this, shared, reply = std::move(reply)] { run_api_request(*shared, reply); });
  } else if (name == "oauth_google_begin") {
    run_oauth_begin(call, reply);
  } else if (name == "oauth_google_wait") {
    auto shared = std::make_shared<Call>(std::move(call));
    runtime_.workers().post(
        [this, shared, reply = std::move(reply)] { run_oauth_wait(*shared, reply); });
  } else if (name == "oauth_google_cancel") {
    run_oauth_cancel(call, reply);
  } else if (is_shell_service_command(name)) {
    // Shell services are checked against the caller's origin before any of their arguments is
    // read.
    if (!capability_grants(name, origin)) return reject(reply, not_allowed_text(name));
    run_shell_service(std::move(call), std::move(reply));
  } else {
    // Names match exactly; a different case or a trailing space falls through to here.
    reject(reply, "Command " + name + " not found");
  }
}

void Dispatcher::run_shell_service(Call call, ReplyFn reply) {
  const std::string_view name = call.command;
  // Names have the form service|operation: "store|get" gives service "store" and operation "get".
  const std::string_view service = name.substr(0, name.find('|'));
  const std::string_view operation = name.substr(name.find('|') + 1);
  // Turns a computed Result into its one reply, for the services answered on the calling thread.
  auto answer = [&reply](Result<json::value> result) {
    if (!result) return reject(reply, result.error());
    resolve(reply, *result);
  };
  if (service == "opener") {
    run_open_url(call, reply);
  } else if (service == "window" || service == "webview") {
    answer(run_window_command(service, operation, window_));
  } else if (service == "event") {
    run_event(call, operation, reply);
  } else if (service == "os") {
    answer(run_os_command(operation));
  } else if (service == "app") {
    answer(run_app_command(operation));
  } else if (service == "path") {
    // Answers with the folder holding the prefs file, not the file's own path.
    auto store = this->store();
    if (!store) return reject(reply, "Folder data belum siap.");
    resolve(reply, json::value(store->file().parent_path().string()));
  } else if (service == "store") {
    // The capability confines the store to its one file: a call naming any other is outside it.
    auto path = read_optional_text_argument(call, "path");
    if (!path) return reject(reply, path.error());
    // An absent path is accepted; a present one must equal the prefs file name exactly.
    if (*path && **path != kPrefsFileName) return reject(reply, not_allowed_text(name));
    // Reading and writing the file is disk work: off the main thread, in the page's order.
    auto shared = std::make_shared<Call>(std::move(call));
    // Every store call goes through this one serial queue, so a set followed by a get from the
    // page is applied in that order although workers run them.
    store_calls_.post([this, shared, reply = std::move(reply)] {
      const std::string_view command = shared->command;
      run_store(*shared, command.substr(command.find('|') + 1), reply);
    });
  } else {
    reject(reply, not_allowed_text(name));
  }
}

void Dispatcher::run_event(const Call& call, std::string_view operation, const ReplyFn& reply) {
  auto event = read_text_argument(call, "event");
  if (!event) return reject(reply, event.error());
  // Any operation other than listen is handled as unlisten, which reads eventId instead of handler
  // and resolves null.
  if (operation == "listen") {
    auto handler = read_u32_argument(call, "handler");
    if (!handler) return reject(reply, handler.error());
    auto id = events_.listen(*event, *handler);
    // The hub's refusal is rewritten as an invalid-args text naming the event argument.
    if (!id) return reject(reply, invalid_args_text("event", call.command, id.error()));
    return resolve(reply, *id);
  }
  auto id = read_u32_argument(call, "eventId");
  if (!id) return reject(reply, id.error());
  events_.unlisten(*event, *id);
  resolve(reply, nullptr);
}

void Dispatcher::run_store(const Call& call, std::string_view operation, const ReplyFn& reply) {
  auto store = this->store();
  if (!store) return reject(reply, "Preferensi belum siap.");
  auto done = [&reply](const Status& status) {
    if (!status) return reject(reply, status.error());
    resolve(reply, nullptr);
  };
  // Whole-store operations need no key; the ones below read key first, so an unknown operation
  // without a key is rejected for the key rather than as not found.
  if (operation == "keys") {
    json::array keys;
    for (auto& key : store->keys()) keys.emplace_back(key);
    return resolve(reply, keys);
  }
  if (operation == "values") return resolve(reply, store->values());
  if (operation == "entries") return resolve(reply, store->entries());
  if (operation == "length") return resolve(reply, store->length());
  if (operation == "clear") return done(store->clear());
  if (operation == "save") return done(store->save());

  auto key = read_text_argument(call, "key");
  if (!key) return reject(reply, key.error());
  // A key that is not stored resolves null instead of rejecting.
  if (operation == "get") return resolve(reply, store->get(*key).value_or(nullptr));
  if (operation == "has") return resolve(reply, store->has(*key));
  if (operation == "delete") {
    auto removed = store->remove(*key);
    if (!removed) return reject(reply, removed.error());
    return resolve(reply, *removed);
  }
  if (operation != "set") return reject(reply, "Command " + call.command + " not found");
  auto value = read_value_argument(call, "value");
  if (!value) return reject(reply, value.error());
  done(store->set(*key, std::move(*value)));
}

void Dispatcher::run_api_request(const Call& call, const ReplyFn& reply) {
  auto request = read_api_request(call);
  if (!request) return reject(reply, request.error());
  auto state = gateway();
  if (!state) return reject(reply, "Sesi tidak tersedia.");
  auto response = network::api_request(*state, std::move(*request));
  if (!response) return reject(reply, response.error());
  // The whole response, body included, is serialized into the JSON reply, unlike the framed
  // channel.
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
  // The task captures the slot's shared pointer and the attempt, not this, so it owns what it
  // needs for as long as it listens.
  runtime_.blocking().start([attempts = attempts_, attempt, reply] {
    auto result = oauth::listen(*attempts, std::move(*attempt));
    if (!result) return reject(reply, result.error());
    resolve(reply, to_json(*result));
  });
}

void Dispatcher::run_oauth_cancel(const Call& call, const ReplyFn& reply) {
  auto attempt_id = read_text_argument(call, "attemptId");
  if (!attempt_id) return reject(reply, attempt_id.error());
  // cancel_checked's error is passed on as is; an attempt id that matches nothing resolves null,
  // as the tests show.
  if (auto cancelled = oauth::cancel_checked(*attempts_, *attempt_id); !cancelled) {
    return reject(reply, cancelled.error());
  }
  resolve(reply, nullptr);
}

void Dispatcher::run_open_url(const Call& call, const ReplyFn& reply) {
  auto url = read_text_argument(call, "url");
  if (!url) return reject(reply, url.error());
  // The allow list is judged against the API base given at construction; a refused URL never
  // reaches the opener.
  if (!url_opener_allows(*url, api_base_)) return reject(reply, "Not allowed to open url " + *url);
  auto opened = opener_(*url);
  if (!opened) return reject(reply, opened.error());
  resolve(reply, nullptr);
}

}  // namespace lumra::shell
