// Measures, side by side in one run against a local TLS keep-alive server:
//  - an api_request round trip through the command dispatch (JSON in, JSON out) against a bare
//    libcurl GET on a reused connection, for 1 KiB and 1 MiB answers (median ratio);
//  - the same through the path the window's bridge takes for api_request (the call's JSON in,
//    the answer's JSON with its body as raw bytes out), beside its goal;
//  - the wall time of 200 concurrent api_request calls, and whether any failed.
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>
#include <chrono>
#include <cstdio>
#include <future>
#include <string>
#include <vector>

#include "gateway/gateway.hpp"
#include "gateway/gateway_state.hpp"
#include "gateway/testing/test_pki.hpp"
#include "gateway/testing/test_server.hpp"
#include "platform/core/data_protection.hpp"
#include "platform/core/files.hpp"
#include "platform/core/testing/temporary_folder.hpp"
#include "shell/commands/dispatcher.hpp"
#include "shell/commands/runtime.hpp"
#include "signin/oauth.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using lumra::network::testing::ReceivedRequest;
using lumra::network::testing::ScriptedReply;

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

std::size_t discard(char*, std::size_t size, std::size_t count, void* sink) {
  static_cast<std::string*>(sink)->append(size * count, '\0');
  return size * count;
}

// The baseline: one easy handle, so its connection stays open between calls.
class BareCurl {
 public:
  explicit BareCurl(const std::string& ca_pem) : easy_(curl_easy_init()) {
    ca_.data = const_cast<char*>(ca_pem.data());
    ca_.len = ca_pem.size();
    ca_.flags = CURL_BLOB_COPY;
    curl_easy_setopt(easy_, CURLOPT_CAINFO_BLOB, &ca_);
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &discard);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, &body_);
  }
  ~BareCurl() { curl_easy_cleanup(easy_); }

  double get(const std::string& url) {
    body_.clear();
    const auto start = Clock::now();
    curl_easy_setopt(easy_, CURLOPT_URL, url.c_str());
    const CURLcode code = curl_easy_perform(easy_);
    const double micros = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    if (code != CURLE_OK)
      std::fprintf(stderr, "bare libcurl failed: %s\n", curl_easy_strerror(code));
    return micros;
  }

 private:
  CURL* easy_;
  curl_blob ca_{};
  std::string body_;
};

// The product path: the page's JSON message into the dispatch, the reply's JSON text out.
class DispatchedCall {
 public:
  DispatchedCall(lumra::shell::Dispatcher& dispatcher, std::string key)
      : dispatcher_(dispatcher), key_(std::move(key)) {}

  std::string message(const std::string& url) const {
    return R"({"key":")" + key_ + R"(","cmd":"api_request","args":{"request":{"url":")" + url +
           R"(","method":"GET","headers":{"Accept":"application/json"},"body":[]}}})";
  }

  struct Timing {
    double replied;  // until the reply's JSON text is handed back
    double woken;    // until a thread waiting for it has woken up
  };

  // `ok` says whether the call resolved. The dispatch's part ends where it hands the reply's
  // text back; the window then posts it to its main loop, a hop of its own.
  Timing run(const std::string& url, bool& ok) {
    std::promise<bool> done;
    auto finished = done.get_future();
    const std::string text = message(url);
    Clock::time_point replied;
    const auto start = Clock::now();
    dispatcher_.handle_message(text, [&done, &replied](bool resolved, std::string reply) {
      replied = Clock::now();
      done.set_value(resolved && !reply.empty());
    });
    ok = finished.get();
    const auto woken = Clock::now();
    return {std::chrono::duration<double, std::micro>(replied - start).count(),
            std::chrono::duration<double, std::micro>(woken - start).count()};
  }

  // The window's path: a worker reads the posted frame, runs the call and encodes the answer;
  // here the calling thread stands in for that worker.
  double run_framed(const std::string& url, bool& ok) {
    const std::string text = message(url);
    const auto start = Clock::now();
    std::string answer;
    dispatcher_.handle_api_frame(std::vector<std::uint8_t>(text.begin(), text.end()),
                                 [&answer](std::string reply) { answer = std::move(reply); });
    const double micros = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    ok = answer.starts_with("{\"ok\":");
    return micros;
  }

 private:
  lumra::shell::Dispatcher& dispatcher_;
  std::string key_;
};

