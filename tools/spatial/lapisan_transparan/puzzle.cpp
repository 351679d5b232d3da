/*
 * Builds, stores and checks the transparent-sheet puzzle. Stack turns each sheet within the n×n
 * frame and unites the marks, and Judge reads a model back through SheetModel::FromJson and marks
 * each option that equals that stack. Make draws random sheets until the stack passes its
 * conditions. It then derives each wrong picture by running Stack again on altered sheets, or by
 * changing the stack itself, and puts the answer at the requested slot. In the model, options and
 * mistakes are parallel lists with one entry per slot, and ToJson and FromJson use the same keys.
 */
#include <algorithm>
#include <stdexcept>

#include "json_io.h"
#include "lapisan_transparan/lapisan_transparan.h"

namespace lumra::spatial {
namespace json = boost::json;

namespace {

// Mirrors cells left to right within the frame: column x goes to n-1-x and the row is kept, so
// with n = 4, (0,2) becomes (3,2).
Cells FlippedInFrame(const Cells& cells, int n) {
  Cells out;
  for (const GridCell& c : cells) out.push_back({n - 1 - c.x, c.y});
  return Sorted(out);
}

// Squares dark on an odd number of sheets: what "overlaps cancel" would give.
Cells OddCover(int n, const std::vector<Sheet>& sheets) {
  Cells out;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      int count = 0;
      // Each sheet is turned before its marks are counted, so the cancel slip uses the same turned
      // sheets as the real stack.
      for (const Sheet& s : sheets)
        count += Contains(TurnedInFrame(s.marks, n, s.turn), {x, y}) ? 1 : 0;
      // A square on two sheets drops out and one on three stays in, so this result differs from
      // the stack only where some square is on exactly two sheets.
      if (count % 2 == 1) out.push_back({x, y});
    }
  }
  return Sorted(out);
}

}  // namespace

// Reads the keys ToJson writes. Each sheet must be an object with marks and turn, and each option
// an array of cells; no counts are checked here.
SheetModel SheetModel::FromJson(const json::object& model) {
  SheetModel m;
  m.n = GetInt(model, "n");
  for (const json::value& sheet : GetArray(model, "sheets")) {
    m.sheets.push_back(
        {CellsFromJson(GetArray(sheet.as_object(), "marks")), GetInt(sheet.as_object(), "turn")});
  }
  for (const json::value& option : GetArray(model, "options"))
    m.options.push_back(CellsFromJson(option.as_array()));
  for (const json::value& name : GetArray(model, "mistakes"))
    m.mistakes.emplace_back(name.as_string());
  return m;
}

json::object SheetModel::ToJson() const {
  json::array sheet_list;
  for (const Sheet& s : sheets)
    sheet_list.emplace_back(json::object{{"marks", CellsToJson(s.marks)}, {"turn", s.turn}});
  json::array option_list;
  for (const Cells& option : options) option_list.emplace_back(CellsToJson(option));
  json::array mistake_list;
  // Mistakes are written in option order, so mistakes[i] names options[i].
  for (const std::string& name : mistakes) mistake_list.emplace_back(json::string(name));
  return {{"n", n},
          {"sheets", std::move(sheet_list)},
          {"options", std::move(option_list)},
          {"mistakes", std::move(mistake_list)}};
}

// Sheets that overlap leave duplicates in all; the test's overlapping case shows that Sorted keeps
// one entry per square. Because this is a union, sheet order cannot change the result.
Cells Stack(int n, const std::vector<Sheet>& sheets) {
  Cells all;
  for (const Sheet& s : sheets) {
    for (const GridCell& c : TurnedInFrame(s.marks, n, s.turn)) all.push_back(c);
  }
  return Sorted(all);
}

std::array<bool, 5> LapisanTransparan::Judge(const json::object& model) const {
  const SheetModel m = SheetModel::FromJson(model);
  // Exactly five options and at least one sheet are required, and anything else throws. n is used
  // as stored.
  if (m.options.size() != 5 || m.sheets.empty())
    throw std::runtime_error("lapisan_transparan: bad model");
  const Cells stack = Stack(m.n, m.sheets);
  std::array<bool, 5> verdict{};
  // Each option is sorted before the comparison, so its stored cell order does not matter. Every
  // option that matches gets true.
  for (int i = 0; i < 5; ++i) verdict[i] = Sorted(m.options[i]) == stack;
  return verdict;
}

