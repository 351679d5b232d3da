// The match engine on the service's own storage with the test's clock: a whole match from the
// lobby to the podium in milliseconds, answers that come late or twice, ties, a participant
// joining mid-match, a restart in the middle of a question, and the bank as the only source.
#include "service/versus/matches.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "service/collections/testing/author.hpp"
#include "service/learning/refusal.hpp"
#include "service/learning/testing/learner.hpp"

namespace lumra::service::versus {
namespace {

using learning::testing::Learner;
using service::testing::Installation;
using service::testing::TestService;
using std::chrono::seconds;

// Time limit per question, in seconds, passed as the last field of every NewMatch these tests
// create; the expected time left is always kLimit minus the seconds the test clock was moved.
constexpr std::int64_t kLimit = 20;

// The refusal's code, or "" when the call went through.
template <typename Call>
std::string refusal_of(Call&& call) {
  // Only a Refusal is caught, so any other exception escapes and fails the test; whatever the call
  // returns is thrown away.
  try {
    call();
  } catch (const Refusal& refusal) {
    return refusal.code;
  }
  return "";
}

class VersusMatch : public ::testing::Test {
 protected:
  // Takes the first shared, live subject by position; the row is dereferenced without a check, so
  // the seeded storage must hold at least one such subject.
  std::int64_t bank_subject(storage::Database& db) {
    return db
        .query_one(
            "SELECT id FROM subjects WHERE personal = 0 AND retired = 0 ORDER BY position LIMIT 1")
        ->integer(0);
  }
  // A match on the whole bank subject with no topic, the given number of questions and kLimit
  // seconds per question.
  std::string create(TestService& service, std::int64_t questions) {
    NewMatch match{"Kuis Kelas 7", bank_subject(service.services().database), std::nullopt,
                   questions, kLimit};
    return service.services().versus.create(match, std::nullopt);
  }
  // The id of the question's right (or a wrong) option, read from the bank.
  std::int64_t option(TestService& service, std::int64_t question_id, bool correct) {
    // The join goes through versus_questions.card_id, so the option comes from the card behind
    // that match question; ordering by ord makes the pick repeatable, and with correct false it is
    // the first wrong option.
    return service.services()
        .database
        .query_one(
            "SELECT o.id FROM card_options o JOIN versus_questions q ON q.card_id = o.card_id "
            "WHERE q.id = ? AND "
            "o.is_correct = ? ORDER BY o.ord LIMIT 1",
            {question_id, std::int64_t{correct ? 1 : 0}})
        ->integer(0);
  }
  // The third field is the answer time the client claims, in milliseconds; the service judges
  // lateness by its own clock, so 1500 here has no effect on being on time.
  AnswerInput answer_of(TestService& service, std::int64_t question_id, bool correct) {
    return {question_id, option(service, question_id, correct), 1500};
  }

