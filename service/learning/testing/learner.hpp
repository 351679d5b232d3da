// A signed-in learner talking HTTPS to the real test service, with shortcuts for the
// learning endpoints. Test-only.
#pragma once

#include <boost/json.hpp>

#include <cstdint>
#include <string>

#include "service/testing/test_service.hpp"

namespace lumra::service::learning::testing {

using service::testing::HttpResult;
using service::testing::TestService;

// Distinct version-4 UUIDs, predictable within a test run.
std::string next_uuid();
// Seconds from the service clock's now to the next midnight in Jakarta.
std::int64_t seconds_to_jakarta_midnight(const Clock& clock);

class Learner {
 public:
  Learner(TestService& service, const std::string& email, bool admin = false);

  // Moves the service clock and signs in again, since access tokens are short-lived.
  void advance(std::chrono::seconds by);

  HttpResult get(const std::string& path);
  HttpResult post(const std::string& path, const boost::json::object& body);
  HttpResult put(const std::string& path, const boost::json::object& body);
  // Any method, with a JSON body (an empty object sends none).
  HttpResult send(const std::string& method, const std::string& path, const boost::json::object& body = {});

  std::int64_t subject_id(const std::string& name);
  // The subject's topics as the subject page gets them.
  boost::json::array topics(std::int64_t subject_id);
  boost::json::object plan(std::int64_t subject_id);
  boost::json::object dashboard();

  HttpResult start(std::int64_t subject_id, std::int64_t topic_id);
  HttpResult start_recall(std::int64_t subject_id);
  HttpResult reveal(std::int64_t session_id, std::int64_t card_id, bool quality_check = false);
  HttpResult review(std::int64_t session_id, std::int64_t card_id, std::int64_t rating, std::int64_t option_id = 0,
                    const std::string& interaction_id = next_uuid(), std::int64_t time_spent_ms = 4000,
                    bool quality_check = false);

  std::int64_t id = 0;

 private:
  TestService& service_;
  std::string email_;
  service::testing::HttpsClient http_;
  std::string token_;
};

// The id of a card's correct or a wrong option, read from the bank directly.
std::int64_t option_of(TestService& service, std::int64_t card_id, bool correct);
std::int64_t integer(const boost::json::value& value);

}  // namespace lumra::service::learning::testing
