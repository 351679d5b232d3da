// A stand-in for Google's token endpoint and key set, on plain HTTP over loopback, with an
// RSA key of its own to sign ID tokens. Tests decide what each exchange answers.
#pragma once

#include <boost/json.hpp>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace lumra::service::testing {

class FakeGoogle {
 public:
  FakeGoogle();
  ~FakeGoogle();

  std::string token_endpoint() const;
  std::string jwks_url() const;

  // Signs claims as an RS256 ID token with the published key (or a different, unpublished
  // key when `foreign_key` is set).
  std::string sign(const boost::json::object& claims, bool foreign_key = false,
                   const std::string& kid = "kunci-1") const;
  // Claims of a valid token for `client_id`, issued at `now`.
  static boost::json::object claims(const std::string& client_id, std::int64_t now, const std::string& sub = "g-123",
                                    const std::string& email = "ani@example.com");

  // The ID token the next exchanges answer with.
  void answer_with(std::string id_token);
  // The form of the last exchange, as received (for checking what the service sent).
  std::string last_token_request();
  int jwks_fetches() const;

  // A token endpoint that accepts the connection and the request, then never answers.
  void stop_answering_tokens();
  // Key set requests wait unanswered until released; `jwks_waiting` counts the waiting ones.
  void hold_jwks();
  void release_jwks();
  int jwks_waiting() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
  std::thread thread_;
};

}  // namespace lumra::service::testing
