// Learner days in real zoneinfo: where Jakarta's midnight falls, and that historic offsets
// come from the file rather than a fixed guess.
#include "service/learning/time_zone.hpp"

#include <gtest/gtest.h>

namespace lumra::service::learning {
namespace {

constexpr std::int64_t k2026_12_14 = 20801;  // days since 1970-01-01
// Local midnight falls seven hours before UTC midnight of the same day number.
constexpr std::int64_t kMidnightJakarta = k2026_12_14 * 86400 - 7 * 3600;  // 2026-12-13T17:00:00Z

TEST(TimeZone, JakartaDayTurnsAtSeventeenUtc) {
  auto zone = TimeZone::load("Asia/Jakarta");
  EXPECT_EQ(zone.offset_at(kMidnightJakarta), 7 * 3600);
  // One second before local midnight still belongs to the previous day.
  EXPECT_EQ(zone.local_day(kMidnightJakarta - 1), k2026_12_14 - 1);
  EXPECT_EQ(zone.local_day(kMidnightJakarta), k2026_12_14);
  EXPECT_EQ(zone.next_midnight(kMidnightJakarta - 1), kMidnightJakarta);
  // Exactly at midnight, the next midnight is a full day later, not the same instant.
  EXPECT_EQ(zone.next_midnight(kMidnightJakarta), kMidnightJakarta + 86400);
  EXPECT_EQ(iso_date(zone.local_day(kMidnightJakarta)), "2026-12-14");
}

TEST(TimeZone, OffsetsFollowTheFileHistory) {
  auto jakarta = TimeZone::load("Asia/Jakarta");
  EXPECT_EQ(jakarta.offset_at(-315619200), 7 * 3600 + 1800);  // 1960: Jakarta kept +07:30
  EXPECT_EQ(TimeZone::load("Asia/Jayapura").offset_at(kMidnightJakarta), 9 * 3600);
  // In UTC that instant is 17:00 of the day before.
  EXPECT_EQ(TimeZone::load("UTC").local_day(kMidnightJakarta), k2026_12_14 - 1);
  // A missing file is reported as std::runtime_error.
  EXPECT_THROW(TimeZone::load("Asia/Nowhere"), std::runtime_error);
}

TEST(TimeZone, DatesBeforeTheEpochAndLeapDays) {
  EXPECT_EQ(iso_date(0), "1970-01-01");
  EXPECT_EQ(iso_date(-1), "1969-12-31");
  EXPECT_EQ(iso_date(20513), "2026-03-01");
  EXPECT_EQ(iso_date(19782), "2024-02-29");
  auto fixed = TimeZone::fixed(-3600);
  // 1800 - 3600 gives -1800 local seconds, which floor division puts on day -1, not 0.
  EXPECT_EQ(fixed.local_day(1800), -1);
}

}  // namespace
}  // namespace lumra::service::learning
