/*
 * Test helpers that drive the running test service over HTTPS as one signed-in learner. The
 * constructor registers and signs in, keeps the access token and user id, and may raise the role
 * straight through the users service. Each request method then prefixes /api/v1 and sends that
 * token as a bearer header. advance moves the shared test clock and swaps in a fresh token, so
 * calls made after it use the new one. Free functions mint interaction ids, time the Jakarta day
 * and read option ids straight from the database.
 */
#include "service/learning/testing/learner.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>

namespace lumra::service::learning::testing {

namespace json = boost::json;
using service::testing::bearer;
using service::testing::json_body;

// A process-wide atomic counter fills the last twelve hex digits, so ids differ across threads and
// come in the same order each run; the fixed digits hold the version and variant positions of a
// version-4 UUID.
std::string next_uuid() {
  static std::atomic<unsigned long long> counter{1};
  char text[40];
  std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012llx", counter++);
  return text;
}

std::int64_t seconds_to_jakarta_midnight(const Clock& clock) {
  // A fixed seven-hour offset: with unix_now 0, local is 25200 and the result 61200, which is
  // 17:00 UTC. Exactly at local midnight the result is 86400, never 0.
  std::int64_t local = clock.unix_now() + 7 * 3600;
  return 86400 - local % 86400;
}

Learner::Learner(TestService& service, const std::string& email, bool admin)
    : service_(service), email_(email), http_(service.client()) {
  auto login = service.register_and_login(email);
  token_ = service::testing::access_token_of(login);
  id = login.data().as_object().at("user").as_object().at("id").as_int64();
  // The role is set through the users service, not over HTTP, and the token taken above was issued
  // before this change.
  if (admin) service.services().users.set_role(id, "admin");
}

void Learner::advance(std::chrono::seconds by) {
  service_.clock().advance(by);
  // Signs in again with the stored email and the fixed test password; on a non-200 reply the
  // assertion returns early and the old token stays.
  auto login = http_.post("/api/v1/auth/login", json_body({{"email", email_}, {"password", "rahasia123"}}));
  ASSERT_EQ(login.status, 200) << login.body;
  token_ = service::testing::access_token_of(login);
}

HttpResult Learner::get(const std::string& path) { return http_.get("/api/v1" + path, {bearer(token_)}); }

HttpResult Learner::post(const std::string& path, const json::object& body) {
  return http_.post("/api/v1" + path, json_body(body), {bearer(token_), "Content-Type: application/json"});
}

HttpResult Learner::put(const std::string& path, const json::object& body) {
  return http_.send("PUT", "/api/v1" + path, json_body(body), {bearer(token_), "Content-Type: application/json"});
}

HttpResult Learner::send(const std::string& method, const std::string& path, const json::object& body) {
  // An empty body also means no Content-Type header is sent.
  if (body.empty()) return http_.send(method, "/api/v1" + path, "", {bearer(token_)});
  return http_.send(method, "/api/v1" + path, json_body(body), {bearer(token_), "Content-Type: application/json"});
}

std::int64_t Learner::subject_id(const std::string& name) {
  auto katalog = get("/katalog").data();
  for (const auto& subject : katalog.as_object().at("pelajaran").as_array()) {
    if (subject.as_object().at("name") == name.c_str()) return subject.as_object().at("id").as_int64();
  }
  // Reported as a non-fatal failure; returning 0 lets the test go on to its next checks.
  ADD_FAILURE() << "no subject " << name;
  return 0;
}

json::array Learner::topics(std::int64_t subject_id) {
  auto reply = get("/subjects/" + std::to_string(subject_id) + "/topics");
  EXPECT_EQ(reply.status, 200) << reply.body;
  return reply.data().as_object().at("topics").as_array();
}

json::object Learner::plan(std::int64_t subject_id) {
  auto reply = get("/subjects/" + std::to_string(subject_id) + "/daily-plan");
  EXPECT_EQ(reply.status, 200) << reply.body;
  return reply.data().as_object();
}

json::object Learner::dashboard() {
  auto reply = get("/dashboard");
  EXPECT_EQ(reply.status, 200) << reply.body;
  return reply.data().as_object();
}

HttpResult Learner::start(std::int64_t subject_id, std::int64_t topic_id) {
  return post("/study/start", {{"subject_id", subject_id}, {"topic_id", topic_id}});
}

HttpResult Learner::start_recall(std::int64_t subject_id) {
  return post("/study/recall/start", {{"subject_id", subject_id}, {"session_type", "recall"}});
}

HttpResult Learner::reveal(std::int64_t session_id, std::int64_t card_id, bool quality_check) {
  return post(quality_check ? "/admin/qa/study/reveal" : "/study/reveal",
              {{"session_id", session_id}, {"card_id", card_id}});
}

HttpResult Learner::review(std::int64_t session_id, std::int64_t card_id, std::int64_t rating,
                           std::int64_t option_id, const std::string& interaction_id, std::int64_t time_spent_ms,
                           bool quality_check) {
  // interaction_id defaults to a fresh id on each call; passing the same id twice resends the same
  // interaction.
  return post(quality_check ? "/admin/qa/study/review" : "/study/review",
              {{"card_id", card_id},
               {"rating", rating},
               {"interaction_id", interaction_id},
               {"option_id", option_id},
               {"time_spent_ms", time_spent_ms},
               {"session_id", session_id}});
}

std::int64_t option_of(TestService& service, std::int64_t card_id, bool correct) {
  // Reads the bank directly: the first option by ord with the wanted correctness; with none, it
  // records a failure and returns 0.
  auto row = service.services().database.query_one(
      "SELECT id FROM card_options WHERE card_id = ? AND is_correct = ? ORDER BY ord LIMIT 1",
      {card_id, std::int64_t{correct ? 1 : 0}});
  EXPECT_TRUE(row.has_value());
  return row ? row->integer(0) : 0;
}

std::int64_t integer(const json::value& value) { return value.to_number<std::int64_t>(); }

}  // namespace lumra::service::learning::testing