// The gateway alone, without the dispatch around it: where the difference comes from.
double direct_call(lumra::network::GatewayState& state, const std::string& url, bool& ok) {
  const auto start = Clock::now();
  lumra::network::ApiRequest request{url, "GET", {{"Accept", "application/json"}}, {}};
  ok = lumra::network::api_request(state, request).ok();
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// `goal` follows the bridge path's ratio: the goal is set for large answers only, where the
// bytes rather than the fixed cost of a call decide it.
void compare(const char* label, const char* goal, const std::string& url, int rounds,
             BareCurl& bare, DispatchedCall& call, lumra::network::GatewayState& state) {
  bool ok = true;
  for (int i = 0; i < 10; ++i) {  // warm connections, allocator and caches on all sides
    bare.get(url);
    call.run(url, ok);
    call.run_framed(url, ok);
    direct_call(state, url, ok);
  }
  std::vector<double> bare_times, call_times, woken_times, direct_times, ratios, woken_ratios,
      direct_ratios;
  std::vector<double> framed_times, framed_ratios;
  int failures = 0;
  for (int i = 0; i < rounds; ++i) {
    // Rotate which goes first so drift in the machine's load hits all alike.
    double b = 0, d = 0;
    DispatchedCall::Timing c{};
    bool call_ok = true, direct_ok = true;
    switch (i % 3) {
      case 0:
        b = bare.get(url);
        c = call.run(url, call_ok);
        d = direct_call(state, url, direct_ok);
        break;
      case 1:
        c = call.run(url, call_ok);
        d = direct_call(state, url, direct_ok);
        b = bare.get(url);
        break;
      default:
        d = direct_call(state, url, direct_ok);
        b = bare.get(url);
        c = call.run(url, call_ok);
        break;
    }
    // The bridge's path right after the bare call, so each pair meets the same moment's load.
    bool framed_ok = true;
    const double b2 = bare.get(url);
    const double f = call.run_framed(url, framed_ok);
    framed_times.push_back(f);
    framed_ratios.push_back(f / b2);
    if (!call_ok || !direct_ok || !framed_ok) ++failures;
    bare_times.push_back(b);
    call_times.push_back(c.replied);
    woken_times.push_back(c.woken);
    direct_times.push_back(d);
    ratios.push_back(c.replied / b);
    woken_ratios.push_back(c.woken / b);
    direct_ratios.push_back(d / b);
  }
  const double bare_median = median(bare_times), call_median = median(call_times),
               woken_median = median(woken_times), direct_median = median(direct_times);
  std::printf(
      "%s answers, %d rounds: bare libcurl %.1f us | api_request through the dispatch %.1f us "
      "(%.1f us until a waiting thread is up) | api_request alone %.1f us (medians)\n",
      label, rounds, bare_median, call_median, woken_median, direct_median);
  std::printf(
      "  ratio through the dispatch, JSON in to JSON reply: %.3f (median of paired ratios %.3f)\n",
      call_median / bare_median, median(ratios));
  std::printf(
      "  ratio through the dispatch, until a waiting thread is up: %.3f (median of paired ratios "
      "%.3f)\n",
      woken_median / bare_median, median(woken_ratios));
  std::printf("  ratio of api_request alone: %.3f (median of paired ratios %.3f); failures %d\n",
              direct_median / bare_median, median(direct_ratios), failures);
  std::printf(
      "  through the window bridge's path (JSON in, JSON with the body as raw bytes out): %.1f us, "
      "median of paired ratios %.3f%s\n",
      median(framed_times), median(framed_ratios), goal);
}

}  // namespace

