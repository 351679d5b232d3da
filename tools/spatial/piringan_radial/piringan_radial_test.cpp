// The disc solver on hand-made discs: direction, the net of two opposite turns, and the
// mirror image that no turn can give.
#include "piringan_radial/piringan_radial.h"

#include <gtest/gtest.h>

namespace lumra::spatial {
namespace {

const std::vector<int> kSix{0, 1, 2, 3, 4, 5};

TEST(PiringanRadial, TurningMovesEverySymbolTheSameWay) {
  struct Case {
    const char* name;
    std::vector<DiscTurn> turns;
    std::vector<int> after;
  };
  const Case cases[] = {
      {"one sector clockwise", {{1, true}}, {5, 0, 1, 2, 3, 4}},
      {"one sector anticlockwise", {{1, false}}, {1, 2, 3, 4, 5, 0}},
      {"a full turn changes nothing", {{6, true}}, kSix},
      {"three clockwise then one back is two clockwise",
       {{3, true}, {1, false}},
       {4, 5, 0, 1, 2, 3}},
      {"two clockwise then four back is two anticlockwise",
       {{2, true}, {4, false}},
       {2, 3, 4, 5, 0, 1}},
  };
  for (const Case& c : cases) {
    DiscModel m;
    m.symbols = kSix;
    m.turns = c.turns;
    EXPECT_EQ(TurnDisc(kSix, NetSteps(m)), c.after) << c.name;
  }
}

TEST(PiringanRadial, JudgeAcceptsOnlyTheTurnedDisc) {
  DiscModel m;
  m.symbols = kSix;
  m.turns = {{2, true}};
  const std::vector<int> right{4, 5, 0, 1, 2, 3};
  m.options = {MirrorDisc(right), TurnDisc(kSix, -2), right, TurnDisc(kSix, 1), kSix};
  m.mistakes = {"cermin", "arah_terbalik", "benar", "kurang_satu", "tidak_diputar"};
  EXPECT_EQ(MirrorDisc(kSix), (std::vector<int>{5, 4, 3, 2, 1, 0}));
  EXPECT_EQ(PiringanRadial().Judge(m.ToJson()),
            (std::array<bool, 5>{false, false, true, false, false}));
}

TEST(PiringanRadial, NoTurnMakesTheMirrorImage) {
  // Distinct symbols: the mirror image reverses their order, which turning never does.
  for (int steps = 0; steps < 8; ++steps) {
    const std::vector<int> eight{0, 1, 2, 3, 4, 5, 6, 7};
    EXPECT_NE(TurnDisc(eight, steps), MirrorDisc(eight)) << steps;
  }
}

}  // namespace
}  // namespace lumra::spatial
