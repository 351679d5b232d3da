// The view solver on a hand-made plan: the tallest stack on each line of sight, and the
// left-right order of each side, including the hidden stack people forget.
#include "tampak_bangunan/tampak_bangunan.h"

#include <gtest/gtest.h>

namespace lumra::spatial {
namespace {

// Back row 1 3 1, front row 2 1 1: the 3 hides behind a 1 when seen from the front.
BuildingModel Plan() {
  BuildingModel m;
  m.cols = 3;
  m.rows = 2;
  m.heights = {1, 3, 1, 2, 1, 1};
  return m;
}

TEST(TampakBangunan, EachSideSeesTheTallestStackInItsOwnOrder) {
  const BuildingModel m = Plan();
  EXPECT_EQ(View(m, Side::kFront), (std::vector<int>{2, 3, 1}));
  EXPECT_EQ(View(m, Side::kBack), (std::vector<int>{1, 3, 2}));
  // From the right the front row is on the viewer's left; from the left, the back row.
  EXPECT_EQ(View(m, Side::kRight), (std::vector<int>{2, 3}));
  EXPECT_EQ(View(m, Side::kLeft), (std::vector<int>{3, 2}));
}

TEST(TampakBangunan, JudgeRefusesTheNearestRowTheOppositeSideAndAMiscount) {
  BuildingModel m = Plan();
  m.side = Side::kFront;
  m.options = {{2, 1, 1}, {1, 3, 2}, {2, 3, 1}, {2, 3}, {2, 2, 1}};
  m.mistakes = {"baris_terdepan", "sisi_berlawanan", "benar", "sisi_lain", "salah_hitung"};
  EXPECT_EQ(TampakBangunan().Judge(m.ToJson()),
            (std::array<bool, 5>{false, false, true, false, false}));
  m.side = Side::kBack;
  EXPECT_EQ(TampakBangunan().Judge(m.ToJson()),
            (std::array<bool, 5>{false, true, false, false, false}));
}

}  // namespace
}  // namespace lumra::spatial
