// The ribbon solver on hand-made orders: the later ribbon is on top, whatever the picture of a
// woven mat suggests.
#include "anyaman_pita/anyaman_pita.h"

#include <gtest/gtest.h>

namespace lumra::spatial {
namespace {

TEST(AnyamanPita, TheRibbonLaidLaterLiesOnTop) {
  struct Case {
    const char* name;
    int across;
    int down;
    std::vector<int> order;
    std::vector<int> tops;  // row by row: 1 = the ribbon running down is on top
  };
  const Case cases[] = {
      {"across first, so the one down covers it", 1, 1, {0, 1}, {1}},
      {"down first, so the one across covers it", 1, 1, {1, 0}, {0}},
      // Ribbons 0,1 across; 2,3 down. Order 2, 0, 3, 1.
      {"interleaved order", 2, 2, {2, 0, 3, 1}, {0, 1, 0, 0}},
      // Parallel ribbons never cross, so swapping two laid one after the other shows nowhere.
      {"across ribbons laid in a row", 2, 2, {2, 0, 1, 3}, {0, 1, 0, 1}},
      {"the same two swapped", 2, 2, {2, 1, 0, 3}, {0, 1, 0, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(TopsFromOrder(c.across, c.down, c.order), c.tops) << c.name;
}

TEST(AnyamanPita, JudgeRefusesTheReversedOrderAndAPlainWeave) {
  RibbonModel m;
  m.across = 2;
  m.down = 2;
  m.order = {2, 0, 3, 1};
  m.options = {{1, 0, 1, 1}, {0, 1, 0, 1}, {0, 1, 1, 0}, {0, 1, 0, 0}, {0, 0, 0, 0}};
  m.mistakes = {"urutan_terbalik", "satu_persilangan", "anyaman_selang_seling", "benar",
                "satu_persilangan"};
  EXPECT_EQ(AnyamanPita().Judge(m.ToJson()),
            (std::array<bool, 5>{false, false, false, true, false}));
}

}  // namespace
}  // namespace lumra::spatial
