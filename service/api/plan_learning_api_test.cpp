// The daily plan over HTTPS with the service clock in hand: paces that wait for the next
// local day, quests paid once, the day boundary, and counts as cards move to mastered.
#include <gtest/gtest.h>

#include "service/learning/testing/learner.hpp"
#include "service/learning/time_zone.hpp"

namespace lumra::service::learning {
namespace {

namespace json = boost::json;
using testing::integer;
using testing::Learner;
using testing::TestService;

// Members initialise in declaration order, and each step uses the one before: the service, then
// the learner "ani", then the subject id, its first topic's id and the pace path built from that
// id, so reordering these fields breaks construction.
class PlanApi : public ::testing::Test {
 protected:
  TestService service;
  Learner ani{service, "ani@example.com"};
  std::int64_t japanese = ani.subject_id("Bahasa Jepang");
  std::int64_t topic = ani.topics(japanese).at(0).as_object().at("id").as_int64();
  std::string pace_path = "/subjects/" + std::to_string(japanese) + "/learning-pace";

  // Advances the clock by exactly the seconds left until midnight in Jakarta, so every later call
  // falls on the first second of the next local day.
  void to_next_midnight() { ani.advance(std::chrono::seconds(testing::seconds_to_jakarta_midnight(service.clock()))); }
  // Computes the local day of the current clock time in Asia/Jakarta, adds one and formats it as
  // an ISO date, the form expected in "pending_effective_date".
  std::string tomorrow() {
    return iso_date(TimeZone::load("Asia/Jakarta").local_day(service.clock().unix_now()) + 1);
  }
  // Returns a reference into the plan object, so the plan must outlive the reference; the tests
  // reassign "plan" only between uses.
  static const json::object& part(const json::object& plan, const char* name) { return plan.at(name).as_object(); }
  // EXPECT rather than ASSERT, so a refused start is reported with its body, yet data() is still
  // read from that reply.
  json::object session() {
    auto reply = ani.start(japanese, topic);
    EXPECT_EQ(reply.status, 200) << reply.body;
    return reply.data().as_object();
  }
};

TEST_F(PlanApi, StandardPaceUntilAChosenPaceStartsTomorrow) {
  auto plan = ani.plan(japanese);
  const auto& pace = plan.at("pace").as_object();
  EXPECT_EQ(pace.at("mode"), "standard");
  EXPECT_EQ(pace.at("new_target"), 30);
  EXPECT_EQ(pace.at("recall_target"), 50);
  EXPECT_TRUE(pace.at("pending_mode").is_null());
  // The expected maximum is 1.5 times the target at every pace these tests use: 30 gives 45, 100
  // gives 150 and 2 gives 3.
  EXPECT_EQ(part(plan, "new").at("available_at_plan"), 192);
  EXPECT_EQ(part(plan, "new").at("effective_target"), 30);
  EXPECT_EQ(part(plan, "new").at("effective_max"), 45);
  // With no card available for recall, the effective recall target is 0 even though the pace asks
  // for 50.
  EXPECT_EQ(part(plan, "recall").at("available_at_plan"), 0);
  EXPECT_EQ(part(plan, "recall").at("effective_target"), 0);
  EXPECT_EQ(plan.at("daily_quest_complete"), false);

  // Saving a pace leaves the current mode unchanged and only records a pending mode, effective
  // from the next local day.
  auto saved = ani.put(pace_path, {{"mode", "fast"}});
  ASSERT_EQ(saved.status, 200) << saved.body;
  EXPECT_EQ(saved.data().as_object().at("pace").as_object().at("pending_mode"), "fast");
  EXPECT_EQ(saved.data().as_object().at("pace").as_object().at("pending_effective_date"), tomorrow().c_str());
  EXPECT_EQ(saved.data().as_object().at("pace").as_object().at("mode"), "standard");

  // Stops one second short of midnight to show the switch is not early; the next single second
  // crosses the boundary.
  ani.advance(std::chrono::seconds(testing::seconds_to_jakarta_midnight(service.clock()) - 1));
  EXPECT_EQ(ani.plan(japanese).at("pace").as_object().at("mode"), "standard");
  ani.advance(std::chrono::seconds(1));
  plan = ani.plan(japanese);
  EXPECT_EQ(plan.at("pace").as_object().at("mode"), "fast");
  EXPECT_TRUE(plan.at("pace").as_object().at("pending_mode").is_null());
  EXPECT_EQ(part(plan, "new").at("effective_target"), 100);
  EXPECT_EQ(part(plan, "new").at("effective_max"), 150);
  EXPECT_EQ(part(plan, "recall").at("max"), 150);
}

TEST_F(PlanApi, PaceInputIsCheckedAndTheCurrentPaceWithdrawsAPendingOne) {
  // Each body is refused for a different reason: an unknown mode, a new target of 1001, a missing
  // recall target, and a new target sent as a string.
  const json::object refused[] = {{{"mode", "turbo"}},
                                  {{"mode", "custom"}, {"new_target", 1001}, {"recall_target", 10}},
                                  {{"mode", "custom"}, {"new_target", 10}},
                                  {{"mode", "custom"}, {"new_target", "10"}, {"recall_target", 10}}};
  for (const auto& body : refused) EXPECT_EQ(ani.put(pace_path, body).status, 422) << json::serialize(body);

  // A recall target of 0 is accepted, and a custom pace keeps its numbers as pending targets.
  auto custom = ani.put(pace_path, {{"mode", "custom"}, {"new_target", 45}, {"recall_target", 0}});
  ASSERT_EQ(custom.status, 200) << custom.body;
  auto pace = custom.data().as_object().at("pace").as_object();
  EXPECT_EQ(pace.at("pending_new_target"), 45);
  EXPECT_EQ(pace.at("pending_recall_target"), 0);

  // Choosing the mode already in force withdraws the pending custom pace instead of scheduling
  // another change.
  auto back = ani.put(pace_path, {{"mode", "standard"}});
  ASSERT_EQ(back.status, 200);
  EXPECT_TRUE(back.data().as_object().at("pace").as_object().at("pending_mode").is_null());
  to_next_midnight();
  EXPECT_EQ(ani.plan(japanese).at("pace").as_object().at("mode"), "standard");
  // A pace change for subject id 999, which the fixture never created, is a 404.
  EXPECT_EQ(ani.put("/subjects/999/learning-pace", {{"mode", "fast"}}).status, 404);
}

TEST_F(PlanApi, QuestsArePaidOnceAndTheNextDayStartsAfresh) {
  ASSERT_EQ(ani.put(pace_path, {{"mode", "custom"}, {"new_target", 2}, {"recall_target", 0}}).status, 200);
  to_next_midnight();
  auto plan = ani.plan(japanese);
  EXPECT_EQ(part(plan, "new").at("effective_target"), 2);
  EXPECT_EQ(part(plan, "new").at("effective_max"), 3);

  auto batch = session();
  const auto& cards = batch.at("cards").as_array();
  // The session hands out 3 new cards, the effective maximum for a target of 2.
  ASSERT_EQ(cards.size(), 3u);  // no more new cards than today's challenge allows
  std::int64_t id = integer(batch.at("session_id"));
  // Reviews card i in the current session and returns the XP it earned; reusing an interaction id
  // lets the service recognise a resend.
  auto xp_of = [&](std::size_t i, const std::string& interaction) {
    auto reply = ani.review(id, cards[i].as_object().at("id").as_int64(), 2, 0, interaction);
    EXPECT_EQ(reply.status, 200) << reply.body;
    return integer(reply.data().as_object().at("xp_earned"));
  };
  EXPECT_EQ(xp_of(0, testing::next_uuid()), 5);
  // The second card reaches the target of 2, so the 25-point daily quest bonus is added to the 5
  // for the review.
  EXPECT_EQ(xp_of(1, testing::next_uuid()), 5 + 25);
  plan = ani.plan(japanese);
  EXPECT_EQ(plan.at("daily_quest_complete"), true);
  EXPECT_EQ(plan.at("challenge_available"), true);
  EXPECT_EQ(plan.at("challenge_quest_complete"), false);

  std::string last = testing::next_uuid();
  // The third card reaches the maximum of 3 and earns the 50-point challenge bonus: 5 + 50 = 55.
  EXPECT_EQ(xp_of(2, last), 5 + 50);
  EXPECT_EQ(xp_of(2, last), 5 + 50);  // the resend repeats the receipt, not the bonus
  plan = ani.plan(japanese);
  EXPECT_EQ(plan.at("challenge_quest_complete"), true);
  EXPECT_EQ(part(plan, "new").at("completed"), 3);
  // Total XP is 5 + 30 + 55 = 90; the resent review added nothing.
  EXPECT_EQ(integer(ani.dashboard().at("total_xp")), 5 + 30 + 55);
  // Once the maximum is reached, a new session brings no more new cards.
  EXPECT_EQ(session().at("cards").as_array().size(), 0u);

  to_next_midnight();
  plan = ani.plan(japanese);
  EXPECT_EQ(part(plan, "new").at("completed"), 0);
  // On the next day the three cards learnt yesterday are due for recall, and the count of new
  // cards completed starts again at 0.
  EXPECT_EQ(part(plan, "recall").at("available_at_plan"), 3);
  EXPECT_EQ(part(plan, "recall").at("available_now"), 3);
  EXPECT_EQ(plan.at("daily_quest_complete"), false);
  EXPECT_EQ(ani.dashboard().at("current_streak"), 1);  // yesterday still counts

  // Recall goes on beyond its target (here 0): extra recall.
  auto recall = ani.start_recall(japanese).data().as_object();
  ASSERT_EQ(recall.at("cards").as_array().size(), 3u);
  // Recall reviews beyond a target of 0 still count: they show up as "extra" and keep the streak
  // going.
  auto reviewed = ani.review(integer(recall.at("session_id")), recall.at("cards").as_array()[0].as_object().at("id").as_int64(), 3);
  ASSERT_EQ(reviewed.status, 200) << reviewed.body;
  EXPECT_EQ(reviewed.data().as_object().at("xp_earned"), 6);
  plan = ani.plan(japanese);
  EXPECT_EQ(part(plan, "recall").at("completed"), 1);
  EXPECT_EQ(part(plan, "recall").at("extra"), 1);
  EXPECT_EQ(ani.dashboard().at("current_streak"), 2);

  // Skipping 48 hours leaves at least one whole local day without study, which resets the streak
  // to 0.
  ani.advance(std::chrono::hours(48));
  EXPECT_EQ(ani.dashboard().at("current_streak"), 0);
}

// Each pass advances the clock by the last interval so that the card is just due, then recalls it;
// the intervals run 1, 6, 16 and 45 days, and only 45 reaches the 21-day mark that counts the card
// as mastered.
TEST_F(PlanApi, CardIsMasteredOnceItsIntervalReachesThreeWeeks) {
  auto batch = session();
  std::int64_t card = batch.at("cards").as_array()[0].as_object().at("id").as_int64();
  auto reply = ani.review(integer(batch.at("session_id")), card, 3);
  EXPECT_EQ(reply.data().as_object().at("interval_days"), 1);
  for (std::int64_t expected : {6, 16, 45}) {
    ani.advance(std::chrono::hours(24 * integer(reply.data().as_object().at("interval_days"))));
    auto recall = ani.start_recall(japanese).data().as_object();
    ASSERT_EQ(recall.at("cards").as_array().size(), 1u);
    reply = ani.review(integer(recall.at("session_id")), card, 3);
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(reply.data().as_object().at("interval_days"), expected);
    auto counts = ani.topics(japanese).at(0).as_object();
    EXPECT_EQ(counts.at("mastered_count"), expected >= 21 ? 1 : 0);
    EXPECT_EQ(counts.at("learning_count"), expected >= 21 ? 0 : 1);
    EXPECT_EQ(counts.at("review_count"), 0);
  }
}

}  // namespace
}  // namespace lumra::service::learning
