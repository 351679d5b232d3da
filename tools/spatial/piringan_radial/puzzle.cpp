/*
 * Generates and judges disc-turning questions. A DiscModel holds the starting symbols, the turns,
 * five option discs and a mistake code per option, and ToJson and FromJson round-trip it for
 * storage. NetSteps folds all turns into one clockwise step count, TurnDisc applies that count,
 * and Judge compares each option with the result. Make draws the disc and its turns, computes the
 * right disc, builds candidate slips with the same helpers, and keeps four distinct wrong ones
 * around the answer slot.
 */
#include <algorithm>
#include <stdexcept>

#include "json_io.h"
#include "piringan_radial/piringan_radial.h"
#include "symbols.h"

namespace lumra::spatial {
namespace json = boost::json;

DiscModel DiscModel::FromJson(const json::object& model) {
  DiscModel m;
  m.symbols = ToInts(GetArray(model, "symbols"));
  for (const json::value& turn : GetArray(model, "turns")) {
    m.turns.push_back(
        {GetInt(turn.as_object(), "steps"), GetInt(turn.as_object(), "clockwise") != 0});
  }
  for (const json::value& option : GetArray(model, "options"))
    m.options.push_back(ToInts(option.as_array()));
  for (const json::value& name : GetArray(model, "mistakes"))
    m.mistakes.emplace_back(name.as_string());
  return m;
}

json::object DiscModel::ToJson() const {
  json::array turn_list;
  for (const DiscTurn& t : turns)
    turn_list.emplace_back(json::object{{"steps", t.steps}, {"clockwise", t.clockwise ? 1 : 0}});
  json::array option_list;
  for (const auto& option : options) option_list.emplace_back(FromInts(option));
  json::array mistake_list;
  for (const std::string& name : mistakes) mistake_list.emplace_back(json::string(name));
  return {{"symbols", FromInts(symbols)},
          {"turns", std::move(turn_list)},
          {"options", std::move(option_list)},
          {"mistakes", std::move(mistake_list)}};
}

// Sums the turns with clockwise positive and reduces the sum into 0..n-1, the double modulo
// handling negative sums: 2 clockwise then 4 back on 6 sectors gives -2, then 4.
int NetSteps(const DiscModel& model) {
  const int n = model.sectors();
  int net = 0;
  for (const DiscTurn& t : model.turns) net += t.clockwise ? t.steps : -t.steps;
  return ((net % n) + n) % n;
}

// Same sum without the reduction, so it keeps its sign and can exceed a full turn.
int SignedSteps(const DiscModel& model) {
  int steps = 0;
  for (const DiscTurn& t : model.turns) steps += t.clockwise ? t.steps : -t.steps;
  return steps;
}

std::vector<int> TurnDisc(const std::vector<int>& symbols, int steps) {
  const int n = static_cast<int>(symbols.size());
  std::vector<int> out(symbols.size());
  // The symbol at sector i moves to sector i + steps modulo n; for n = 6 and steps = -2, sector 0
  // lands in sector 4.
  for (int i = 0; i < n; ++i) out[(((i + steps) % n) + n) % n] = symbols[i];
  return out;
}

std::vector<int> MirrorDisc(const std::vector<int>& symbols) {
  const int n = static_cast<int>(symbols.size());
  std::vector<int> out(symbols.size());
  // Reverses the sector order: with six sectors, 0..5 becomes 5..0.
  for (int i = 0; i < n; ++i) out[n - 1 - i] = symbols[i];
  return out;
}

std::array<bool, 5> PiringanRadial::Judge(const json::object& model) const {
  const DiscModel m = DiscModel::FromJson(model);
  // Needs exactly five options and at least one turn; an option is right only when it matches the
  // turned disc sector for sector.
  if (m.options.size() != 5 || m.turns.empty())
    throw std::runtime_error("piringan_radial: bad model");
  const std::vector<int> after = TurnDisc(m.symbols, NetSteps(m));
  std::array<bool, 5> verdict{};
  for (int i = 0; i < 5; ++i) verdict[i] = m.options[i] == after;
  return verdict;
}

Draft PiringanRadial::Make(const Request& request, Random& random) const {
  // Level 2: six sectors and one turn. Level 3: eight sectors and two turns in opposite
  // directions, where the slips are running only the first or adding both.
  const bool two_turns = request.tingkat >= 3;
  // Six sectors below level 3, eight from level 3 up.
  const int n = two_turns ? 8 : 6;
  DiscModel m;
  std::vector<int> pool;
  // Taking the first n of a shuffled pool gives distinct symbols, so kSymbolCount must be at least
  // n.
  for (int s = 0; s < kSymbolCount; ++s) pool.push_back(s);
  random.Shuffle(pool);
  m.symbols.assign(pool.begin(), pool.begin() + n);
  const bool clockwise = random.Chance(1, 2);
  if (two_turns) {
    // The two turns run opposite ways and are made unequal: if the second draw matches the first
    // it drops by one, so 5 and 5 become 5 and 4 and the signed sum is never zero. Because first
    // is at least 2, the lowered value stays at 1 or more.
    const int first = random.Between(2, n - 1);
    int second = random.Between(1, n - 2);
    if (second == first) second = first - 1;
    m.turns = {{first, clockwise}, {second, !clockwise}};
  } else {
    // Half a turn looks the same either way round, which would drop the direction slip.
    int steps = random.Between(1, n - 2);
    // Draws from 1..n-2 and shifts values from n/2 up by one to skip the half turn: with n = 6,
    // the draws 1..4 map to 1, 2, 4 and 5.
    if (steps >= n / 2) ++steps;
    m.turns = {{steps, clockwise}};
  }
  const int net = NetSteps(m);
  const std::vector<int> right = TurnDisc(m.symbols, net);
  const auto signed_turn = [](const DiscTurn& t) { return t.clockwise ? t.steps : -t.steps; };
  // "One sector short" and "one too far" count along the way the disc is actually turned.
  const int turned = SignedSteps(m);
  // `way` is the sign of the real turn, and it is never zero because both branches avoid a zero
  // sum.
  const int way = turned > 0 ? 1 : -1;

  // Likeliest slips first; the rest fill up in a shuffled order.
  std::vector<std::pair<std::string, std::vector<int>>> first_choice{
      {"arah_terbalik", TurnDisc(m.symbols, -net)}, {"cermin", MirrorDisc(right)}};
  // The short and long slips move one sector against or along `way`: a turn of -3 gives -2 and -4.
  std::vector<std::pair<std::string, std::vector<int>>> others{
      {"kurang_satu", TurnDisc(m.symbols, turned - way)},
      {"lebih_satu", TurnDisc(m.symbols, turned + way)},
      {"tidak_diputar", m.symbols}};
  // With two turns, doing only the first is a first-choice slip, and adding both sizes in the
  // first turn's direction is a further one. +5 and -3 on 8 sectors give 8, a full turn equal to
  // the unturned disc, and the filter below drops the duplicate.
  if (two_turns) {
    first_choice.push_back({"putaran_pertama_saja", TurnDisc(m.symbols, signed_turn(m.turns[0]))});
    others.push_back(
        {"searah_semua", TurnDisc(m.symbols, signed_turn(m.turns[0]) - signed_turn(m.turns[1]))});
  }
  // Only `others` is shuffled, so the first_choice slips are always tried before them.
  random.Shuffle(others);
  first_choice.insert(first_choice.end(), others.begin(), others.end());
  std::vector<std::pair<std::string, std::vector<int>>> chosen;
  for (const auto& candidate : first_choice) {
    // Skips candidates equal to the answer or to one already kept, and stops keeping at four.
    const bool seen = candidate.second == right ||
                      std::any_of(chosen.begin(), chosen.end(),
                                  [&](const auto& c) { return c.second == candidate.second; });
    if (!seen && chosen.size() < 4) chosen.push_back(candidate);
  }
  if (chosen.size() < 4) throw std::runtime_error("piringan_radial: too few distinct slips");
  // Shuffling the kept four means the order above decides which slips appear, not which slots they
  // take.
  random.Shuffle(chosen);
  // `next` advances only on wrong slots, so the four slips fill them in order around answer_slot.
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
  draft.pertanyaan = DiscQuestion(request.nomor, m);
  draft.pembahasan = DiscExplanation(m, request.answer_slot);
  draft.altPembahasan =
      "Pembahasan perputaran piringan sektor: piringan awal, arah dan besar putaran, "
      "dan piringan setelah diputar dengan satu simbol yang diikuti";
  // Symbols each followed by a comma, then each signed turn after a bar; symbols 3,1 with turns +2
  // and -1 give "3,1,|2|-1".
  std::string signature;
  for (int s : m.symbols) signature += std::to_string(s) + ",";
  for (const DiscTurn& t : m.turns) signature += "|" + std::to_string(signed_turn(t));
  draft.signature = signature;
  draft.model = m.ToJson();
  return draft;
}

}  // namespace lumra::spatial
