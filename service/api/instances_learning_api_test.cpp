// Several instances of the service on one database, as behind a load balancer: a learner may
// reach any of them with each request, and nothing may depend on which.
#include <gtest/gtest.h>

#include <future>

#include "service/learning/testing/learner.hpp"

namespace lumra::service::learning {
namespace {

namespace json = boost::json;
using service::testing::access_token_of;
using service::testing::bearer;
using service::testing::cookie_header;
using service::testing::Installation;
using service::testing::json_body;
using testing::Learner;
using testing::next_uuid;
using testing::TestService;

// Both instances take their settings from the same `installation`. It is declared before `first`
// and `second`, so it is constructed before either service and before their settings callbacks use
// it.
class Instances : public ::testing::Test {
 protected:
  Installation installation;
  TestService first{[&](Settings& s) { installation.apply(s); }};
  TestService second{[&](Settings& s) { installation.apply(s); }};
};

// The sign-in is made on `first`. Its access token is then accepted on `second`, its refresh
// cookie is rotated on `second`, and the rotated cookie is rotated again on `first`. Session state
// must therefore live in shared storage rather than in either process.
TEST_F(Instances, ASignInOnOneIsHonouredAndRefreshedOnTheOther) {
  auto login = first.register_and_login("ani@example.com");
  auto other = second.client();
  EXPECT_EQ(other.get("/api/v1/auth/me", {bearer(access_token_of(login))}).status, 200);
  auto refreshed = other.post("/api/v1/auth/refresh", "{}", {cookie_header(*login.cookie("lumra_refresh"))});
  ASSERT_EQ(refreshed.status, 200) << refreshed.body;
  // The rotated token goes on working on the first instance.
  auto again = first.client().post("/api/v1/auth/refresh", "{}", {cookie_header(*refreshed.cookie("lumra_refresh"))});
  EXPECT_EQ(again.status, 200) << again.body;
}

// The same answer sent to both instances at once (a retry that took another route) is counted
// once, and both answers carry the same receipt.
TEST_F(Instances, OneInteractionSentToBothIsOneReview) {
  Learner ani{first, "ani@example.com"};
  const auto japanese = ani.subject_id("Bahasa Jepang");
  const auto topic = ani.topics(japanese).at(0).as_object().at("id").as_int64();
  auto session = ani.start(japanese, topic).data().as_object();
  const auto session_id = session.at("session_id").as_int64();
  const auto card = session.at("cards").as_array().at(0).as_object().at("id").as_int64();
  // The card is revealed before the review is sent.
  ASSERT_EQ(ani.reveal(session_id, card).status, 200);

  // A fresh login, made with the same credentials, gives the single bearer token used by both
  // concurrent requests.
  const std::string token = access_token_of(
      first.client().post("/api/v1/auth/login", json_body({{"email", "ani@example.com"}, {"password", "rahasia123"}})));
  // Both requests send this exact body, including one `interaction_id` from `next_uuid()`. To the
  // server they are therefore one interaction arriving twice.
  const std::string body = json_body({{"card_id", card},
                                      {"rating", 2},
                                      {"interaction_id", next_uuid()},
                                      {"option_id", 0},
                                      {"time_spent_ms", 4000},
                                      {"session_id", session_id}});
  // Each task takes its own copy of that instance's client. `body` and `token` are captured by
  // reference, which is sound because both futures are consumed before the test returns.
  auto send = [&](TestService& instance) {
    return std::async(std::launch::async,
                      [&, client = instance.client()]() mutable { return client.post("/api/v1/study/review", body, {bearer(token)}); });
  };
  auto via_first = send(first);
  auto via_second = send(second);
  // Both requests are started before either result is awaited, so they can overlap on the two
  // instances.
  auto a = via_first.get(), b = via_second.get();
  ASSERT_EQ(a.status, 200) << a.body;
  ASSERT_EQ(b.status, 200) << b.body;
  // Byte-identical serialized data means the slower request got the stored receipt back rather
  // than a second computation.
  EXPECT_EQ(json::serialize(a.data()), json::serialize(b.data()));
  EXPECT_EQ(first.services().database.query_one("SELECT COUNT(*) FROM reviews")->integer(0), 1);
  // The dashboard's total equals one `xp_earned`, so the XP was credited once and not twice.
  EXPECT_EQ(ani.dashboard().at("total_xp").as_int64(), a.data().as_object().at("xp_earned").as_int64());
}

// Wrong-password attempts are counted across instances. If each instance kept its own count,
// neither would reach the limit after five spread-out failures.
TEST_F(Instances, GuessingSpreadOverInstancesWaitsAsOnOne) {
  first.register_and_login("ani@example.com");
  const std::string wrong = json_body({{"email", "ani@example.com"}, {"password", "salah-terus"}});
  for (int i = 0; i < 5; ++i) {
    // Odd `i` goes to `second` and even `i` to `first`: `first` sees attempts 0, 2 and 4, and
    // `second` sees 1 and 3. All five must still be 401.
    auto reply = (i % 2 ? second : first).client().post("/api/v1/auth/login", wrong);
    EXPECT_EQ(reply.status, 401) << i << reply.body;
  }
  // The sixth attempt is refused with 429 on either instance, including `second`, which has seen
  // only two failures itself.
  for (TestService* instance : {&first, &second}) {
    auto reply = instance->client().post("/api/v1/auth/login", wrong);
    EXPECT_EQ(reply.status, 429) << reply.body;
  }
}

}  // namespace
}  // namespace lumra::service::learning
