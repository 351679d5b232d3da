// Everything api_request needs, built once at start-up and shared by every call.
#pragma once

#include <atomic>
#include <boost/url/url.hpp>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>

#include "gateway/cookie_jar.hpp"
#include "gateway/http_client.hpp"
#include "platform/core/data_protection.hpp"

namespace lumra::network {

class GatewayState {
 public:
  // `load_jar` runs on a thread of its own: finding the key that opens the saved jar may wait
  // on the keyring, which neither the window's thread nor the first requests' lock may do.
  GatewayState(boost::urls::url api_base, std::optional<std::filesystem::path> session_path,
               std::shared_ptr<platform::DataProtection> protection,
               std::unique_ptr<HttpClient> client, Clock clock, std::function<CookieJar()> load_jar)
      : api_base(std::move(api_base)),
        session_path(std::move(session_path)),
        protection(std::move(protection)),
        client(std::move(client)),
        cookies(std::move(clock)) {
    jar_loaded_ = std::async(std::launch::async, [this, load = std::move(load_jar)] {
                    CookieJar loaded = load();
                    std::lock_guard lock(cookies_mutex);
                    cookies = std::move(loaded);
                  }).share();
  }

  // Cookie work starts only once the saved jar is in: a worker waits here, never the window.
  void wait_for_saved_jar() const { jar_loaded_.wait(); }

  const boost::urls::url api_base;
  // Where the jar is saved; without one, saving does nothing.
  const std::optional<std::filesystem::path> session_path;
  const std::shared_ptr<platform::DataProtection> protection;
  const std::unique_ptr<HttpClient> client;

  // The jar and its lock: held for cookie work and saving, never across network I/O.
  std::mutex cookies_mutex;
  CookieJar cookies;
  // Counts sign-in and sign-out requests; only ever increased, and only under cookies_mutex,
  // so a request can tell whether one started while it was on the network.
  std::atomic<std::uint64_t> session_generation{0};

 private:
  // Last, so that it is destroyed first: the loading thread is done before the jar goes.
  std::shared_future<void> jar_loaded_;
};

}  // namespace lumra::network
