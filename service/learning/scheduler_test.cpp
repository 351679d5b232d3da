// SM-2 intervals and ease for sequences of self-ratings, each review made when the card
// falls due.
#include "service/learning/scheduler.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace lumra::service::learning {
namespace {

// A fixed review time; every assertion compares times relative to it, so it serves only as a
// starting point.
constexpr std::int64_t kStart = 1'800'000'000;

struct Sequence {
  const char* name;
  std::vector<int> ratings;
  std::vector<std::int64_t> intervals;  // days after each review
  std::int64_t final_ease;
};

// Each row gives the interval after every review and the ease at the end. For "mudah throughout"
// the ease runs 2600, 2700, 2800, 2900; the third interval is (6 × 2700 + 500) / 1000 = 16 and the
// fourth is (16 × 2800 + 500) / 1000 = 45, each using the ease from before that review.
TEST(Scheduler, IntervalsForRatingSequences) {
  const Sequence sequences[] = {
      {"oke throughout", {2, 2, 2, 2}, {1, 6, 15, 38}, 2500},
      {"mudah throughout", {3, 3, 3, 3}, {1, 6, 16, 45}, 2900},
      {"sulit throughout", {1, 1, 1, 1}, {1, 6, 13, 27}, 1940},
      {"lapse restarts", {2, 2, 0, 2, 2}, {1, 6, 0, 1, 6}, 2300},
      {"lapse at once", {0, 0, 3}, {0, 0, 1}, 2200},
      {"ease never below floor", {1, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 6, 13, 27, 52, 94, 156, 237, 327}, 1300},
  };
  for (const auto& sequence : sequences) {
    CardSchedule card;
    std::int64_t now = kStart;
    for (std::size_t i = 0; i < sequence.ratings.size(); ++i) {
      card = schedule_review(card, sequence.ratings[i], now);
      EXPECT_EQ(card.interval_days, sequence.intervals[i]) << sequence.name << ", review " << i + 1;
      // The next review happens exactly when the card falls due; after a lapse, that is only the
      // lapse delay later.
      now = card.due_at;
    }
    EXPECT_EQ(card.ease, sequence.final_ease) << sequence.name;
  }
}

TEST(Scheduler, LapseComesBackWithinMinutes) {
  CardSchedule card = schedule_review({}, kRatingOke, kStart);
  card = schedule_review(card, kRatingOke, card.due_at);
  // An hour late, to show that the lapse delay counts from the review time, not from the old due
  // date.
  std::int64_t now = card.due_at + 3600;
  CardSchedule lapsed = schedule_review(card, kRatingLupa, now);
  EXPECT_GE(lapsed.due_at - now, 60);
  EXPECT_LE(lapsed.due_at - now, 10 * 60);
  EXPECT_EQ(lapsed.repetitions, 0);
  EXPECT_EQ(lapsed.lapses, 1);
  EXPECT_EQ(lapsed.ease, kInitialEase - 200);
}

TEST(Scheduler, DueDateIsIntervalAfterTheReview) {
  CardSchedule card = schedule_review({}, kRatingMudah, kStart);
  EXPECT_EQ(card.due_at, kStart + 86400);
  // Reviewed 100 seconds in, long before the card was due; the 6-day interval still counts from
  // that moment.
  EXPECT_EQ(schedule_review(card, kRatingMudah, kStart + 100).due_at, kStart + 100 + 6 * 86400);
}

TEST(Scheduler, RatingsOutsideTheScaleAreClamped) {
  EXPECT_EQ(schedule_review({}, 7, kStart).ease, schedule_review({}, kRatingMudah, kStart).ease);
  EXPECT_EQ(schedule_review({}, -1, kStart).lapses, 1);
}

}  // namespace
}  // namespace lumra::service::learning
