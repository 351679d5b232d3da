#include "service/learning/scheduler.hpp"

#include <algorithm>

namespace lumra::service::learning {

namespace {
// The SM-2 quality (0..5) each rating stands for: Lupa is a failed recall, Sulit the
// lowest passing grade, Mudah a perfect one.
constexpr int kQuality[] = {1, 3, 4, 5};
constexpr std::int64_t kLapseEasePenalty = 200;
}  // namespace

CardSchedule schedule_review(const CardSchedule& current, int rating, std::int64_t now) {
  rating = std::clamp(rating, kRatingLupa, kRatingMudah);
  CardSchedule next = current;
  if (rating == kRatingLupa) {
    next.repetitions = 0;
    next.interval_days = 0;
    next.lapses += 1;
    next.ease = std::max(kMinimumEase, current.ease - kLapseEasePenalty);
    next.due_at = now + kLapseDelaySeconds;
    return next;
  }
  next.repetitions = current.repetitions + 1;
  if (next.repetitions == 1) {
    next.interval_days = 1;
  } else if (next.repetitions == 2) {
    next.interval_days = 6;
  } else {
    // The interval grows by the ease the card had before this review.
    next.interval_days = std::max<std::int64_t>(current.interval_days + 1,
                                                (current.interval_days * current.ease + 500) / 1000);
  }
  next.interval_days = std::min(next.interval_days, kMaxIntervalDays);
  int q = kQuality[rating];
  // EF' = EF + (0.1 - (5 - q) * (0.08 + (5 - q) * 0.02)), in thousandths.
  std::int64_t change = 100 - (5 - q) * (80 + (5 - q) * 20);
  next.ease = std::max(kMinimumEase, current.ease + change);
  next.due_at = now + next.interval_days * 86400;
  return next;
}

}  // namespace lumra::service::learning