  // `service` is declared before `matches`, so the reference binds to an engine that already
  // exists; swapping the two fields would bind it to an unconstructed service.
  TestService service;
  Matches& matches = service.services().versus;
  // Four learners registered on the same service, used as match participants.
  Learner ani{service, "ani@example.com"};
  Learner budi{service, "budi@example.com"};
  Learner citra{service, "citra@example.com"};
  Learner dedi{service, "dedi@example.com"};
};

// Walks a four-player, two-question match through every stage, checking each answer's order,
// points and pool against pay_correct_answer, and the standings after each round.
TEST_F(VersusMatch, AWholeMatchFromLobbyToPodium) {
  std::string code = create(service, 2);
  // The code is "VS-" followed by six characters, nine in all.
  EXPECT_EQ(code.size(), 9u);
  EXPECT_EQ(code.rfind("VS-", 0), 0u);
  for (Learner* learner : {&ani, &budi, &citra, &dedi}) matches.join(code, learner->id, "Peserta");
  // The count stays at 4 below, so a repeated join adds no second participant.
  matches.join(code, ani.id, "Peserta");  // joining again changes nothing
  auto lobby = matches.match(code);
  EXPECT_EQ(lobby.status, "lobby");
  EXPECT_EQ(lobby.participant_count, 4);
  EXPECT_EQ(lobby.total_questions, 2);
  EXPECT_EQ(lobby.question_time_limit_sec, kLimit);
  EXPECT_FALSE(lobby.subject_name.empty());
  // No topic was given, so no topic name is shown.
  EXPECT_EQ(lobby.topic_name, "");

  matches.start(code);
  // Each round: who answers, after how many seconds since the last one, and whether rightly.
  struct Move {
    Learner* who;
    std::int64_t after_sec;
    bool correct;
    std::optional<std::int64_t> expected_order;
  };
  // Seconds are cumulative within a round. Round 0: Ani at 1 s (first right), Budi at 3 s (second
  // right), Citra at 4 s wrong, so waited ends at 4. Round 1: Budi at 3 s first, Ani at 4 s wrong,
  // Citra at 8 s second.
  const std::vector<std::vector<Move>> rounds = {
      {{&ani, 1, true, 1},
       {&budi, 2, true, 2},
       {&citra, 1, false, std::nullopt}},  // dedi stays silent
      {{&budi, 3, true, 1}, {&ani, 1, false, std::nullopt}, {&citra, 4, true, 2}},
  };
  // The test's own tally of points and of right and wrong answers per learner, compared with what
  // the engine reports after each answer and each round.
  std::map<std::int64_t, std::int64_t> totals;
  std::map<std::int64_t, std::pair<std::int64_t, std::int64_t>> right_wrong;
  for (std::size_t round = 0; round < rounds.size(); ++round) {
    auto question = matches.current_question(code, ani.id);
    // order_index counts from zero, so it equals the round number.
    EXPECT_EQ(question.shown->order_index, static_cast<std::int64_t>(round));
    // No time has passed since the question opened, whether that was at start or at the end of the
    // intermission, so the full limit remains.
    EXPECT_EQ(question.time_remaining_sec, kLimit);
    EXPECT_EQ(question.shown->options.size(), 5u);
    EXPECT_EQ(question.shown->max_points_pool, points_pool(question.shown->difficulty));
    EXPECT_EQ(question.remaining_points_pool, question.shown->max_points_pool);
    EXPECT_FALSE(question.has_answered);
    // The pool is followed locally: each right answer's payout, computed from its answer order,
    // shrinks it, and the next right answer is paid from what remains.
    std::int64_t pool = question.shown->max_points_pool;
    std::int64_t waited = 0;
    for (const auto& move : rounds[round]) {
      service.clock().advance(seconds(move.after_sec));
      waited += move.after_sec;
      auto input = answer_of(service, question.shown->id, move.correct);
      auto result = matches.answer(code, move.who->id, input);
      EXPECT_EQ(result.is_correct, move.correct) << "round " << round;
      EXPECT_EQ(result.answer_order, move.expected_order) << "round " << round;
      std::int64_t expected_points = 0;
      if (move.correct) {
        // Only right moves carry an expected_order, so dereferencing it is confined to this
        // branch.
        auto payout = pay_correct_answer(question.shown->difficulty, pool, *move.expected_order);
        expected_points = payout.points;
        pool = payout.remaining_pool;
      }
      EXPECT_EQ(result.points_awarded, expected_points) << "round " << round;
      totals[move.who->id] += expected_points;
      (move.correct ? right_wrong[move.who->id].first : right_wrong[move.who->id].second) += 1;
      EXPECT_EQ(result.total_score, totals[move.who->id]) << "round " << round;

      auto seen = matches.current_question(code, move.who->id);
      EXPECT_TRUE(seen.has_answered);
      EXPECT_EQ(seen.user_selected_option_id, input.selected_option_id);
      EXPECT_EQ(seen.remaining_points_pool, pool);
      // For example, after Citra's answer in round 0, 20 - 4 = 16 seconds remain.
      EXPECT_EQ(seen.time_remaining_sec, kLimit - waited);
    }
    // Dedi never answers, so he must show as not answered in both rounds.
    EXPECT_FALSE(matches.current_question(code, dedi.id).has_answered);

    // The service's clock closes the question and opens the intermission.
    service.clock().advance(seconds(kLimit - waited));
    matches.advance_due();
    EXPECT_EQ(matches.match(code).status, "round_review");
    // During the review the index still points at the question just closed.
    EXPECT_EQ(matches.match(code).current_question_index, static_cast<std::int64_t>(round));
    auto review = matches.round_review(code, dedi.id);
    // The intermission has just begun, so its full length remains.
    EXPECT_EQ(review.intermission_remaining_sec, kIntermissionSec);
    EXPECT_FALSE(review.stem.empty());
    EXPECT_FALSE(review.explanation.empty());
    // Once the question has closed it is no longer served, even to a participant who has answered.
    EXPECT_EQ(refusal_of([&] { matches.current_question(code, ani.id); }), "QUESTION_NOT_OPEN");

    // Standings are expected in order of total score, highest first, and to list every
    // participant, including Dedi, who never answered.
    auto standings = matches.leaderboard(code);
    ASSERT_EQ(standings->size(), 4u);
    for (std::size_t i = 0; i < standings->size(); ++i) {
      const auto& row = (*standings)[i];
      EXPECT_EQ(row.total_score, totals[row.user_id]) << "round " << round << " row " << i;
      EXPECT_EQ(row.correct_count, right_wrong[row.user_id].first);
      EXPECT_EQ(row.wrong_count, right_wrong[row.user_id].second);
      if (i > 0) {
        EXPECT_GE((*standings)[i - 1].total_score, row.total_score);
      }
    }
    // After the intermission, advance_due opens the next question, or finishes the match after the
    // last one.
    service.clock().advance(seconds(kIntermissionSec));
    matches.advance_due();
  }
  auto final_state = matches.match(code);
  EXPECT_EQ(final_state.status, "finished");
  auto podium = matches.leaderboard(code);
  // Ani took the first question fastest, Budi the second; Dedi never answered and is last.
  EXPECT_EQ(podium->back().user_id, dedi.id);
  EXPECT_EQ(podium->back().total_score, 0);
  EXPECT_EQ(podium->back().rank, 4);
  EXPECT_EQ(podium->front().rank, 1);
  // A finished match takes no more participants.
  EXPECT_EQ(refusal_of([&] { matches.join(code, dedi.id, "Dedi"); }), "MATCH_FINISHED");
}

TEST_F(VersusMatch, AnswersThatAreLateDoubledOrNotTheirsAreRefusedAndChangeNothing) {
  std::string code = create(service, 2);
  matches.join(code, ani.id, "Ani");
  matches.join(code, budi.id, "Budi");
  // Read straight from storage, because in the lobby current_question serves no question to take
  // the id from.
  std::int64_t early_question =
      service.services()
          .database
          .query_one(
              "SELECT q.id FROM versus_questions q JOIN versus_matches m ON "
              "m.id = q.match_id WHERE m.code = ? AND q.order_index = 0",
              {code})
          ->integer(0);
  // Refused as closed rather than as unknown: the question exists but has not been opened.
  EXPECT_EQ(
      refusal_of([&] { matches.answer(code, ani.id, answer_of(service, early_question, true)); }),
      "QUESTION_CLOSED")
      << "nothing is open in the lobby";

  matches.start(code);
  auto first = matches.current_question(code, ani.id);
  // Ani's one accepted answer; the cases below depend on it, so the test stops here if it is
  // refused.
  ASSERT_EQ(
      refusal_of([&] { matches.answer(code, ani.id, answer_of(service, first.shown->id, true)); }),
      "");
  // Any option whose card is not the question's card.
  auto other_card_option = service.services().database.query_one(
      "SELECT o.id FROM card_options o JOIN versus_questions q ON q.card_id <> o.card_id WHERE "
      "q.id = ? LIMIT 1",
      {first.shown->id});
  struct Case {
    const char* name;
    std::function<void()> call;
    const char* code;
  };
  // Each of these is refused while the question is still open, so the refusal comes only from what
  // the case changes.
  const Case refused_now[] = {
      {"a second answer",
       [&] { matches.answer(code, ani.id, answer_of(service, first.shown->id, false)); },
       "ALREADY_ANSWERED"},
      {"an option of another question",
       [&] {
         // Budi has not answered yet, so only the foreign option can cause the refusal.
         matches.answer(code, budi.id, {first.shown->id, other_card_option->integer(0), 100});
       },
       "VALIDATION_ERROR"},
      {"no option",
       [&] {
         matches.answer(code, budi.id, {first.shown->id, std::nullopt, 100});
       },
       "VALIDATION_ERROR"},
      {"not a participant",
       [&] { matches.answer(code, citra.id, answer_of(service, first.shown->id, true)); },
       "NOT_A_PARTICIPANT"},
      {"an unknown match",
       [&] { matches.answer("VS-000000", ani.id, answer_of(service, first.shown->id, true)); },
       "MATCH_NOT_FOUND"},
  };
  // Every case is named in the failure message so the failing one can be found.
  for (const auto& c : refused_now) EXPECT_EQ(refusal_of(c.call), c.code) << c.name;

  // The client's figure is only a hint: a claim of 1 ms is late once the service's own clock
  // has reached the deadline.
  service.clock().advance(seconds(kLimit));
  EXPECT_EQ(
      refusal_of([&] {
        matches.answer(code, budi.id, {first.shown->id, option(service, first.shown->id, true), 1});
      }),
      "QUESTION_CLOSED");
  // advance_due now moves the match into the review, which also refuses answers.
  matches.advance_due();
  EXPECT_EQ(
      refusal_of([&] { matches.answer(code, budi.id, answer_of(service, first.shown->id, true)); }),
      "QUESTION_CLOSED")
      << "during the review";
  // The intermission is over; the second question opens.
  service.clock().advance(seconds(kIntermissionSec));
  matches.advance_due();
  auto second = matches.current_question(code, budi.id);
  EXPECT_NE(second.shown->id, first.shown->id);
  // An answer to the earlier question is refused while a later one is open.
  EXPECT_EQ(
      refusal_of([&] { matches.answer(code, budi.id, answer_of(service, first.shown->id, true)); }),
      "QUESTION_CLOSED")
      << "the previous question";

  // The scores and the row count in storage both show that none of the refused calls left an
  // answer behind.
  auto standings = matches.leaderboard(code);
  std::int64_t answers = 0;
  for (const auto& row : *standings) answers += row.correct_count + row.wrong_count;
  EXPECT_EQ(answers, 1) << "only Ani's first answer counted";
  EXPECT_EQ(
      service.services().database.query_one("SELECT COUNT(*) FROM versus_answers")->integer(0), 1);
}

TEST_F(VersusMatch, EqualScoresShareARankAndALateJoinerPlaysOn) {
  std::string code = create(service, 2);
  for (Learner* learner : {&ani, &budi, &citra}) matches.join(code, learner->id, "Peserta");
  matches.start(code);
  auto question = matches.current_question(code, ani.id);
  // At 1 s Ani answers right and comes first; Budi and Citra answer wrong in the same second and
  // get no order.
  service.clock().advance(seconds(1));
  matches.answer(code, ani.id, answer_of(service, question.shown->id, true));
  matches.answer(code, budi.id, answer_of(service, question.shown->id, false));
  matches.answer(code, citra.id, answer_of(service, question.shown->id, false));

  // Dedi arrives with the question still open: he may answer it, and is counted from then on.
  service.clock().advance(seconds(2));
  matches.join(code, dedi.id, "Dedi");
  EXPECT_EQ(matches.match(code).participant_count, 4);
  auto seen = matches.current_question(code, dedi.id);
  EXPECT_EQ(seen.time_remaining_sec, kLimit - 3);
  EXPECT_FALSE(seen.has_answered);
  auto late_joiner = matches.answer(code, dedi.id, answer_of(service, question.shown->id, true));
  // Wrong answers take no place in the order, so Dedi is second right after Ani.
  EXPECT_EQ(late_joiner.answer_order, 2);

  // This goes past the deadline (3 + 20 = 23 s), and advance_due closes the question all the same.
  service.clock().advance(seconds(kLimit));
  matches.advance_due();
  auto standings = matches.leaderboard(code);
  ASSERT_EQ(standings->size(), 4u);
  std::map<std::int64_t, std::int64_t> rank;
  for (const auto& row : *standings) rank[row.user_id] = row.rank;
  // Ani was paid first and Dedi second, so each has a place of their own; Budi and Citra both have
  // zero.
  EXPECT_EQ(rank[ani.id], 1);
  EXPECT_EQ(rank[dedi.id], 2);
  EXPECT_EQ(rank[budi.id], 3);
  EXPECT_EQ(rank[citra.id], 3) << "equal scores share a rank";

  // Ending early finishes the match at once; the standings stay.
  service.services().versus.end(code);
  EXPECT_EQ(matches.match(code).status, "finished");
  EXPECT_EQ(matches.leaderboard(code)->size(), 4u);
  // Once finished, neither ending nor starting is accepted again.
  EXPECT_EQ(refusal_of([&] { matches.end(code); }), "MATCH_FINISHED");
  EXPECT_EQ(refusal_of([&] { matches.start(code); }), "MATCH_FINISHED");
}

// What the engine builds once and hands to every poller never trails a change: each step first
// reads everything (so both instances hold what they built), then changes the match on the
// other instance, and both must show the change at once.
TEST_F(VersusMatch, WhatPollersShareFollowsEveryChangeEvenOneMadeByAnotherInstance) {
  std::string code = create(service, 2);
  // A second engine on the same database and clock, holding what it builds separately from
  // `matches`; every change goes through it, so `matches` can only learn of a change from storage.
  Matches other(service.services().database, service.clock());
  matches.join(code, ani.id, "Ani");
  // After recording a failure it returns a default row, so the remaining checks of the step still
  // run.
  auto row_of = [&](Matches& on, std::int64_t user_id) {
    for (const auto& row : *on.leaderboard(code)) {
      if (row.user_id == user_id) return row;
    }
    ADD_FAILURE() << "no row for " << user_id;
    return Standing{};
  };
  // Reading everything makes each instance build what it serves before the change; calls that do
  // not fit the current stage are refused, and the refusal is ignored.
  auto read_everything = [&](Matches& on) {
    on.match(code);
    on.leaderboard(code);
    for (Learner* learner : {&ani, &budi}) {
      refusal_of([&] { on.current_question(code, learner->id); });
      refusal_of([&] { on.round_review(code, learner->id); });
    }
  };
  // Set by the "host starts" step and used by every later step, so the steps must run in the order
  // listed.
  std::int64_t question_id = 0;
  struct Step {
    const char* name;
    std::function<void()> change;
    std::function<void(Matches&)> check;
  };
  const std::vector<Step> steps = {
      {"a participant joins", [&] { other.join(code, budi.id, "Budi"); },
       [&](Matches& on) {
         EXPECT_EQ(on.match(code).participant_count, 2);
         EXPECT_EQ(on.leaderboard(code)->size(), 2u);
       }},
      {"the host starts",
       [&] {
         other.start(code);
         question_id = other.current_question(code, budi.id).shown->id;
       },
       [&](Matches& on) {
         EXPECT_EQ(on.match(code).status, "in_progress");
         EXPECT_EQ(on.current_question(code, ani.id).shown->id, question_id);
       }},
      {"a correct answer is scored",
       [&] {
         // The first answer comes one second after the question opens.
         service.clock().advance(seconds(1));
         other.answer(code, ani.id, answer_of(service, question_id, true));
       },
       [&](Matches& on) {
         auto ani_row = row_of(on, ani.id);
         EXPECT_GT(ani_row.total_score, 0);
         EXPECT_EQ(ani_row.correct_count, 1);
         // Budi has zero, so he ranks below Ani.
         EXPECT_EQ(ani_row.rank, 1);
         EXPECT_EQ(row_of(on, budi.id).rank, 2);
         auto seen = on.current_question(code, ani.id);
         EXPECT_TRUE(seen.has_answered);
         EXPECT_LT(seen.remaining_points_pool, seen.shown->max_points_pool);
         EXPECT_FALSE(on.current_question(code, budi.id).has_answered) << "only Ani answered";
       }},
      {"a wrong answer is scored",
       [&] { other.answer(code, budi.id, answer_of(service, question_id, false)); },
       [&](Matches& on) {
         EXPECT_EQ(row_of(on, budi.id).wrong_count, 1);
         EXPECT_TRUE(on.current_question(code, budi.id).has_answered);
       }},
      {"the question closes",
       [&] {
         // Together with the earlier second, this is 21 s after opening, past the 20 s deadline.
         service.clock().advance(seconds(kLimit));
         other.advance_due();
       },
       [&](Matches& on) {
         EXPECT_EQ(on.match(code).status, "round_review");
         EXPECT_EQ(refusal_of([&] { on.current_question(code, ani.id); }), "QUESTION_NOT_OPEN")
             << "no question is served after its stage ended";
         EXPECT_FALSE(on.round_review(code, ani.id).explanation.empty());
       }},
      {"the next question opens",
       [&] {
         // The question's deadline was 20 s after it opened and the review ran from there, but the
         // clock now stands at 21 s plus the intermission, one second past the review's end.
         service.clock().advance(seconds(kIntermissionSec));
         other.advance_due();
       },
       [&](Matches& on) {
         EXPECT_EQ(on.match(code).current_question_index, 1);
         auto next = on.current_question(code, ani.id);
         EXPECT_NE(next.shown->id, question_id);
         EXPECT_EQ(next.shown->order_index, 1);
         EXPECT_FALSE(next.has_answered);
         EXPECT_EQ(next.remaining_points_pool, next.shown->max_points_pool);
         // Its clock started at the review's deadline, a second before this one.
         EXPECT_EQ(next.time_remaining_sec, kLimit - 1);
       }},
      {"the host ends it", [&] { other.end(code); },
       [&](Matches& on) {
         EXPECT_EQ(on.match(code).status, "finished");
         EXPECT_EQ(refusal_of([&] { on.current_question(code, ani.id); }), "QUESTION_NOT_OPEN");
       }},
  };
  // Both instances read first, the change then goes through `other`, and both are checked, so a
  // stale copy on either would show.
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    read_everything(matches);
    read_everything(other);
    step.change();
    step.check(matches);
    step.check(other);
  }
}

// Every answer moves the match's version on, but what is shown of the question in play stays
// the same until the next one opens: it is built once per question and handed to every poller,
// while the pool and each participant's own answer are read afresh.
TEST_F(VersusMatch, WhatIsShownOfAQuestionIsBuiltOnceForItAndSharedAcrossAnswers) {
  std::string code = create(service, 2);
  for (Learner* learner : {&ani, &budi, &citra}) matches.join(code, learner->id, "Peserta");
  matches.start(code);
  // `shown` is compared below as a handle, not by content, so equality means the very same object
  // is served.
  auto opened = matches.current_question(code, ani.id);
  service.clock().advance(seconds(1));
  matches.answer(code, ani.id, answer_of(service, opened.shown->id, true));
  matches.answer(code, budi.id, answer_of(service, opened.shown->id, false));

  for (Learner* learner : {&ani, &budi, &citra}) {
    auto seen = matches.current_question(code, learner->id);
    EXPECT_EQ(seen.shown, opened.shown) << "not built again after the answers";
    // Ani's right answer drew from the pool; Budi's wrong one earns nothing.
    EXPECT_LT(seen.remaining_points_pool, opened.remaining_points_pool);
    // Citra has not answered, while the other two have.
    EXPECT_EQ(seen.has_answered, learner != &citra);
  }

  // One jump past both the question and the intermission; a single advance_due is expected to
  // carry the match through the review into the second question.
  service.clock().advance(seconds(kLimit + kIntermissionSec));
  matches.advance_due();
  auto next = matches.current_question(code, ani.id);
  // A new question gets a newly built object.
  EXPECT_NE(next.shown, opened.shown);
  EXPECT_EQ(next.shown->order_index, 1);
  EXPECT_EQ(next.remaining_points_pool, next.shown->max_points_pool);
  EXPECT_FALSE(next.has_answered);
}

// What is built for a match in play stays while many more matches come and go, however many:
// the matches no one asks about any more are the ones let go.
TEST_F(VersusMatch, AMatchInPlayKeepsWhatWasBuiltForItWhileManyOthersComeAndGo) {
  // A one-question match polled throughout; its standings handle is kept to compare by identity.
  std::string polled = create(service, 1);
  matches.join(polled, ani.id, "Ani");
  auto standings = matches.leaderboard(polled);
  // Far more matches than are kept built at once, each asked about once, while the one in play
  // is asked about all along.
  for (int i = 0; i < 600; ++i) {
    // Each new match is created and read once and never again, so it becomes the oldest entry and
    // is the one let go.
    matches.leaderboard(create(service, 1));
    if (i % 50 == 0) {
      // The same handle every fiftieth round shows the polled match's standings were never dropped
      // and rebuilt.
      EXPECT_EQ(matches.leaderboard(polled), standings) << "after " << i;
    }
  }
  EXPECT_EQ(matches.leaderboard(polled), standings);
  // Changed, it is built afresh.
  matches.join(polled, budi.id, "Budi");
  // Budi's join changes the match, so a new list with two rows is served.
  EXPECT_EQ(matches.leaderboard(polled)->size(), 2u);
}

TEST_F(VersusMatch, OnlyTheBankIsDrawnFromNeverALearnersCollection) {
  auto& db = service.services().database;
  std::int64_t subject = bank_subject(db);
  // A collection, and, to make the point sharper, an owned topic inside the bank subject and a
  // collection card slipped into a bank topic: none of them may be drawn.
  std::int64_t collection = collections::testing::create_collection(ani, "Koleksi Ani", "latihan");
  for (int i = 0; i < 3; ++i) {
    collections::testing::add_question(
        ani, collection, collections::testing::question("Soal Ani " + std::to_string(i)));
  }
  // The collection's id names a row in topics; moving it into the bank subject gives that subject
  // a topic with an owner.
  db.execute("UPDATE topics SET subject_id = ? WHERE id = ?", {subject, collection});
  // The first topic of the subject with no owner, which counts as bank material.
  std::int64_t bank_topic = db.query_one(
                                  "SELECT id FROM topics WHERE subject_id = ? AND owner_id IS NULL "
                                  "ORDER BY position LIMIT 1",
                                  {subject})
                                ->integer(0);
  // One of Ani's cards moved into that bank topic.
  std::int64_t moved =
      db.query_one("SELECT id FROM cards WHERE topic_id = ? LIMIT 1", {collection})->integer(0);
  db.execute("UPDATE cards SET topic_id = ? WHERE id = ?", {bank_topic, moved});

  // Only live cards of seed origin in unowned, live topics count, so Ani's moved card is left out.
  std::int64_t bank_cards =
      db.query_one(
            "SELECT COUNT(*) FROM cards c JOIN topics t ON t.id = c.topic_id WHERE t.subject_id "
            "= ? AND t.owner_id IS NULL AND c.retired = 0 AND t.retired = 0 AND c.origin = 'seed'",
            {subject})
          ->integer(0);
  ASSERT_GT(bank_cards, 0);
  // Asks for as many questions as allowed, up to the bank's count, so a wrong card has every
  // chance to be drawn.
  std::int64_t drawn = std::min<std::int64_t>(bank_cards, kMaxQuestions);
  // Five matches, so that more than one draw is checked.
  for (int match = 0; match < 5; ++match) {
    std::string code = matches.create({"Kuis", subject, std::nullopt, drawn, 10}, std::nullopt);
    // Counts the drawn cards that sit in an owned topic or came from a collection; none may
    // appear.
    EXPECT_EQ(
        db.query_one(
              "SELECT COUNT(*) FROM versus_questions q JOIN versus_matches m ON m.id = q.match_id "
              "JOIN "
              "cards c ON c.id = q.card_id JOIN topics t ON t.id = c.topic_id WHERE m.code = ? AND "
              "(t.owner_id IS NOT NULL OR c.origin = 'koleksi')",
              {code})
            ->integer(0),
        0);
  }

  struct Case {
    const char* name;
    NewMatch match;
  };
  // The personal subject; drawing from it must be refused.
  std::int64_t own_subject = db.query_one("SELECT id FROM subjects WHERE personal = 1")->integer(0);
  const Case refused[] = {
      {"the personal subject", {"Kuis", own_subject, std::nullopt, 1, 10}},
      {"an owned topic in a bank subject", {"Kuis", subject, collection, 1, 10}},
      {"more questions than the topic holds", {"Kuis", subject, bank_topic, kMaxQuestions, 10}},
      {"no title", {"  ", subject, std::nullopt, 1, 10}},
      {"no questions", {"Kuis", subject, std::nullopt, 0, 10}},
      {"too many questions", {"Kuis", subject, std::nullopt, kMaxQuestions + 1, 10}},
      {"too little time", {"Kuis", subject, std::nullopt, 1, kMinTimeLimitSec - 1}},
      {"too much time", {"Kuis", subject, std::nullopt, 1, kMaxTimeLimitSec + 1}},
  };
  std::int64_t topic_cards =
      db.query_one("SELECT COUNT(*) FROM cards WHERE topic_id = ? AND retired = 0", {bank_topic})
          ->integer(0);
  for (const auto& c : refused) {
    // This case only proves anything when the topic holds no more than kMaxQuestions cards;
    // otherwise kMaxQuestions would fit.
    if (std::string(c.name) == "more questions than the topic holds" && topic_cards > kMaxQuestions)
      continue;
    // Every case is refused with the same code, and none creates a match.
    EXPECT_EQ(refusal_of([&] { matches.create(c.match, std::nullopt); }), "VALIDATION_ERROR")
        << c.name;
  }
}

// A match's question has no picture, so a card asked as a picture is never drawn: with all but
// two of a topic's cards pictured, a two-question match takes exactly those two and a third
// question cannot be found.
TEST_F(VersusMatch, CardsAskedAsAPictureAreNeverDrawn) {
  auto& db = service.services().database;
  // A bank topic with at least three live cards, so pictures can be put on all but two of them and
  // a third question is still asked for.
  std::int64_t topic = db.query_one(
                             "SELECT t.id FROM topics t JOIN cards c ON c.topic_id = t.id WHERE "
                             "t.subject_id = ? AND t.owner_id IS NULL AND c.retired = 0 GROUP BY "
                             "t.id HAVING COUNT(*) >= 3 ORDER BY t.id LIMIT 1",
                             {bank_subject(db)})
                           ->integer(0);
  // The two live cards with the lowest ids stay plain.
  auto plain = db.query(
      "SELECT id FROM cards WHERE topic_id = ? AND retired = 0 ORDER BY id LIMIT 2", {topic});
  // Every other card of the topic, retired ones included, is now asked as a picture.
  db.execute(
      "UPDATE cards SET question_image = 'spasial/soal.png' WHERE topic_id = ? AND id NOT IN "
      "(?, ?)",
      {topic, plain[0].integer(0), plain[1].integer(0)});

  // Asking for two questions must take exactly the two plain cards.
  std::string code = matches.create({"Kuis", bank_subject(db), topic, 2, 10}, std::nullopt);
  auto drawn = db.query(
      "SELECT q.card_id FROM versus_questions q JOIN versus_matches m ON m.id = q.match_id WHERE "
      "m.code = ? ORDER BY q.card_id",
      {code});
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].integer(0), plain[0].integer(0));
  EXPECT_EQ(drawn[1].integer(0), plain[1].integer(0));
  // A third plain card does not exist, so three questions are refused.
  EXPECT_EQ(refusal_of([&] {
              matches.create({"Kuis", bank_subject(db), topic, 3, 10}, std::nullopt);
            }),
            "VALIDATION_ERROR");
}

