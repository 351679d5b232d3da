/*
 * Converts the ribbon model to and from its stored JSON, derives the correct tops from the laying
 * order, judges the five stored options against them, and builds new questions. Make shuffles an
 * order and computes its tops. It then gathers wrong candidates: the reversed pattern, two
 * checkerboards, and every one- and two-crossing flip. It keeps four distinct ones and puts the
 * right pattern in the requested slot. Judge recomputes the tops from the stored order, so a
 * record is consistent only when the slot marked "benar" is the one option equal to them.
 */
#include <algorithm>
#include <stdexcept>

#include "anyaman_pita/anyaman_pita.h"
#include "json_io.h"

namespace lumra::spatial {
namespace json = boost::json;

// Reads the keys ToJson writes; options and mistakes keep their stored order, so index i stays
// slot i.
RibbonModel RibbonModel::FromJson(const json::object& model) {
  RibbonModel m;
  m.across = GetInt(model, "across");
  m.down = GetInt(model, "down");
  m.order = ToInts(GetArray(model, "order"));
  for (const json::value& option : GetArray(model, "options"))
    m.options.push_back(ToInts(option.as_array()));
  for (const json::value& name : GetArray(model, "mistakes"))
    m.mistakes.emplace_back(name.as_string());
  return m;
}

json::object RibbonModel::ToJson() const {
  json::array option_list;
  for (const auto& option : options) option_list.emplace_back(FromInts(option));
  json::array mistake_list;
  for (const std::string& name : mistakes) mistake_list.emplace_back(json::string(name));
  return {{"across", across},
          {"down", down},
          {"order", FromInts(order)},
          {"options", std::move(option_list)},
          {"mistakes", std::move(mistake_list)}};
}

std::vector<int> TopsFromOrder(int across, int down, const std::vector<int>& order) {
  // Index of a ribbon in the order, larger meaning laid later; a ribbon absent from the order gets
  // order.size().
  auto position = [&](int ribbon) {
    return static_cast<int>(std::find(order.begin(), order.end(), ribbon) - order.begin());
  };
  std::vector<int> tops;
  for (int a = 0; a < across; ++a) {
    // One entry per across ribbon a and down ribbon across+d: 1 when the down ribbon was laid
    // later. With two each way and order {2,0,3,1}, ribbon 0 at position 1 meets ribbon 2 at 0 and
    // ribbon 3 at 2, giving 0 then 1.
    for (int d = 0; d < down; ++d) tops.push_back(position(across + d) > position(a) ? 1 : 0);
  }
  return tops;
}

std::array<bool, 5> AnyamanPita::Judge(const json::object& model) const {
  const RibbonModel m = RibbonModel::FromJson(model);
  // Sorting and comparing with 0,1,2,… checks that the order holds each ribbon exactly once before
  // TopsFromOrder relies on it.
  std::vector<int> sorted = m.order;
  std::sort(sorted.begin(), sorted.end());
  for (int k = 0; k < static_cast<int>(sorted.size()); ++k) {
    if (sorted[k] != k) throw std::runtime_error("anyaman_pita: order is not a permutation");
  }
  // Option lengths are not checked; an option of the wrong length simply compares unequal below.
  if (m.options.size() != 5 || static_cast<int>(sorted.size()) != m.across + m.down) {
    throw std::runtime_error("anyaman_pita: bad model");
  }
  const std::vector<int> tops = TopsFromOrder(m.across, m.down, m.order);
  std::array<bool, 5> verdict{};
  for (int i = 0; i < 5; ++i) verdict[i] = m.options[i] == tops;
  return verdict;
}

Draft AnyamanPita::Make(const Request& request, Random& random) const {
  // Level 3: two ribbons across and three down (six crossings). Level 4: three each way (nine).
  RibbonModel m;
  m.across = request.tingkat >= 4 ? 3 : 2;
  m.down = 3;
  const int count = m.across + m.down;
  std::vector<int> right;
  // An order whose tops are all 0 or all 1 is reshuffled; after 1000 such tries it throws.
  for (int attempt = 0;; ++attempt) {
    if (attempt == 1000) throw std::runtime_error("anyaman_pita: no mixed order");
    m.order.clear();
    for (int k = 0; k < count; ++k) m.order.push_back(k);
    random.Shuffle(m.order);
    right = TopsFromOrder(m.across, m.down, m.order);
    // Both kinds of crossing must appear, else one glance at the first ribbon answers it.
    const int down_on_top = static_cast<int>(std::count(right.begin(), right.end(), 1));
    if (down_on_top >= 1 && down_on_top < static_cast<int>(right.size())) break;
  }

  // Every crossing flipped, which is what reading the order from last to first gives, since each
  // pair's comparison reverses.
  std::vector<int> reversed = right;
  for (int& t : reversed) t = 1 - t;
  std::vector<int> weave;
  for (int a = 0; a < m.across; ++a) {
    // A checkerboard alternating along rows and columns; weave_other is its complement, so both
    // phases are offered.
    for (int d = 0; d < m.down; ++d) weave.push_back((a + d) % 2);
  }
  std::vector<int> weave_other = weave;
  for (int& t : weave_other) t = 1 - t;
  // Placed first, the reversed pattern is considered before every other candidate; it differs from
  // right at every crossing, so it is always kept.
  std::vector<std::pair<std::string, std::vector<int>>> first{{"urutan_terbalik", reversed}};
  std::vector<std::pair<std::string, std::vector<int>>> more{
      {"anyaman_selang_seling", weave}, {"anyaman_selang_seling", weave_other}};
  // For six crossings this adds 6 single and 15 double flips; for nine, 9 and 36.
  for (size_t c = 0; c < right.size(); ++c) {
    std::vector<int> one = right;
    one[c] = 1 - one[c];
    more.push_back({"satu_persilangan", one});
    for (size_t c2 = c + 1; c2 < right.size(); ++c2) {
      std::vector<int> two = one;
      two[c2] = 1 - two[c2];
      more.push_back({"dua_persilangan", two});
    }
  }
  random.Shuffle(more);
  // Keep the single-crossing slips ahead of the double ones: they are the closer calls.
  std::stable_partition(more.begin(), more.end(),
                        [](const auto& c) { return c.first != "dua_persilangan"; });
  first.insert(first.end(), more.begin(), more.end());
  std::vector<std::pair<std::string, std::vector<int>>> chosen;
  for (const auto& candidate : first) {
    // Drops a candidate equal to the right pattern (a checkerboard can match it) or to one already
    // kept, and only the first four survivors are taken.
    const bool seen = candidate.second == right ||
                      std::any_of(chosen.begin(), chosen.end(),
                                  [&](const auto& c) { return c.second == candidate.second; });
    if (!seen && chosen.size() < 4) chosen.push_back(candidate);
  }
  if (chosen.size() < 4) throw std::runtime_error("anyaman_pita: too few wrong patterns");
  // Shuffling moves the reversed pattern off a fixed position among the wrong slots.
  random.Shuffle(chosen);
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
  draft.pertanyaan = RibbonQuestion(request.nomor, m);
  draft.pembahasan = RibbonExplanation(m, request.answer_slot);
  draft.altPembahasan =
      "Pembahasan urutan lapisan anyaman: anyaman yang benar dengan nomor pita teratas pada "
      "setiap persilangan dan urutan peletakan pita";
  // The across count then the order's digits: across 2 with order {2,0,3,1,4} gives "2:20314";
  // every index here is one digit.
  draft.signature = std::to_string(m.across) + ":";
  for (int k : m.order) draft.signature += std::to_string(k);
  draft.model = m.ToJson();
  return draft;
}

}  // namespace lumra::spatial
