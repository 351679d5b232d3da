// SM-2 on the four-level self-rating (0 Lupa, 1 Sulit, 2 Oke, 3 Mudah). Ease is kept in
// thousandths so storage stays integer and results are exact.
#pragma once

#include <cstdint>

namespace lumra::service::learning {

inline constexpr int kRatingLupa = 0;
inline constexpr int kRatingSulit = 1;
inline constexpr int kRatingOke = 2;
inline constexpr int kRatingMudah = 3;

inline constexpr std::int64_t kInitialEase = 2500;
inline constexpr std::int64_t kMinimumEase = 1300;
inline constexpr std::int64_t kLapseDelaySeconds = 5 * 60;
inline constexpr std::int64_t kMaxIntervalDays = 36500;
inline constexpr std::int64_t kMasteredIntervalDays = 21;

struct CardSchedule {
  std::int64_t repetitions = 0;  // successful reviews in a row
  std::int64_t interval_days = 0;  // 0 while the card is (re)learned
  std::int64_t ease = kInitialEase;
  std::int64_t lapses = 0;
  std::int64_t due_at = 0;
};

// The schedule after one review at `now` (unix seconds). `current` is a new card's
// default schedule when the card was never reviewed.
CardSchedule schedule_review(const CardSchedule& current, int rating, std::int64_t now);

}  // namespace lumra::service::learning
