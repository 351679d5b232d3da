// The gateway's HTTP client over libcurl: no redirects, 15 s to connect, 90 s in all, the
// proxy variables and the system CA store (plus an optional pinned anchor), and connections
// kept warm between calls.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/bytes.hpp"
#include "platform/core/result.hpp"

namespace lumra::network {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// The host a request went to (IP literals without brackets) and the DER of the certificate it
// proved itself with.
using VerifiedCertificateSink =
    std::function<void(const std::string& host, platform::ByteView der)>;

struct HttpClientSettings {
  std::string trust_anchor_pem;  // extra CA(s) besides the system store; may be empty
  // Where the system store is: the hashed CA folder and the bundle file; unset, the ones libcurl
  // was built with (only tests name others), empty, none.
  std::optional<std::string> system_ca_folder{};
  std::optional<std::string> system_ca_file{};
  std::chrono::milliseconds connect_timeout{15000};
  std::chrono::milliseconds total_timeout{90000};
  // Told once per new connection, on the exchanging thread, when its answer begins: by then
  // the chain was verified against the trust store and the name against the host.
  VerifiedCertificateSink on_verified_certificate{};
};

// The final (non-1xx) answer's status line and headers: lower-case names, received order,
// values without surrounding white space.
struct ResponseHead {
  int status = 0;
  HeaderList headers;
};

struct HttpExchange {
  std::string method;
  std::string url;
  HeaderList headers;  // sent in this order; same-name headers are all sent
  platform::ByteView body;
  std::size_t body_limit = 0;
  // Runs once the head is in and before any body byte is read; false ends the exchange.
  std::function<bool(const ResponseHead&)> on_head;
};

enum class ExchangeOutcome {
  complete,
  no_response,      // nothing usable arrived (connection, TLS, time-out before the head)
  stopped_at_head,  // on_head said stop
  body_too_large,   // the body would have passed body_limit; reading stopped there
  body_unreadable,  // the body broke off or the total time ran out while reading it
};

struct ExchangeResult {
  ExchangeOutcome outcome = ExchangeOutcome::no_response;
  ResponseHead head;
  platform::Bytes body;
};

class HttpClient {
 public:
  // Fails when the trust anchor holds no certificate or libcurl cannot start.
  static Result<std::unique_ptr<HttpClient>> create(HttpClientSettings settings);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Blocking; safe to call from many threads at once.
  ExchangeResult exchange(const HttpExchange& request);

  struct Impl;

 private:
  explicit HttpClient(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace lumra::network
