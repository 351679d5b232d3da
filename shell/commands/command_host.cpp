/*
 * Runs the dispatcher without a window, reading one JSON call per input line and writing one reply
 * line per call to the output. It makes an invocation key and a dispatcher, runs the setup step,
 * and then forwards each line as an IPC message. Reply callbacks may finish on other threads, so
 * output_mutex orders the writes and PendingReplies holds the return until every reply is out. Any
 * setup failure ends the run with exit code 101 before any line is read.
 */
#include "shell/commands/command_host.hpp"

#include <boost/json.hpp>
#include <condition_variable>
#include <istream>
#include <mutex>
#include <ostream>
#include <string>

#include "lumra/build_config.hpp"
#include "shell/commands/dispatcher.hpp"
#include "shell/commands/invocation_key.hpp"
#include "signin/oauth.hpp"

namespace lumra::shell {

namespace json = boost::json;

namespace {

// Counts replies still owed, so the host leaves only after the last one is written.
class PendingReplies {
 public:
  void add() {
    std::lock_guard lock(mutex_);
    ++count_;
  }
  void done() {
    std::lock_guard lock(mutex_);
    if (--count_ == 0) drained_.notify_all();
  }
  void wait() {
    std::unique_lock lock(mutex_);
    drained_.wait(lock, [this] { return count_ == 0; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable drained_;
  std::size_t count_ = 0;
};

}  // namespace

int run_command_host(const SetupOverrides& overrides, std::istream& input, std::ostream& output,
                     std::ostream& errors) {
  // Lines that give no "key" are sent with this key.
  const auto made_key = make_invocation_key();
  if (!made_key) {
    errors << run_failure_text(made_key.error()) << std::endl;
    return 101;
  }
  const std::string& key = *made_key;
  Runtime runtime;
  std::mutex output_mutex;
  const std::string api_base = overrides.api_base.value_or(std::string(config::api_base));

  // There is no browser to hand a URL to here; the host reports what it would have opened.
  UrlOpenerFn opener = [&](const std::string& url) -> Status {
    std::lock_guard lock(output_mutex);
    errors << "open_url " << url << std::endl;
    return ok_status();
  };
  Dispatcher dispatcher(runtime, oauth::make_attempt_slot(), key, opener, api_base);

  auto gateway = run_setup_step(overrides);
  if (!gateway) {
    errors << setup_failure_text(gateway.error()) << std::endl;
    return 101;
  }
  dispatcher.set_gateway(std::move(*gateway));
  // The step above has created the folder it names.
  if (auto folder = resolve_data_folder(overrides)) dispatcher.set_data_folder(*folder);

  PendingReplies pending;
  std::string line;
  while (std::getline(input, line)) {
    // Blank or whitespace-only lines are skipped without a reply.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    boost::system::error_code ec;
    json::value parsed = json::parse(line, ec);
    if (ec || !parsed.is_object()) {
      std::lock_guard lock(output_mutex);
      errors << "ignored a line that is not a JSON object" << std::endl;
      continue;
    }
    json::object& call = parsed.as_object();
    // The id is echoed back as serialized JSON. A missing id becomes null, so {"id":7,...} is
    // answered with {"id":7,"ok":...}.
    const std::string id = json::serialize(call.contains("id") ? call["id"] : json::value(nullptr));

    json::object message;
    message["key"] = call.contains("key") ? call["key"] : json::value(key);
    message["cmd"] = call.contains("cmd") ? call["cmd"] : json::value("");
    // Only one of bytes or args is forwarded, and bytes take precedence, which matches parse_call
    // treating a bytes member as having no args.
    if (call.contains("bytes")) {
      message["bytes"] = call["bytes"];
    } else if (call.contains("args")) {
      message["args"] = call["args"];
    }

    // The count is raised before dispatch, so a reply that completes at once cannot bring it to
    // zero early.
    pending.add();
    dispatcher.handle_message(json::serialize(message), [&, id](bool ok, std::string value) {
      {
        std::lock_guard lock(output_mutex);
        // The value text is written as given, after "ok" or "err", and flushed so each reply
        // leaves as one line.
        output << "{\"id\":" << id << (ok ? ",\"ok\":" : ",\"err\":") << value << "}\n"
               << std::flush;
      }
      pending.done();
    });
  }
  // The callbacks capture locals by reference, so the function must not return until every reply
  // has been written.
  pending.wait();
  runtime.shutdown();
  return 0;
}

}  // namespace lumra::shell