int main() {
  const std::string kib(1024, 'k');
  const std::string mib(1024 * 1024, 'm');
  const auto pki = lumra::network::testing::make_test_pki();
  lumra::network::testing::TestServer server(pki, [&](const ReceivedRequest& r) {
    ScriptedReply reply;
    reply.headers = {{"Content-Type", "application/json"}};
    reply.body = r.target.ends_with("/1m") ? mib : kib;
    return reply;
  });

  lumra::platform::testing::TemporaryFolder folder;
  (void)lumra::platform::write_file(folder.path() / "machine-id",
                                    lumra::platform::as_bytes("bench\n"));
  lumra::network::GatewaySettings settings;
  settings.api_base = server.api_base();
  settings.data_dir = folder.path() / "data";
  settings.trust_anchor_pem = pki.ca_pem;
  settings.protection =
      lumra::platform::make_data_protection({.keyring_application = "",
                                             .keyring_timeout = std::chrono::milliseconds(100),
                                             .key_file = folder.path() / "bench.key",
                                             .machine_id_file = folder.path() / "machine-id"});
  auto state = lumra::network::initialise_gateway(settings);
  // The gateway measured alone gets a client of its own: sharing one would hand the same warm
  // connection back and forth between this thread and the dispatch's workers.
  settings.data_dir = folder.path() / "direct";
  auto direct_state = lumra::network::initialise_gateway(settings);
  if (!state || !direct_state) {
    std::fprintf(stderr, "gateway start-up failed: %s\n",
                 (state ? direct_state : state).error().c_str());
    return 1;
  }

  lumra::shell::Runtime runtime;
  const std::string key = "bench-invocation-key";
  lumra::shell::Dispatcher dispatcher(
      runtime, lumra::oauth::make_attempt_slot(), key,
      [](const std::string&) { return lumra::ok_status(); }, server.api_base());
  dispatcher.set_gateway(*state);
  DispatchedCall call(dispatcher, key);
  BareCurl bare(pki.ca_pem);

  {
    // What the dispatch alone costs: a call the gateway refuses at once, before any network.
    bool ok = true;
    std::vector<double> replied, woken;
    for (int i = 0; i < 600; ++i) {
      const auto timing = call.run("https://elsewhere.invalid/api/v1/x", ok);
      replied.push_back(timing.replied);
      woken.push_back(timing.woken);
    }
    std::printf(
        "dispatch round trip of a call refused before the network: median %.1f us to the reply, "
        "%.1f us until a waiting thread is up\n",
        median(replied), median(woken));
  }
  compare("1 KiB", "", server.api_base() + "/bench/1k", 600, bare, call, **direct_state);
  compare("1 MiB", "   goal <= 1.5", server.api_base() + "/bench/1m", 90, bare, call,
          **direct_state);

  // 200 at once: every call on its own thread of a pool, straight into api_request.
  {
    constexpr int calls = 200;
    boost::asio::thread_pool pool(calls);
    std::atomic<int> failures{0};
    std::promise<void> go;
    std::shared_future<void> started = go.get_future().share();
    std::atomic<int> ready{0};
    for (int i = 0; i < calls; ++i) {
      boost::asio::post(pool, [&, started] {
        ++ready;
        started.wait();
        lumra::network::ApiRequest request{server.api_base() + "/bench/1k", "GET", {}, {}};
        if (!lumra::network::api_request(**state, request)) ++failures;
      });
    }
    while (ready.load() < calls) std::this_thread::yield();
    const auto start = Clock::now();
    go.set_value();
    pool.join();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::printf("200 concurrent api_request calls (200-thread pool): wall %.1f ms, failures %d\n",
                ms, failures.load());
  }
  // The same 200 handed to the dispatch at once, as a page firing them would.
  {
    constexpr int calls = 200;
    std::atomic<int> failures{0}, finished{0};
    std::promise<void> all_done;
    const std::string text = call.message(server.api_base() + "/bench/1k");
    const auto start = Clock::now();
    for (int i = 0; i < calls; ++i) {
      dispatcher.handle_message(text, [&](bool resolved, std::string) {
        if (!resolved) ++failures;
        if (++finished == calls) all_done.set_value();
      });
    }
    all_done.get_future().wait();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::printf(
        "200 concurrent api_request calls (through the dispatch's worker pool): wall %.1f ms, "
        "failures %d\n",
        ms, failures.load());
  }
  std::printf("server connections accepted: %zu\n", server.connections());
  runtime.shutdown();
  return 0;
}