Draft LapisanTransparan::Make(const Request& request, Random& random) const {
  // Level 3: three sheets laid as they are. Level 4: one of them is turned first.
  SheetModel m;
  m.n = 4;
  // Levels 4 and up turn one of the three sheets. Below that, turned_sheet is -1, so no sheet
  // index matches it.
  const bool turned = request.tingkat >= 4;
  const int turned_sheet = turned ? random.Between(0, 2) : -1;
  Cells right;
  std::vector<std::pair<std::string, Cells>> chosen;
  // Each attempt redraws all three sheets. After 1000 rejected attempts, Make throws.
  for (int attempt = 0;; ++attempt) {
    if (attempt == 1000) throw std::runtime_error("lapisan_transparan: no fair stack");
    m.sheets.clear();
    for (int s = 0; s < 3; ++s) {
      Cells marks;
      // Each sheet gets two to four distinct marks; the inner loop skips a square it has already
      // drawn.
      const int count = random.Between(2, 4);
      while (static_cast<int>(marks.size()) < count) {
        const GridCell c{random.Below(m.n), random.Below(m.n)};
        if (!Contains(marks, c)) marks.push_back(c);
      }
      // The turned sheet gets 1 or 3 quarter turns with even odds, and the other sheets get 0.
      m.sheets.push_back({Sorted(marks), s == turned_sheet ? (random.Chance(1, 2) ? 1 : 3) : 0});
    }
    right = Stack(m.n, m.sheets);
    // Some marks must overlap (else the cancel slip shows nothing) and the stack must leave
    // room, neither nearly empty nor nearly full.
    const Cells odd = OddCover(m.n, m.sheets);
    // odd equals right exactly when no square is dark on precisely two sheets, so only stacks with
    // such an overlap pass. Between 6 and 11 of the 16 squares must be dark.
    if (odd == right || right.size() < 6 || right.size() > 11) continue;
    // A sheet that a half turn leaves unchanged looks the same after a quarter turn either way.
    // The wrong-direction picture would then equal the answer and be dropped as a duplicate.
    if (turned &&
        TurnedInFrame(m.sheets[turned_sheet].marks, m.n, 2) == m.sheets[turned_sheet].marks)
      continue;

    std::vector<std::pair<std::string, Cells>> first;
    std::vector<std::pair<std::string, Cells>> more;
    // The turn slips and the cancel slip go first, ahead of the shuffled rest, so they win places
    // when the four distractors are picked.
    if (turned) {
      std::vector<Sheet> plain = m.sheets;
      plain[turned_sheet].turn = 0;
      first.push_back({"tidak_diputar", Stack(m.n, plain)});
      std::vector<Sheet> other_way = m.sheets;
      // 4 - turn swaps 1 and 3, giving the turn the other way.
      other_way[turned_sheet].turn = 4 - other_way[turned_sheet].turn;
      first.push_back({"arah_putar_terbalik", Stack(m.n, other_way)});
    }
    first.push_back({"tumpang_hilang", odd});
    for (size_t s = 0; s < m.sheets.size(); ++s) {
      std::vector<Sheet> fewer = m.sheets;
      fewer.erase(fewer.begin() + static_cast<long>(s));
      more.push_back({"lembar_terlewat", Stack(m.n, fewer)});
      std::vector<Sheet> flipped = m.sheets;
      // The flip applies to the sheet after its turn, and the turn is cleared so it is not applied
      // twice.
      flipped[s].marks = FlippedInFrame(TurnedInFrame(flipped[s].marks, m.n, flipped[s].turn), m.n);
      flipped[s].turn = 0;
      more.push_back({"lembar_dibalik", Stack(m.n, flipped)});
    }
    // Adds one picture for each light square: the stack plus that square. With at most 11 of 16
    // squares dark there are at least five such pictures, distinct from each other and from the
    // answer, so four distractors can always be found.
    for (int y = 0; y < m.n; ++y) {
      for (int x = 0; x < m.n; ++x) {
        if (!Contains(right, {x, y})) {
          Cells extra = right;
          extra.push_back({x, y});
          more.push_back({"tanda_tambahan", Sorted(extra)});
        }
      }
    }
    random.Shuffle(more);
    first.insert(first.end(), more.begin(), more.end());
    chosen.clear();
    // Keeps the first four candidates that differ from the answer and from those already kept. A
    // slip that happens to equal the answer or an earlier slip is dropped.
    for (const auto& candidate : first) {
      const bool seen = candidate.second == right ||
                        std::any_of(chosen.begin(), chosen.end(),
                                    [&](const auto& c) { return c.second == candidate.second; });
      if (!seen && chosen.size() < 4) chosen.push_back(candidate);
    }
    if (chosen.size() == 4) break;
  }
  random.Shuffle(chosen);
  // Puts the answer at answer_slot and the four shuffled slips in the other slots in order.
  // answer_slot is expected to be 0 to 4, so that exactly four slips are used.
  for (int slot = 0, next = 0; slot < 5; ++slot) {
    if (slot == request.answer_slot) {
      m.options.push_back(right);
      m.mistakes.push_back("benar");
    } else {
      m.options.push_back(chosen[next].second);
      m.mistakes.push_back(chosen[next++].first);
    }
  }
  Draft draft;
  draft.pertanyaan = SheetQuestion(request.nomor, m);
  draft.pembahasan = SheetExplanation(m, request.answer_slot);
  draft.altPembahasan =
      "Pembahasan lapisan transparan: setiap lembar dengan tandanya, lalu hasil tumpukan dengan "
      "nomor lembar asal pada setiap petak gelap";
  // For each sheet the signature holds its turn, a colon, then a column digit and a row digit for
  // every mark. Single digits are enough because n is 4.
  for (const Sheet& s : m.sheets) {
    draft.signature += std::to_string(s.turn) + ":";
    for (const GridCell& c : s.marks)
      draft.signature += std::to_string(c.x) + std::to_string(c.y) + ",";
  }
  draft.model = m.ToJson();
  return draft;
}

}  // namespace lumra::spatial
