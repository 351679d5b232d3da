// Study sessions over HTTPS against the real service and database: what a started session
// hands out, reveal and review with receipts, practice grading, recall, and that one
// learner's sessions are closed to another.
#include <gtest/gtest.h>

#include <future>
#include <map>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "service/learning/seed_loader.hpp"
#include "service/learning/testing/learner.hpp"
#include "service/testing/fake_google.hpp"

namespace lumra::service::learning {
namespace {

namespace json = boost::json;
using testing::integer;
using testing::Learner;
using testing::next_uuid;
using testing::option_of;
using testing::TestService;

// Every key anywhere in a JSON value.
void collect_keys(const json::value& value, std::set<std::string>& keys) {
  // Recurses depth-first through objects and arrays, so a key at any depth, such as one inside a
  // card's option, lands in the set; scalars add nothing, and a key repeated across cards counts
  // once.
  if (value.is_object()) {
    for (const auto& [key, child] : value.as_object()) {
      keys.insert(std::string(key));
      collect_keys(child, keys);
    }
  } else if (value.is_array()) {
    for (const auto& child : value.as_array()) collect_keys(child, keys);
  }
}

// Each test gets a fresh service and one signed-in learner, plus the ids of two subjects looked up
// by name; members initialise in declaration order, so the service must come before the learner
// and the learner before the lookups.
class StudyApi : public ::testing::Test {
 protected:
  TestService service;
  Learner ani{service, "ani@example.com"};
  std::int64_t japanese = ani.subject_id("Bahasa Jepang");
  std::int64_t psikotes = ani.subject_id("Psikotes");

