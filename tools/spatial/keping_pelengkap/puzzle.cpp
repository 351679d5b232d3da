/*
 * Stores, judges and generates piece puzzles. Judge marks each option that fills the gap under
 * some quarter turn. Make grows a random gap, then derives wrong pieces by mirroring it or by
 * moving, removing or adding one square. It keeps four pieces that differ from the gap and from
 * each other, and deals them into five slots with a turned copy of the gap.
 */
#include <algorithm>
#include <stdexcept>

#include "json_io.h"
#include "keping_pelengkap/keping_pelengkap.h"

namespace lumra::spatial {
namespace json = boost::json;

namespace {

// These are edge-sharing steps only, so diagonal squares never count as neighbours.
constexpr GridCell kSteps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

// Squares next to the shape (sharing an edge) that are not part of it, within `bound` when
// bound > 0.
Cells Neighbours(const Cells& shape, int bound) {
  // For example, a single square at (0, 0) with bound 4 yields just (1, 0) and (0, 1). With bound
  // 0, (-1, 0) and (0, -1) are kept as well.
  Cells out;
  for (const GridCell& c : shape) {
    for (const GridCell& d : kSteps) {
      const GridCell next{c.x + d.x, c.y + d.y};
      const bool inside =
          bound <= 0 || (next.x >= 0 && next.y >= 0 && next.x < bound && next.y < bound);
      if (inside && !Contains(shape, next) && !Contains(out, next)) out.push_back(next);
    }
  }
  return Sorted(out);
}

Cells Without(const Cells& shape, size_t index) {
  Cells out = shape;
  out.erase(out.begin() + static_cast<long>(index));
  return out;
}

Cells With(Cells shape, GridCell cell) {
  shape.push_back(cell);
  return Sorted(shape);
}

}  // namespace

PieceModel PieceModel::FromJson(const json::object& model) {
  PieceModel m;
  m.n = GetInt(model, "n");
  m.hole = CellsFromJson(GetArray(model, "hole"));
  for (const json::value& option : GetArray(model, "options"))
    m.options.push_back(CellsFromJson(option.as_array()));
  for (const json::value& name : GetArray(model, "mistakes"))
    m.mistakes.emplace_back(name.as_string());
  return m;
}

json::object PieceModel::ToJson() const {
  json::array option_list;
  for (const Cells& option : options) option_list.emplace_back(CellsToJson(option));
  json::array mistake_list;
  for (const std::string& name : mistakes) mistake_list.emplace_back(json::string(name));
  return {{"n", n},
          {"hole", CellsToJson(hole)},
          {"options", std::move(option_list)},
          {"mistakes", std::move(mistake_list)}};
}

bool Fills(const Cells& piece, const Cells& hole) { return SameShapeTurned(piece, hole); }

std::array<bool, 5> KepingPelengkap::Judge(const json::object& model) const {
  const PieceModel m = PieceModel::FromJson(model);
  // Only the option count and a non-empty gap are checked; mistakes do not affect the verdict.
  if (m.options.size() != 5 || m.hole.empty())
    throw std::runtime_error("keping_pelengkap: bad model");
  std::array<bool, 5> verdict{};
  for (int i = 0; i < 5; ++i) verdict[i] = Fills(m.options[i], m.hole);
  return verdict;
}

Draft KepingPelengkap::Make(const Request& request, Random& random) const {
  // Level 2: a small piece shown the way it sits in the gap. Level 3: turned a quarter.
  // Levels 4–5: larger pieces, any turn, and only same-size wrong pieces, so counting squares
  // no longer helps.
  const int level = std::clamp(request.tingkat, 2, 5);
  const int n = level <= 3 ? 4 : 5;
  // The gap size is random.Between(3, 4) at level 2, then 4, 5 and 6 squares at levels 3 to 5. The
  // board is 4 wide up to level 3 and 5 wide beyond that.
  const int size = level == 2 ? random.Between(3, 4) : level == 3 ? 4 : level == 4 ? 5 : 6;
  PieceModel m;
  m.n = n;
  // Each attempt grows a connected gap from a random square, adding one in-bounds neighbour at a
  // time. The gap is kept only if it touches the board edge and, above level 2, is chiral. After
  // 1000 rejected attempts Make throws.
  for (int attempt = 0;; ++attempt) {
    if (attempt == 1000) throw std::runtime_error("keping_pelengkap: no gap found");
    Cells hole{{random.Below(n), random.Below(n)}};
    while (static_cast<int>(hole.size()) < size)
      hole = With(hole, random.Pick(Neighbours(hole, n)));
    const bool on_edge = std::any_of(hole.begin(), hole.end(), [n](const GridCell& c) {
      return c.x == 0 || c.y == 0 || c.x == n - 1 || c.y == n - 1;
    });
    // The mirror slip needs a piece that its mirror image does not fit.
    const bool chiral = !SameShapeTurned(Mirrored(hole), hole);
    if (on_edge && (chiral || level == 2)) {
      m.hole = hole;
      break;
    }
  }

  std::vector<std::pair<std::string, Cells>> candidates;
  // The mirror goes first, ahead of the shuffled rest. For a chiral gap it is therefore always
  // among the four chosen pieces, which is why every level from 3 has a "cermin" option.
  if (!SameShapeTurned(Mirrored(m.hole), m.hole))
    candidates.push_back({"cermin", Mirrored(m.hole)});
  std::vector<std::pair<std::string, Cells>> more;
  for (size_t i = 0; i < m.hole.size(); ++i) {
    const Cells rest = Without(m.hole, i);
    if (!Connected(rest)) continue;
    if (level <= 3) more.push_back({"kurang_petak", rest});
    for (const GridCell& cell : Neighbours(rest, 0)) {
      // Putting the removed square back would rebuild the gap, so that cell is skipped.
      if (cell != m.hole[i]) more.push_back({"petak_bergeser", With(rest, cell)});
    }
  }
  // Pieces with an extra or a missing square appear only up to level 3. From level 4 every wrong
  // piece matches the gap's size.
  if (level <= 3) {
    for (const GridCell& cell : Neighbours(m.hole, 0))
      more.push_back({"lebih_petak", With(m.hole, cell)});
  }
  random.Shuffle(more);
  candidates.insert(candidates.end(), more.begin(), more.end());
  std::vector<std::pair<std::string, Cells>> chosen;
  for (const auto& [name, shape] : candidates) {
    // A derived shape that still fits the gap after turning, or that repeats an already chosen
    // shape, is dropped.
    const bool taken = Fills(shape, m.hole) ||
                       std::any_of(chosen.begin(), chosen.end(),
                                   [&](const auto& c) { return SameShapeTurned(c.second, shape); });
    if (!taken && chosen.size() < 4) chosen.push_back({name, shape});
  }
  if (chosen.size() < 4) throw std::runtime_error("keping_pelengkap: too few wrong pieces");
  random.Shuffle(chosen);
  for (int slot = 0, next = 0; slot < 5; ++slot) {
    if (slot == request.answer_slot) {
      // The right piece is unturned at level 2 and given a quarter turn either way at level 3.
      // Above level 3 it gets random.Between(1, 3) quarter turns.
      const int turn = level == 2   ? 0
                       : level == 3 ? (random.Chance(1, 2) ? 1 : 3)
                                    : random.Between(1, 3);
      m.options.push_back(Turned(m.hole, turn));
      m.mistakes.push_back("benar");
    } else {
      m.options.push_back(Turned(chosen[next].second, level == 2 ? 0 : random.Below(4)));
      m.mistakes.push_back(chosen[next++].first);
    }
  }

  Draft draft;
  draft.pertanyaan = PieceQuestion(request.nomor);
  draft.pembahasan = PieceExplanation(m, request.answer_slot);
  draft.altPembahasan =
      "Pembahasan keping pelengkap: keping yang benar diputar lalu dipasang tepat pada bagian "
      "papan yang kosong";
  // The signature lists n, then each gap square as its x and y digits. For example, n 4 with
  // squares (3, 0) and (3, 1) gives "4:30,31,".
  draft.signature = std::to_string(n) + ":";
  for (const GridCell& c : m.hole)
    draft.signature += std::to_string(c.x) + std::to_string(c.y) + ",";
  draft.model = m.ToJson();
  return draft;
}

}  // namespace lumra::spatial
