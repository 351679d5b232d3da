/*
 * Builds and checks side-view puzzles. A plan of cube stacks is turned into lines of sight for one
 * side, and the tallest stack on each line gives one column of the view. Judge compares each
 * stored option with that view. Make draws plans for the requested level until the right view and
 * four distinct wrong views exist, then puts the right view in the requested slot. It saves the
 * model through ToJson, whose keys FromJson reads back for Judge.
 */
#include <algorithm>
#include <stdexcept>

#include "json_io.h"
#include "tampak_bangunan/tampak_bangunan.h"

namespace lumra::spatial {
namespace json = boost::json;

namespace {

// Inverse of SideName, tried against all four sides; any other name throws instead of defaulting
// to a side.
Side SideFrom(const std::string& name) {
  for (Side s : {Side::kFront, Side::kRight, Side::kBack, Side::kLeft}) {
    if (SideName(s) == name) return s;
  }
  throw std::runtime_error("tampak_bangunan: unknown side " + name);
}

// Steps through the enum order front, right, back, left: Turned(kFront, 1) is kRight and
// Turned(kFront, 3) is kLeft; the added 4 keeps the sum non-negative for quarters down to -4.
Side Turned(Side side, int quarter) {
  return static_cast<Side>((static_cast<int>(side) + quarter + 4) % 4);
}

}  // namespace

std::string SideName(Side side) {
  switch (side) {
    case Side::kFront:
      return "depan";
    case Side::kRight:
      return "kanan";
    case Side::kBack:
      return "belakang";
    case Side::kLeft:
      return "kiri";
  }
  // Reached only for a value outside the four enumerators.
  return "";
}

BuildingModel BuildingModel::FromJson(const json::object& model) {
  BuildingModel m;
  m.cols = GetInt(model, "cols");
  m.rows = GetInt(model, "rows");
  m.heights = ToInts(GetArray(model, "heights"));
  m.side = SideFrom(GetString(model, "side"));
  for (const json::value& option : GetArray(model, "options"))
    m.options.push_back(ToInts(option.as_array()));
  for (const json::value& name : GetArray(model, "mistakes"))
    m.mistakes.emplace_back(name.as_string());
  // The plan size is checked only after every field is read; the option count is left to Judge.
  if (static_cast<int>(m.heights.size()) != m.cols * m.rows)
    throw std::runtime_error("tampak_bangunan: bad plan");
  return m;
}

json::object BuildingModel::ToJson() const {
  json::array option_list;
  for (const auto& option : options) option_list.emplace_back(FromInts(option));
  json::array mistake_list;
  for (const std::string& name : mistakes) mistake_list.emplace_back(json::string(name));
  return {{"cols", cols},
          {"rows", rows},
          {"heights", FromInts(heights)},
          {"side", SideName(side)},
          {"options", std::move(option_list)},
          {"mistakes", std::move(mistake_list)}};
}

std::vector<SightLine> SightLines(const BuildingModel& m, Side side) {
  std::vector<SightLine> lines;
  // Facing the building, the viewer's left hand is: west from the front, north from the
  // right, east from the back, south from the left.
  switch (side) {
    case Side::kFront:
      for (int c = 0; c < m.cols; ++c) {
        SightLine line;
        // Row rows-1 is the front edge, so it comes first as the square nearest the viewer.
        for (int r = m.rows - 1; r >= 0; --r) line.push_back({c, r});
        lines.push_back(line);
      }
      break;
    case Side::kBack:
      // Column cols-1 is on the back viewer's left, so columns run high to low and rows start at
      // the back row 0.
      for (int c = m.cols - 1; c >= 0; --c) {
        SightLine line;
        for (int r = 0; r < m.rows; ++r) line.push_back({c, r});
        lines.push_back(line);
      }
      break;
    case Side::kRight:
      // For the 3x2 plan with back row 1 3 1 and front row 2 1 1, this gives the line
      // (2,1),(1,1),(0,1) and then the line (2,0),(1,0),(0,0).
      for (int r = m.rows - 1; r >= 0; --r) {
        SightLine line;
        for (int c = m.cols - 1; c >= 0; --c) line.push_back({c, r});
        lines.push_back(line);
      }
      break;
    case Side::kLeft:
      for (int r = 0; r < m.rows; ++r) {
        SightLine line;
        for (int c = 0; c < m.cols; ++c) line.push_back({c, r});
        lines.push_back(line);
      }
      break;
  }
  return lines;
}

// A line of empty squares gives 0, since tallest starts there. From the front, the 3x2 plan above
// has lines holding 2 and 1, then 1 and 3, then 1 and 1, so its view is 2 3 1.
std::vector<int> View(const BuildingModel& m, Side side) {
  std::vector<int> view;
  for (const SightLine& line : SightLines(m, side)) {
    int tallest = 0;
    for (const auto& [c, r] : line) tallest = std::max(tallest, m.At(c, r));
    view.push_back(tallest);
  }
  return view;
}

// An option passes only on an exact match, length included, so a neighbouring side's view of a
// non-square plan never passes. The mistakes list is not read, and any count of options other than
// five throws.
std::array<bool, 5> TampakBangunan::Judge(const json::object& model) const {
  const BuildingModel m = BuildingModel::FromJson(model);
  if (m.options.size() != 5) throw std::runtime_error("tampak_bangunan: bad model");
  const std::vector<int> view = View(m, m.side);
  std::array<bool, 5> verdict{};
  for (int i = 0; i < 5; ++i) verdict[i] = m.options[i] == view;
  return verdict;
}

Draft TampakBangunan::Make(const Request& request, Random& random) const {
  // Larger plans, more hidden stacks and less familiar sides as the level rises.
  struct Level {
    int cols, rows, max_height;
    std::vector<Side> sides;
  };
  static const Level kLevels[] = {
      {3, 2, 3, {Side::kFront}},
      {3, 3, 3, {Side::kFront, Side::kBack}},
      {4, 3, 3, {Side::kRight, Side::kLeft}},
      {4, 4, 4, {Side::kLeft, Side::kRight, Side::kBack}},
  };
  // Levels below 2 use the first entry and levels above 5 the last. Level 3 gives a 3x3 plan seen
  // from front or back, and level 4 gives a 4x3 plan seen from a side.
  const Level& level = kLevels[std::clamp(request.tingkat, 2, 5) - 2];
  BuildingModel m;
  m.cols = level.cols;
  m.rows = level.rows;
  m.side = random.Pick(level.sides);
  // Empty squares are only drawn from level 3 up.
  const int empty_chance = request.tingkat >= 3 ? 2 : 0;  // in 10
  std::vector<int> right;
  std::vector<std::pair<std::string, std::vector<int>>> chosen;
  // Plans are drawn until the puzzle is fair: every column of the view stands, the view is
  // not the same from the opposite side, from level 3 a stack hides behind a lower one (so
  // reading the nearest row fails), and four different wrong views exist.
  for (int attempt = 0;; ++attempt) {
    // Stops after 1000 draws rather than looping forever when a level's rules cannot be met.
    if (attempt == 1000) throw std::runtime_error("tampak_bangunan: no fair plan");
    m.heights.clear();
    for (int i = 0; i < m.cols * m.rows; ++i) {
      m.heights.push_back(random.Chance(empty_chance, 10) ? 0
                                                          : random.Between(1, level.max_height));
    }
    right = View(m, m.side);
    std::vector<int> nearest;
    for (const SightLine& line : SightLines(m, m.side))
      nearest.push_back(m.At(line[0].first, line[0].second));
    // The opposite side crosses the same lines in reverse order, so its view is this reversal; a
    // symmetric view such as 1 3 1 could not tell the two sides apart and is refused.
    const std::vector<int> reversed(right.rbegin(), right.rend());
    const bool all_standing = std::all_of(right.begin(), right.end(), [](int h) { return h > 0; });
    // At level 2 the nearest row may equal the right view; it is then dropped below as a duplicate
    // instead of forcing a redraw.
    if (!all_standing || reversed == right || (request.tingkat >= 3 && nearest == right)) continue;

    // The opposite side and the nearest row come first, so they are kept whenever they differ from
    // the right view; the shuffled rest fills the remaining places.
    std::vector<std::pair<std::string, std::vector<int>>> candidates{{"sisi_berlawanan", reversed},
                                                                     {"baris_terdepan", nearest}};
    std::vector<std::pair<std::string, std::vector<int>>> more{
        {"sisi_lain", View(m, Turned(m.side, 1))}, {"sisi_lain", View(m, Turned(m.side, 3))}};
    // Each column is tried one higher and one lower, kept only within 1..max_height: for view 2 3
    // 1 with max 3 this adds 3 3 1, 1 3 1, 2 2 1 and 2 3 2.
    for (size_t c = 0; c < right.size(); ++c) {
      for (int delta : {1, -1}) {
        std::vector<int> off = right;
        off[c] += delta;
        if (off[c] >= 1 && off[c] <= level.max_height) more.push_back({"salah_hitung", off});
      }
    }
    random.Shuffle(more);
    candidates.insert(candidates.end(), more.begin(), more.end());
    chosen.clear();
    for (const auto& candidate : candidates) {
      // Skips any picture equal to the right view or to one already kept and keeps at most four,
      // so exactly one option can pass Judge.
      const bool seen = candidate.second == right ||
                        std::any_of(chosen.begin(), chosen.end(),
                                    [&](const auto& c) { return c.second == candidate.second; });
      if (!seen && chosen.size() < 4) chosen.push_back(candidate);
    }
    // With fewer than four distinct wrong views, the loop draws a fresh plan.
    if (chosen.size() == 4) break;
  }
  Draft draft;
  random.Shuffle(chosen);
  // With answer_slot in 0 to 4, the right view fills that slot and the four shuffled wrong views
  // fill the rest in turn. Each option's mistake code sits at the same index for the explanation.
  for (int slot = 0, next = 0; slot < 5; ++slot) {
    if (slot == request.answer_slot) {
      m.options.push_back(right);
      m.mistakes.push_back("benar");
    } else {
      m.options.push_back(chosen[next].second);
      m.mistakes.push_back(chosen[next++].first);
    }
  }
  draft.pertanyaan = BuildingQuestion(request.nomor, m);
  draft.pembahasan = BuildingExplanation(m, request.answer_slot);
  draft.altPembahasan = "Pembahasan tampak bangunan: denah dengan garis pandang dari sisi " +
                        SideName(m.side) +
                        ", tumpukan tertinggi tiap garis ditandai, dan tampak yang dihasilkan";
  // The side name followed by every height as a digit, in plan order: the 3x2 plan above seen from
  // the front gives depan:131211.
  draft.signature = SideName(m.side) + ":";
  for (int h : m.heights) draft.signature += std::to_string(h);
  draft.model = m.ToJson();
  return draft;
}

}  // namespace lumra::spatial