TEST(VersusRestart, AMatchResumesWithTheRightTimeLeftAfterARestart) {
  // Both services below are configured from this installation, so the second opens the storage the
  // first wrote.
  Installation installation;
  std::string code;
  std::int64_t question_id = 0;
  TimePoint stopped_at;
  std::int64_t participant = 0;
  {
    TestService before{[&](Settings& s) { installation.apply(s); }};
    Learner ani{before, "ani@example.com"};
    participant = ani.id;
    auto& db = before.services().database;
    std::int64_t subject =
        db.query_one("SELECT id FROM subjects WHERE personal = 0 ORDER BY position LIMIT 1")
            ->integer(0);
    code =
        before.services().versus.create({"Kuis", subject, std::nullopt, 2, kLimit}, std::nullopt);
    before.services().versus.join(code, ani.id, "Ani");
    before.services().versus.start(code);
    // Seven seconds into the first question.
    before.clock().advance(seconds(7));
    question_id = before.services().versus.current_question(code, ani.id).shown->id;
    stopped_at = before.clock().now();
  }
  TestService after{[&](Settings& s) { installation.apply(s); }};
  // The second clock starts where the first stopped, so the restart itself takes no time on the
  // clock.
  after.clock().set(stopped_at);
  auto& matches = after.services().versus;
  auto question = matches.current_question(code, participant);
  EXPECT_EQ(question.shown->id, question_id);
  // 20 - 7 = 13 seconds remain, the same as before the restart.
  EXPECT_EQ(question.time_remaining_sec, kLimit - 7);

  // Down through the deadline and into the intermission: the schedule the participants saw
  // holds, counted from the question's deadline, not from the restart.
  after.clock().advance(seconds(kLimit - 7 + 4));
  matches.advance_due();
  EXPECT_EQ(matches.match(code).status, "round_review");
  EXPECT_EQ(matches.round_review(code, participant).intermission_remaining_sec,
            kIntermissionSec - 4);
}

}  // namespace
}  // namespace lumra::service::versus
