// Everything api_request needs, built once at start-up and shared by every call.
#pragma once

#include <atomic>
#include <boost/url/url.hpp>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

#include "gateway/cookie_jar.hpp"
#include "gateway/http_client.hpp"
#include "platform/core/data_protection.hpp"

namespace lumra::network {

class GatewayState {
 public:
  GatewayState(boost::urls::url api_base, std::optional<std::filesystem::path> session_path,
               std::shared_ptr<platform::DataProtection> protection,
               std::unique_ptr<HttpClient> client, CookieJar cookies)
      : api_base(std::move(api_base)),
        session_path(std::move(session_path)),
        protection(std::move(protection)),
        client(std::move(client)),
        cookies(std::move(cookies)) {}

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
};

}  // namespace lumra::network
