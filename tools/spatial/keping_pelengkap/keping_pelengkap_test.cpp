// The piece solver on hand-made shapes, including the ones people get wrong: a mirrored piece
// looks right but needs flipping; a symmetric piece's mirror is itself and does fit.
#include "keping_pelengkap/keping_pelengkap.h"

#include <gtest/gtest.h>

namespace lumra::spatial {
namespace {

// The L of four squares: three down and a foot to the right.
const Cells kL{{0, 0}, {0, 1}, {0, 2}, {1, 2}};
// A T of four squares; its mirror image is itself, so Mirrored(kT) still fits.
const Cells kT{{0, 0}, {1, 0}, {2, 0}, {1, 1}};

TEST(KepingPelengkap, FillsWhenSomeQuarterTurnMatches) {
  struct Case {
    const char* name;
    Cells piece;
    Cells hole;
    bool fills;
  };
  const Case cases[] = {
      {"the same shape elsewhere on the board", kL, {{2, 1}, {2, 2}, {2, 3}, {3, 3}}, true},
      {"turned a quarter clockwise", Turned(kL, 1), kL, true},
      {"turned half round", Turned(kL, 2), kL, true},
      {"turned a quarter back", Turned(kL, 3), kL, true},
      {"the mirror image of an L needs flipping", Mirrored(kL), kL, false},
      {"the mirror image, turned, still needs flipping", Turned(Mirrored(kL), 1), kL, false},
      {"a T is its own mirror image", Mirrored(kT), kT, true},
      {"one square too many", {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}}, kL, false},
      {"one square too few", {{0, 0}, {0, 1}, {0, 2}}, kL, false},
      {"one square moved", {{0, 0}, {0, 1}, {0, 2}, {1, 1}}, kL, false},
  };
  // Each case prints its name on failure, so the failing row can be found.
  for (const Case& c : cases) EXPECT_EQ(Fills(c.piece, c.hole), c.fills) << c.name;
}

TEST(KepingPelengkap, JudgeMarksOnlyThePieceThatFits) {
  PieceModel m;
  m.n = 4;
  m.hole = {{3, 0}, {3, 1}, {3, 2}, {2, 2}};  // a J on the right edge
  // Only slot 1 fits. Slot 0 is the mirror of the chiral J, slot 2 is a T of the same size, slot 3
  // is one square short and slot 4 is a four-square zigzag.
  m.options = {Mirrored(m.hole),
               Turned(m.hole, 1),
               kT,
               {{0, 0}, {0, 1}, {0, 2}},
               {{0, 0}, {1, 0}, {1, 1}, {2, 1}}};
  // Judge ignores mistakes; they are set only so the model converts through ToJson.
  m.mistakes = {"cermin", "benar", "petak_bergeser", "kurang_petak", "petak_bergeser"};
  const auto verdict = KepingPelengkap().Judge(m.ToJson());
  EXPECT_EQ(verdict, (std::array<bool, 5>{false, true, false, false, false}));
}

TEST(KepingPelengkap, EveryMadePuzzleHasOneFittingPieceAndAMirrorFromLevelThree) {
  const KepingPelengkap family;
  for (int tingkat = 2; tingkat <= 5; ++tingkat) {
    for (int slot = 0; slot < 5; ++slot) {
      // The seed tingkat * 10 + slot gives each pair its own repeatable stream, so tingkat 3 with
      // slot 2 uses 32.
      Random random = Random::For("keping_pelengkap_test", tingkat * 10 + slot);
      const Draft draft = family.Make({1, tingkat, slot}, random);
      const auto verdict = family.Judge(draft.model);
      // Only the requested slot may fit, so any other fitting piece fails here.
      for (int i = 0; i < 5; ++i) EXPECT_EQ(verdict[i], i == slot) << tingkat << " " << slot;
      const PieceModel m = PieceModel::FromJson(draft.model);
      if (tingkat >= 3) {
        EXPECT_NE(std::find(m.mistakes.begin(), m.mistakes.end(), "cermin"), m.mistakes.end())
            << tingkat;
      }
      // From tingkat 4, a different square count must never give a piece away.
      if (tingkat >= 4) {
        for (const Cells& option : m.options)
          EXPECT_EQ(option.size(), m.hole.size()) << "counting must not suffice";
      }
    }
  }
}

}  // namespace
}  // namespace lumra::spatial
