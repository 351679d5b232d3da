// The stacking solver on hand-made sheets: marks unite and never cancel; a turned sheet is
// turned within its frame before it is laid.
#include "lapisan_transparan/lapisan_transparan.h"

#include <gtest/gtest.h>

namespace lumra::spatial {
namespace {

TEST(LapisanTransparan, StackUnitesTheTurnedSheets) {
  struct Case {
    const char* name;
    std::vector<Sheet> sheets;
    Cells stack;
  };
  const Case cases[] = {
      {"one sheet is itself", {{{{1, 2}}, 0}}, {{1, 2}}},
      {"overlapping marks stay dark", {{{{0, 0}, {1, 1}}, 0}, {{{0, 0}}, 0}}, {{0, 0}, {1, 1}}},
      {"a quarter turn clockwise sends the top-left corner to the top-right",
       {{{{0, 0}}, 1}},
       {{3, 0}}},
      {"a quarter turn back sends it to the bottom-left", {{{{0, 0}}, 3}}, {{0, 3}}},
      {"half a turn sends it to the opposite corner", {{{{0, 0}}, 2}}, {{3, 3}}},
      {"a turned sheet over a plain one", {{{{0, 1}}, 1}, {{{2, 0}, {3, 3}}, 0}}, {{2, 0}, {3, 3}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Stack(4, c.sheets), Sorted(c.stack)) << c.name;
}

TEST(LapisanTransparan, JudgeRefusesTheCancellingAndForgottenTurnSlips) {
  SheetModel m;
  m.n = 4;
  m.sheets = {{{{0, 0}, {1, 0}}, 1}, {{{3, 0}, {2, 2}}, 0}};
  // Sheet 1 turned: (0,0) → (3,0), (1,0) → (3,1). The stack: (3,0), (3,1), (2,2).
  const Cells right{{3, 0}, {3, 1}, {2, 2}};
  const Cells cancelled{{3, 1}, {2, 2}};                 // (3,0) is on both sheets
  const Cells unturned{{0, 0}, {1, 0}, {3, 0}, {2, 2}};  // sheet 1 laid as drawn
  const Cells other_way{{0, 3}, {0, 2}, {3, 0}, {2, 2}};
  const Cells missing_sheet{{3, 0}, {2, 2}};
  m.options = {cancelled, unturned, right, other_way, missing_sheet};
  m.mistakes = {"tumpang_hilang", "tidak_diputar", "benar", "arah_putar_terbalik",
                "lembar_terlewat"};
  EXPECT_EQ(LapisanTransparan().Judge(m.ToJson()),
            (std::array<bool, 5>{false, false, true, false, false}));
}

}  // namespace
}  // namespace lumra::spatial