  // Id of the topic at a given position in the learner's topic list; at() throws when the index is
  // past the end, so the test fails there instead of reading past the array.
  std::int64_t topic_id(std::int64_t subject, std::size_t index) {
    return ani.topics(subject).at(index).as_object().at("id").as_int64();
  }
  // Checks that a start succeeded and returns its data object; EXPECT is used because ASSERT
  // cannot appear in a function that returns a value, so a failed start still goes on to read the
  // data.
  json::object started(testing::HttpResult reply) {
    EXPECT_EQ(reply.status, 200) << reply.body;
    return reply.data().as_object();
  }
  // Id of the card at a given position in a started session's cards array.
  std::int64_t card_at(const json::object& session, std::size_t index) {
    return session.at("cards").as_array().at(index).as_object().at("id").as_int64();
  }
};

TEST_F(StudyApi, CatalogIsPublicAndTheRestNeedsASignedInLearner) {
  auto http = service.client();
  auto katalog = http.get("/api/v1/katalog");
  ASSERT_EQ(katalog.status, 200) << katalog.body;
  auto subjects = katalog.data().as_object().at("pelajaran").as_array();
  // Exactly four subjects are expected, listed with Psikotes first, each with a text description.
  ASSERT_EQ(subjects.size(), 4u);
  EXPECT_EQ(subjects[0].as_object().at("name"), "Psikotes");
  EXPECT_TRUE(subjects[0].as_object().at("description").is_string());
  // Each protected route is tried without credentials; the path is streamed so a failure names it.
  for (const char* path : {"/api/v1/dashboard", "/api/v1/subjects/1/topics", "/api/v1/subjects/1/daily-plan"}) {
    EXPECT_EQ(http.get(path).status, 401) << path;
  }
  EXPECT_EQ(http.post("/api/v1/study/start", R"({"subject_id":1,"topic_id":1})").status, 401);
  EXPECT_EQ(ani.get("/subjects/999/topics").status, 404);
  // A non-numeric id is refused like an unknown one, with 404 and not 422, because subject_of
  // treats both alike.
  EXPECT_EQ(ani.get("/subjects/abc/daily-plan").status, 404);
}

// A practice start must hand out no grading data; collect_keys scans the whole reply, so a secret
// key at any nesting depth fails the test.
TEST_F(StudyApi, StartedSessionCarriesNoAnswers) {
  auto session = started(ani.start(psikotes, topic_id(psikotes, 0)));
  EXPECT_EQ(session.at("study_mode"), "latihan");
  EXPECT_EQ(session.at("session_type"), "topic");
  EXPECT_GT(integer(session.at("session_id")), 0);
  const auto& cards = session.at("cards").as_array();
  ASSERT_EQ(cards.size(), 20u);
  std::set<std::string> keys;
  collect_keys(session, keys);
  for (const char* secret : {"is_correct", "correct_option_id", "explanation", "explanation_image"}) {
    EXPECT_EQ(keys.count(secret), 0u) << secret;
  }
  for (const auto& value : cards) {
    const auto& card = value.as_object();
    for (const char* key : {"id", "topic_id", "difficulty", "position"}) EXPECT_TRUE(card.at(key).is_int64()) << key;
    for (const char* key : {"topic_name", "type", "family", "stem", "question_image"}) {
      EXPECT_TRUE(card.at(key).is_string()) << key;
    }
    const auto& options = card.at("options").as_array();
    ASSERT_EQ(options.size(), 5u);
    // Options come in the order A to E, with order 1 to 5, and each names its own card; for i = 2
    // the label is "C" and the order 3.
    for (std::size_t i = 0; i < 5; ++i) {
      const auto& option = options[i].as_object();
      EXPECT_EQ(option.at("label"), std::string(1, static_cast<char>('A' + i)).c_str());
      EXPECT_EQ(option.at("order"), static_cast<std::int64_t>(i + 1));
      EXPECT_EQ(option.at("card_id"), card.at("id"));
      EXPECT_TRUE(option.at("id").is_int64() && option.at("body").is_string());
    }
  }
}

TEST_F(StudyApi, MemorisationRevealThenReviewWithIdempotentReceipt) {
  auto session = started(ani.start(japanese, topic_id(japanese, 0)));
  ASSERT_EQ(session.at("study_mode"), "hafalan");
  std::int64_t id = integer(session.at("session_id"));
  std::int64_t card = card_at(session, 0);

  // Memorisation mode allows a reveal before answering, and the reveal carries the correct option
  // and the explanation.
  auto reveal = ani.reveal(id, card);
  ASSERT_EQ(reveal.status, 200) << reveal.body;
  auto answer = reveal.data().as_object();
  EXPECT_EQ(integer(answer.at("card_id")), card);
  EXPECT_EQ(integer(answer.at("correct_option_id")), option_of(service, card, true));
  EXPECT_FALSE(answer.at("explanation").as_string().empty());
  EXPECT_TRUE(answer.at("explanation_image").is_string());

  std::string interaction = next_uuid();
  // Rating 2 on a fresh card earns 5 XP and schedules it one day out; the receipt gives no correct
  // option back.
  auto first = ani.review(id, card, 2, 0, interaction);
  ASSERT_EQ(first.status, 200) << first.body;
  auto receipt = first.data().as_object();
  EXPECT_EQ(receipt.at("interaction_id"), interaction.c_str());
  EXPECT_EQ(integer(receipt.at("xp_earned")), 5);
  EXPECT_EQ(integer(receipt.at("interval_days")), 1);
  EXPECT_FALSE(receipt.contains("correct_option_id"));

  auto retry = ani.review(id, card, 3, 0, interaction);  // a resend is the first answer, whatever it says now
  ASSERT_EQ(retry.status, 200) << retry.body;
  EXPECT_EQ(json::serialize(retry.data()), json::serialize(first.data()));
  // XP is still 5 after the resend, so the replayed receipt was not credited a second time.
  EXPECT_EQ(integer(ani.dashboard().at("total_xp")), 5);

  // The same interaction id on a different card is a conflict, while a new id on an already
  // reviewed card is refused as a second review of that card.
  auto reused = ani.review(id, card_at(session, 1), 2, 0, interaction);
  EXPECT_EQ(reused.status, 409);
  EXPECT_EQ(reused.code(), "INTERACTION_CONFLICT");
  auto twice = ani.review(id, card, 2, 0, next_uuid());
  EXPECT_EQ(twice.status, 409);
  EXPECT_EQ(twice.code(), "CARD_ALREADY_REVIEWED");

  // The one reviewed card moves from new to learning in its topic's counts.
  auto topics = ani.topics(japanese);
  auto first_topic = topics.at(0).as_object();
  EXPECT_EQ(first_topic.at("learning_count"), 1);
  EXPECT_EQ(integer(first_topic.at("new_count")), integer(first_topic.at("total_cards")) - 1);

  // Only one activity is recorded despite the resend and the two refused answers.
  auto dashboard = ani.dashboard();
  ASSERT_EQ(dashboard.at("recent_activity").as_array().size(), 1u);
  auto activity = dashboard.at("recent_activity").as_array()[0].as_object();
  EXPECT_EQ(activity.at("rating"), 2);
  EXPECT_EQ(activity.at("xp"), 5);
  EXPECT_FALSE(activity.at("card_stem").as_string().empty());
  EXPECT_EQ(dashboard.at("current_streak"), 1);
}

TEST_F(StudyApi, AbandonedSessionsAreErasedAfterThirtyDaysAndAnsweredOnesStay) {
  using std::chrono::hours;
  auto answered = started(ani.start(japanese, topic_id(japanese, 0)));
  std::int64_t answered_id = integer(answered.at("session_id"));
  std::string interaction = next_uuid();
  auto receipt = ani.review(answered_id, card_at(answered, 0), 2, 0, interaction);
  ASSERT_EQ(receipt.status, 200) << receipt.body;
  // The second session is started and never answered, so it is the only one that can be pruned.
  auto abandoned = started(ani.start(japanese, topic_id(japanese, 1)));
  std::int64_t abandoned_id = integer(abandoned.at("session_id"));

  // The third session is started on day 29, so at the 31-day mark below it is only two days old
  // and must survive.
  ani.advance(hours(24 * 29));
  auto recent = started(ani.start(japanese, topic_id(japanese, 2)));
  auto& sessions = service.services().learning.sessions;
  EXPECT_EQ(sessions.prune_abandoned(service.clock().unix_now()), 0);  // nothing is 30 days old yet

  ani.advance(hours(24 * 2));
  // At 31 days the abandoned session crosses the 30-day line and exactly one removal is reported;
  // the answered session is not counted.
  EXPECT_EQ(sessions.prune_abandoned(service.clock().unix_now()), 1);
  EXPECT_EQ(ani.reveal(abandoned_id, card_at(abandoned, 0)).code(), "SESSION_NOT_FOUND");
  // Its card rows go too, not only the session row.
  EXPECT_FALSE(service.services().database.query_one("SELECT 1 FROM study_session_cards WHERE session_id = ?",
                                                     {abandoned_id}));
  // The answered session keeps its receipt for a resend and its other cards for late answers.
  auto resent = ani.review(answered_id, card_at(answered, 0), 3, 0, interaction);
  ASSERT_EQ(resent.status, 200) << resent.body;
  EXPECT_EQ(json::serialize(resent.data()), json::serialize(receipt.data()));
  EXPECT_EQ(ani.review(answered_id, card_at(answered, 1), 2).status, 200);
  // The two-day-old session is still there and its card can be revealed.
  EXPECT_EQ(ani.reveal(integer(recent.at("session_id")), card_at(recent, 0)).status, 200);
}

TEST_F(StudyApi, ReviewInputIsChecked) {
  auto session = started(ani.start(japanese, topic_id(japanese, 0)));
  std::int64_t id = integer(session.at("session_id"));
  std::int64_t card = card_at(session, 0);
  // Ratings outside 0 to 3 are refused, as are a malformed interaction id, a negative sixth
  // argument and a body without session and rating.
  EXPECT_EQ(ani.review(id, card, 4).status, 422);
  EXPECT_EQ(ani.review(id, card, -1).status, 422);
  EXPECT_EQ(ani.review(id, card, 2, 0, "not-a-uuid").status, 422);
  EXPECT_EQ(ani.review(id, card, 2, 0, next_uuid(), -5).status, 422);
  EXPECT_EQ(ani.post("/study/review", {{"card_id", card}, {"interaction_id", next_uuid()}}).status, 422);
  // A subject_id of 0 is not a positive id, so the subject message comes back before the topic is
  // looked at.
  EXPECT_EQ(ani.post("/study/start", {{"subject_id", 0}, {"topic_id", 1}}).message(), "Mata pelajaran belum dipilih.");
  EXPECT_EQ(ani.post("/study/start", {{"subject_id", japanese}}).message(), "Topik belum dipilih.");
  EXPECT_EQ(ani.start(japanese, topic_id(psikotes, 0)).status, 404);  // a topic of another subject
  // None of the refused inputs earned any XP.
  EXPECT_EQ(integer(ani.dashboard().at("total_xp")), 0);
}

// Learners answering at once meet in the same write batches, among answers that are refused
// before writing (a card outside the session), refused after writing (the same card again under
// a new id) and resent. Every acknowledged answer is stored once, with its schedule, plan count
// and XP; nothing of a refused one stays; a resend gets the first receipt.
TEST_F(StudyApi, AnswersMeetingInOneBatchEachStandOrFallAlone) {
  constexpr int kLearners = 6;
  std::int64_t topic = topic_id(japanese, 0);
  // A card from a separate session of the fixture learner; it is in no session of the concurrent
  // learners, so reviewing it must be refused with CARD_NOT_IN_SESSION.
  std::int64_t outside = card_at(started(ani.start(japanese, topic_id(japanese, 1))), 0);
  std::vector<std::unique_ptr<Learner>> learners;
  for (int i = 0; i < kLearners; ++i) {
    learners.push_back(
        std::make_unique<Learner>(service, "serentak" + std::to_string(i) + "@example.com"));
  }
  // Per-thread results; each thread writes only its own slot, and the main thread reads them only
  // after every join.
  struct Outcome {
    int acknowledged = 0;
    std::int64_t xp = 0;
    std::vector<std::string> failures;
  };
  std::vector<Outcome> outcomes(kLearners);
  std::vector<std::thread> threads;
  for (int i = 0; i < kLearners; ++i) {
    threads.emplace_back([&, i] {
      Learner& learner = *learners[static_cast<std::size_t>(i)];
      Outcome& out = outcomes[static_cast<std::size_t>(i)];
      auto reply = learner.start(japanese, topic);
      // Any failure ends the thread early, returning push_back's void result, so acknowledged
      // counts only the answers before it.
      if (reply.status != 200) return out.failures.push_back("start " + reply.body);
      auto session = reply.data().as_object();
      std::int64_t id = integer(session.at("session_id"));
      for (const auto& card : session.at("cards").as_array()) {
        std::int64_t card_id = integer(card.at("id"));
        std::string interaction = next_uuid();
        auto first = learner.review(id, card_id, 2, 0, interaction);
        if (first.status != 200) return out.failures.push_back("review " + first.body);
        ++out.acknowledged;
        out.xp += integer(first.data().at("xp_earned"));
        // Each acknowledged card then gets three follow-ups in order: a second review under a new
        // id, a card outside the session, and a resend of the first id with a different rating.
        auto again = learner.review(id, card_id, 3, 0, next_uuid());
        if (again.code() != "CARD_ALREADY_REVIEWED") out.failures.push_back("again " + again.body);
        auto stranger = learner.review(id, outside, 2, 0, next_uuid());
        if (stranger.code() != "CARD_NOT_IN_SESSION")
          out.failures.push_back("outside " + stranger.body);
        auto resent = learner.review(id, card_id, 0, 0, interaction);
        if (json::serialize(resent.data()) != json::serialize(first.data())) {
          out.failures.push_back("resent " + resent.body + " first " + first.body);
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();

  auto& db = service.services().database;
  for (int i = 0; i < kLearners; ++i) {
    const Outcome& out = outcomes[static_cast<std::size_t>(i)];
    Learner& learner = *learners[static_cast<std::size_t>(i)];
    // The streamed message is evaluated only when the expectation fails, that is when failures
    // holds at least one entry.
    EXPECT_TRUE(out.failures.empty()) << out.failures.front();
    EXPECT_GT(out.acknowledged, 0);
    // Three counts equal to acknowledged mean each acknowledged answer is stored once, under its
    // own interaction id and for its own card; a stored refused answer or a duplicate would raise
    // the row count above acknowledged.
    auto stored = db.query_one(
        "SELECT COUNT(*), COUNT(DISTINCT interaction_id), COUNT(DISTINCT card_id) FROM reviews "
        "WHERE user_id = ?",
        {learner.id});
    EXPECT_EQ(stored->integer(0), out.acknowledged) << i;
    EXPECT_EQ(stored->integer(1), out.acknowledged) << i;
    EXPECT_EQ(stored->integer(2), out.acknowledged) << i;
    // One progress row per acknowledged card, each counted as reviewed once, so a refused second
    // review left no extra repetition.
    auto progress = db.query_one(
        "SELECT COUNT(*), MAX(repetitions) FROM card_progress WHERE user_id = ?", {learner.id});
    EXPECT_EQ(progress->integer(0), out.acknowledged) << i;
    EXPECT_EQ(progress->integer(1), 1) << i;
    // The plan's completed new cards and the total XP match the acknowledged answers exactly, so
    // refused answers left neither.
    EXPECT_EQ(integer(learner.plan(japanese).at("new").at("completed")), out.acknowledged) << i;
    EXPECT_EQ(integer(learner.dashboard().at("total_xp")), out.xp) << i;
  }
}

TEST_F(StudyApi, PracticeIsGradedByOptionAndRefusesReveal) {
  auto session = started(ani.start(psikotes, topic_id(psikotes, 0)));
  std::int64_t id = integer(session.at("session_id"));
  // The first card is answered wrong and the second right.
  std::int64_t wrong_card = card_at(session, 0), right_card = card_at(session, 1);

  // Practice mode refuses a reveal with 409, unlike memorisation.
  auto reveal = ani.reveal(id, wrong_card);
  EXPECT_EQ(reveal.status, 409);
  EXPECT_EQ(reveal.code(), "REVEAL_NOT_ALLOWED");

  // Rating 0 with an option id: the grade comes from the chosen option, and the receipt then shows
  // the correct option and the explanation.
  auto wrong = ani.review(id, wrong_card, 0, option_of(service, wrong_card, false));
  ASSERT_EQ(wrong.status, 200) << wrong.body;
  auto graded = wrong.data().as_object();
  EXPECT_EQ(graded.at("is_correct"), false);
  EXPECT_EQ(integer(graded.at("correct_option_id")), option_of(service, wrong_card, true));
  EXPECT_FALSE(graded.at("explanation").as_string().empty());
  EXPECT_EQ(graded.at("xp_earned"), 2);
  EXPECT_EQ(graded.at("interval_days"), 0);  // a wrong answer comes back soon

  // A right answer earns 10 XP against 2 for a wrong one.
  auto right = ani.review(id, right_card, 0, option_of(service, right_card, true));
  ASSERT_EQ(right.status, 200) << right.body;
  EXPECT_EQ(right.data().as_object().at("is_correct"), true);
  EXPECT_EQ(right.data().as_object().at("xp_earned"), 10);

  // An option id of another card is refused with 422 and its message.
  auto foreign = ani.review(id, card_at(session, 2), 0, option_of(service, right_card, true));
  EXPECT_EQ(foreign.status, 422);
  EXPECT_EQ(foreign.message(), "Pilihan jawaban tidak ditemukan pada kartu ini.");
}

TEST_F(StudyApi, PracticeBringsBackTheFamilyAnsweredWrong) {
  std::int64_t topic = topic_id(psikotes, 0);
  auto first = started(ani.start(psikotes, topic));
  // The family of the first card becomes the weak one: every card of that family is answered
  // wrong, every other card right.
  std::string weak = std::string(first.at("cards").as_array()[0].as_object().at("family").as_string());
  for (const auto& value : first.at("cards").as_array()) {
    const auto& card = value.as_object();
    bool right = card.at("family") != weak.c_str();
    auto reply = ani.review(integer(first.at("session_id")), card.at("id").as_int64(), 0,
                            option_of(service, card.at("id").as_int64(), right));
    ASSERT_EQ(reply.status, 200) << reply.body;
  }

  // The next session must open with the weak family and hold more of its cards than of any other
  // family.
  auto next = started(ani.start(psikotes, topic));
  const auto& cards = next.at("cards").as_array();
  ASSERT_FALSE(cards.empty());
  EXPECT_EQ(cards[0].as_object().at("family"), weak.c_str());
  std::map<std::string, int> per_family;
  for (const auto& card : cards) ++per_family[std::string(card.as_object().at("family").as_string())];
  for (const auto& [family, count] : per_family) {
    if (family != weak) {
      EXPECT_GT(per_family[weak], count) << family;
    }
  }
}

TEST_F(StudyApi, RevealAndReviewOnlyForCardsOfTheSession) {
  auto session = started(ani.start(japanese, topic_id(japanese, 0)));
  std::int64_t id = integer(session.at("session_id"));
  auto other = started(ani.start(japanese, topic_id(japanese, 1)));
  std::int64_t outside = card_at(other, 0);

  // A card of another session of the same learner gives 404 CARD_NOT_IN_SESSION for reveal and
  // review alike, while an unknown session id gives SESSION_NOT_FOUND.
  auto reveal = ani.reveal(id, outside);
  EXPECT_EQ(reveal.status, 404);
  EXPECT_EQ(reveal.code(), "CARD_NOT_IN_SESSION");
  EXPECT_EQ(ani.review(id, outside, 2).status, 404);
  EXPECT_EQ(ani.reveal(id + 1000, card_at(session, 0)).code(), "SESSION_NOT_FOUND");
}

TEST_F(StudyApi, AnotherLearnersSessionIsNotFound) {
  auto session = started(ani.start(japanese, topic_id(japanese, 0)));
  std::int64_t id = integer(session.at("session_id"));
  std::int64_t card = card_at(session, 0);
  std::string interaction = next_uuid();
  ASSERT_EQ(ani.review(id, card, 2, 0, interaction).status, 200);

  // A second learner using the first learner's session id gets the same 404 as for a session that
  // does not exist.
  Learner budi(service, "budi@example.com");
  auto reveal = budi.reveal(id, card);
  EXPECT_EQ(reveal.status, 404);
  EXPECT_EQ(reveal.code(), "SESSION_NOT_FOUND");
  EXPECT_EQ(budi.review(id, card_at(session, 1), 2).status, 404);
  // Ani's interaction id means nothing in Budi's account: no receipt of hers comes back.
  auto replay = budi.review(id, card, 2, 0, interaction);
  EXPECT_EQ(replay.status, 404);
  // Nothing of the second learner's attempts was recorded, and the first learner keeps 5 XP.
  EXPECT_EQ(integer(budi.dashboard().at("total_xp")), 0);
  EXPECT_EQ(budi.topics(japanese).at(0).as_object().at("learning_count"), 0);
  EXPECT_EQ(integer(ani.dashboard().at("total_xp")), 5);
}

TEST_F(StudyApi, DeletedAccountTakesItsLearningDataAlong) {
  auto session = started(ani.start(psikotes, topic_id(psikotes, 0)));
  std::int64_t card = card_at(session, 0);
  ASSERT_EQ(ani.review(integer(session.at("session_id")), card, 0, option_of(service, card, true)).status, 200);
  // Setting a pace leaves a learning_paces row, so the tables checked below hold data for this
  // learner before the deletion.
  ASSERT_EQ(ani.put("/subjects/" + std::to_string(psikotes) + "/learning-pace", {{"mode", "fast"}}).status, 200);
  ASSERT_EQ(ani.post("/account/deletion", {{"password", "rahasia123"}, {"confirmation", "HAPUS AKUN"}}).status, 200);

  // The purge runs only once the clock is 31 days past the request, and then reports one account.
  service.clock().advance(std::chrono::hours(24 * 31));
  EXPECT_EQ(service.services().deletion.purge_due(), 1);
  for (const char* table : {"card_progress", "family_stats", "learning_paces", "daily_plans", "study_sessions",
                            "reviews", "study_days"}) {
    auto left = service.services().database.query_one(std::string("SELECT COUNT(*) FROM ") + table + " WHERE user_id = ?",
                                                      {ani.id});
    EXPECT_EQ(left->integer(0), 0) << table;
  }
  // Session card rows are counted over the whole table, as this learner was the only one with
  // sessions.
  EXPECT_EQ(service.services().database.query_one("SELECT COUNT(*) FROM study_session_cards")->integer(0), 0);
}

TEST_F(StudyApi, LapseIsDueWithinTenMinutesAndRecallSpansTopics) {
  auto first = started(ani.start(japanese, topic_id(japanese, 0)));
  auto second = started(ani.start(japanese, topic_id(japanese, 2)));
  // Two cards in two different topics lapse with rating 0, and one card is kept with rating 2.
  std::int64_t lapsed_a = card_at(first, 0), kept_a = card_at(first, 1), lapsed_b = card_at(second, 0);
  auto lapse = ani.review(integer(first.at("session_id")), lapsed_a, 0);
  ASSERT_EQ(lapse.status, 200) << lapse.body;
  ASSERT_EQ(ani.review(integer(first.at("session_id")), kept_a, 2).status, 200);
  ASSERT_EQ(ani.review(integer(second.at("session_id")), lapsed_b, 0).status, 200);

  auto next = lapse.data().as_object().at("next_review_at").as_string();
  EXPECT_EQ(next.size(), 20u);
  // Right after the lapses nothing is due, so a recall start returns an empty card list.
  EXPECT_EQ(started(ani.start_recall(japanese)).at("cards").as_array().size(), 0u);

  // Ten minutes later the two lapsed cards, and only they, are due, drawn from both topics.
  ani.advance(std::chrono::minutes(10));
  auto recall = started(ani.start_recall(japanese));
  EXPECT_EQ(recall.at("session_type"), "recall");
  EXPECT_EQ(recall.at("study_mode"), "hafalan");
  std::set<std::int64_t> due, topics;
  for (const auto& card : recall.at("cards").as_array()) {
    due.insert(card.as_object().at("id").as_int64());
    topics.insert(card.as_object().at("topic_id").as_int64());
    EXPECT_FALSE(card.as_object().at("topic_name").as_string().empty());
  }
  EXPECT_EQ(due, (std::set<std::int64_t>{lapsed_a, lapsed_b}));
  EXPECT_EQ(topics.size(), 2u);
  // The dashboard subject entry at index 1 counts the same two due cards.
  EXPECT_EQ(ani.dashboard().at("subjects").as_array().at(1).as_object().at("cards_due"), 2);

  // A day later the card rated 2, scheduled a day out, is due too, making three.
  ani.advance(std::chrono::hours(24));
  EXPECT_EQ(started(ani.start_recall(japanese)).at("cards").as_array().size(), 3u);
  // An unknown subject gives 404 and a null subject id 422.
  EXPECT_EQ(ani.start_recall(9999).status, 404);
  EXPECT_EQ(ani.post("/study/recall/start", {{"subject_id", nullptr}, {"session_type", "recall"}}).status, 422);
}

TEST_F(StudyApi, QualityCheckIsForAdministratorsAndLeavesProgressAlone) {
  std::int64_t topic = topic_id(japanese, 0);
  // The same start body, request id included, is sent twice; the second reply must match the first
  // exactly, so a repeated request id brings back the first session.
  json::object start{{"topic_id", topic}, {"card_count", 5}, {"force_new", true}, {"start_request_id", next_uuid()}};
  // A learner without the administrator flag gets 403.
  EXPECT_EQ(ani.post("/admin/qa/study/start", start).status, 403);

  Learner admin(service, "admin@example.com", true);
  auto first = started(admin.post("/admin/qa/study/start", start));
  EXPECT_EQ(first.at("session_type"), "admin_qa");
  EXPECT_EQ(first.at("cards").as_array().size(), 5u);
  auto again = started(admin.post("/admin/qa/study/start", start));
  EXPECT_EQ(json::serialize(again), json::serialize(first));

  std::int64_t id = integer(first.at("session_id"));
  std::int64_t card = card_at(first, 0);
  // The QA session's card is revealed only with the last argument true; with false it is looked up
  // as a learner's session and not found.
  EXPECT_EQ(admin.reveal(id, card, true).status, 200);
  EXPECT_EQ(admin.reveal(id, card, false).status, 404);  // not a learner's session
  std::string interaction = next_uuid();
  // A QA review earns 0 XP, and a resend under the same interaction id returns the receipt
  // unchanged.
  auto receipt = admin.review(id, card, 3, 0, interaction, 1000, true);
  ASSERT_EQ(receipt.status, 200) << receipt.body;
  EXPECT_EQ(receipt.data().as_object().at("interaction_id"), interaction.c_str());
  EXPECT_EQ(receipt.data().as_object().at("xp_earned"), 0);
  EXPECT_EQ(json::serialize(admin.review(id, card, 3, 0, interaction, 1000, true).data()),
            json::serialize(receipt.data()));

  // The check left no XP, learning count or streak on the administrator's account.
  EXPECT_EQ(integer(admin.dashboard().at("total_xp")), 0);
  EXPECT_EQ(admin.topics(japanese).at(0).as_object().at("learning_count"), 0);
  EXPECT_EQ(admin.dashboard().at("current_streak"), 0);

  // Without force_new the next check continues where the last one stopped.
  start["force_new"] = false;
  start["start_request_id"] = next_uuid();
  auto next = started(admin.post("/admin/qa/study/start", start));
  // After the five cards of the first check, the next check begins at position 6.
  EXPECT_EQ(next.at("cards").as_array().at(0).as_object().at("position"), 6);
  // A non-numeric card_count is not refused; the session then holds 10 cards.
  start["card_count"] = "abc";
  start["start_request_id"] = next_uuid();
  EXPECT_EQ(started(admin.post("/admin/qa/study/start", start)).at("cards").as_array().size(), 10u);
}

// A flood of registrations (each a bcrypt hash) and Google sign-ins against a token endpoint
// that never answers must not hold up a learner's session start: it is answered while every
// one of them is still in progress.
TEST(StudyApiUnderLoad, SessionStartsNeverWaitBehindHashingOrGoogle) {
  service::testing::FakeGoogle google;
  // The token endpoint stops answering, so each Google sign-in hangs until the timeout set below
  // and ends in 503, as the last loop checks.
  google.stop_answering_tokens();
  TestService service([&](Settings& s) {
    // Cost 13 makes each registration hash slow enough that it is still running when the session
    // start is answered.
    s.bcrypt_cost = 13;
    s.google.client_id = "1234-desktop.apps.googleusercontent.com";
    s.google.token_endpoint = google.token_endpoint();
    s.google.jwks_url = google.jwks_url();
    s.google.timeout = std::chrono::seconds(5);
  });
  Learner ani{service, "ani@example.com"};
  std::int64_t subject = ani.subject_id("Bahasa Jepang");
  std::int64_t topic = ani.topics(subject).at(0).as_object().at("id").as_int64();

  std::vector<std::future<testing::HttpResult>> flood;
  // Ten of each kind, interleaved, so even indices are registrations expecting 201 and odd ones
  // Google sign-ins expecting 503.
  for (int i = 0; i < 10; ++i) {
    flood.push_back(std::async(std::launch::async, [&service, i] {
      return service.client().post(
          "/api/v1/auth/register",
          json::serialize(json::object{{"name", "Banjir"},
                                       {"email", "banjir" + std::to_string(i) + "@example.com"},
                                       {"password", "rahasia123"}}));
    }));
    flood.push_back(std::async(std::launch::async, [&service] {
      return service.client().post(
          "/api/v1/auth/google/desktop",
          json::serialize(json::object{{"client_id", "1234-desktop.apps.googleusercontent.com"},
                                       {"code", "4/kode"},
                                       {"code_verifier", std::string(64, 'v')},
                                       {"redirect_uri", "http://127.0.0.1:53682/callback"}}));
    }));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // let the flood reach the pools

  auto started = ani.start(subject, topic);
  EXPECT_EQ(started.status, 200) << started.body;
  int finished = 0;
  for (auto& call : flood)
    finished += call.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  EXPECT_EQ(finished, 0) << "the session start waited for part of the flood";
  for (std::size_t i = 0; i < flood.size(); ++i) {
    // get() blocks until each call finishes.
    EXPECT_EQ(flood[i].get().status, i % 2 == 0 ? 201 : 503) << i;
  }
}

// The embedded seed as one version later, with one card's stem and first option, and its
// topic's name, written anew. `texts` keeps the files the returned version points into.
SeedVersion seed_rewriting(const std::string& card_key, std::vector<std::string>& texts) {
  // Copies the last embedded version and bumps its number, then gives each file's own version the
  // same number.
  SeedVersion next = embedded_seed().back();
  next.version += 1;
  // One slot per file means push_back never reallocates, so the texts the files point into stay in
  // place.
  texts.reserve(next.files.size());
  for (auto& [name, text] : next.files) {
    json::object file = json::parse(text).as_object();
    file["version"] = next.version;
    if (auto* topics = file.if_contains("topics")) {
      for (auto& topic : topics->as_array()) {
        for (auto& card : topic.as_object().at("cards").as_array()) {
          // Only the card with the matching key is rewritten, together with the name of the topic
          // that holds it.
          if (card.as_object().at("key") != card_key.c_str()) continue;
          card.as_object()["stem"] = "Bentuk baru pertanyaan ini";
          card.as_object().at("options").as_array()[0].as_object()["body"] = "Pilihan baru";
          topic.as_object()["name"] = "Topik berganti nama";
        }
      }
    }
    texts.push_back(json::serialize(file));
    // The file now points at its rewritten text, held in texts.
    text = texts.back();
  }
  return next;
}

// The bank's cards are kept in memory between sessions; a seed applied meanwhile, by this
// instance or another one on the same database, reaches the very next session.
TEST_F(StudyApi, ANewerSeedReachesTheNextSessionOfARunningService) {
  const std::int64_t topic = topic_id(japanese, 0);
  auto first = started(ani.start(japanese, topic));
  const std::int64_t card = card_at(first, 0);
  const auto& served = first.at("cards").as_array().at(0).as_object();
  // The first served card must not already have the new stem, or the checks below would prove
  // nothing.
  ASSERT_NE(served.at("stem"), "Bentuk baru pertanyaan ini");
  // The same session again comes from memory: a second start serves the same unanswered card.
  EXPECT_EQ(card_at(started(ani.start(japanese, topic)), 0), card);

  std::vector<std::string> texts;
  // The card's key, read from the database, selects the card seed_rewriting changes.
  const std::string key =
      service.services().database.query_one("SELECT key FROM cards WHERE id = ?", {card})->text(0);
  auto versions = embedded_seed();
  versions.push_back(seed_rewriting(key, texts));
  // The new version is appended after every embedded one and applied straight to the database,
  // beside the running service and not through it.
  ASSERT_TRUE(load_seed(service.services().database, versions, service.clock()).applied);

  auto after = started(ani.start(japanese, topic));
  // The same unanswered card comes first again, now with its new text.
  ASSERT_EQ(card_at(after, 0), card);
  const auto& fresh = after.at("cards").as_array().at(0).as_object();
  EXPECT_EQ(fresh.at("stem"), "Bentuk baru pertanyaan ini");
  EXPECT_EQ(fresh.at("options").as_array().at(0).at("body"), "Pilihan baru");
  EXPECT_EQ(fresh.at("topic_name"), "Topik berganti nama");
  // A card the seed left alone keeps its text and takes its topic's new name.
  const auto& kept = after.at("cards").as_array().at(1).as_object();
  const auto& was = first.at("cards").as_array().at(1).as_object();
  EXPECT_EQ(kept.at("stem"), was.at("stem"));
  EXPECT_EQ(kept.at("options"), was.at("options"));
  EXPECT_EQ(kept.at("topic_name"), "Topik berganti nama");
}

}  // namespace
}  // namespace lumra::service::learning
