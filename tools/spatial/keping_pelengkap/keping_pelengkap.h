#pragma once
// Set 6: a square board misses a piece; which of five pieces fills the gap exactly? Pieces may
// be turned but not flipped over. The wrong pieces: the right one mirrored (it cannot be
// turned into place), the right one with one square moved, one square too many or too few.
#include <string>
#include <vector>

#include "family.h"
#include "grid_cells.h"

namespace lumra::spatial {

// As stored: the board's side, the gap's squares on the board, each option's squares as its
// panel shows them, and what each option stands for (texts only; the solver ignores it).
struct PieceModel {
  int n = 0;
  Cells hole;
  std::vector<Cells> options;
  std::vector<std::string> mistakes;

  static PieceModel FromJson(const boost::json::object& model);
  boost::json::object ToJson() const;
};

// Whether `piece` fills `hole` exactly after some quarter turns (no flipping).
bool Fills(const Cells& piece, const Cells& hole);

class KepingPelengkap : public Family {
 public:
  SetTexts Texts() const override;
  Draft Make(const Request& request, Random& random) const override;
  std::array<bool, 5> Judge(const boost::json::object& model) const override;
  void DrawQuestion(Canvas& canvas, const boost::json::object& model) const override;
  void DrawExplanation(Canvas& canvas, const boost::json::object& model) const override;
};

std::string PieceQuestion(int nomor);
std::string PieceExplanation(const PieceModel& model, int answer_slot);
std::string PieceSlipShort(const std::string& mistake);

}  // namespace lumra::spatial
