/*
 * Builds, judges and stores cube-net questions. Make chooses an oriented net and a key square
 * whose JaringTingkat equals the requested tingkat. It then deals symbols to the six squares and
 * puts the square that folds opposite the key into the requested answer slot, with the other four
 * squares in the remaining slots. Judge reads that model back through NetModel::FromJson and folds
 * the net again with Opposites. ToJson and FromJson use the same four fields, so any drafted model
 * can be judged.
 */
#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "jaring_benda/jaring_benda.h"
#include "jaring_benda/model.h"
#include "json_io.h"
#include "records.h"
#include "symbols.h"

namespace lumra::spatial {
namespace json = boost::json;

// Ranks the key together with the square that folds opposite it. The result is 3 when
// InStraightLine holds for the two squares. Otherwise it is 4 when NetDistance between them is 3,
// and 5 for any other distance. A net that Opposites cannot fold throws, so only foldable nets are
// ever ranked.
int JaringTingkat(const std::vector<Cell>& net, int key) {
  const auto opposite = Opposites(net);
  if (!opposite) throw std::invalid_argument("not a cube net");
  const int other = (*opposite)[key];
  if (InStraightLine(net, key, other)) return 3;
  return NetDistance(net, key, other) == 3 ? 4 : 5;
}

NetModel NetModel::FromJson(const json::object& model) {
  NetModel m;
  for (const json::value& cell : GetArray(model, "net")) {
    const auto pair = ToInts(cell.get_array());
    // at() throws std::out_of_range when a cell holds fewer than two numbers. The pair order
    // matches the [col, row] arrays that ToJson writes.
    m.net.push_back({pair.at(0), pair.at(1)});
  }
  m.symbols = ToInts(GetArray(model, "symbols"));
  m.key = GetInt(model, "key");
  m.options = ToInts(GetArray(model, "options"));
  return m;
}

json::object NetModel::ToJson() const {
  json::array cells;
  for (const Cell& c : net) cells.emplace_back(FromInts({c.col, c.row}));
  return {{"net", std::move(cells)},
          {"symbols", FromInts(symbols)},
          {"key", key},
          {"options", FromInts(options)}};
}

std::array<bool, 5> JaringBenda::Judge(const json::object& model) const {
  const NetModel m = NetModel::FromJson(model);
  const auto opposite = Opposites(m.net);
  if (!opposite || m.options.size() != 5) throw std::runtime_error("jaring_benda: bad model");
  std::array<bool, 5> verdict{};
  // The verdict depends only on equality with the key's opposite square. Any slot holding that
  // square is marked true.
  for (int i = 0; i < 5; ++i) verdict[i] = m.options[i] == (*opposite)[m.key];
  return verdict;
}

Draft JaringBenda::Make(const Request& request, Random& random) const {
  // Every oriented net and key square of the wanted difficulty is a candidate.
  std::vector<std::pair<int, int>> candidates;
  const auto& nets = AllOrientedNets();
  for (int n = 0; n < static_cast<int>(nets.size()); ++n) {
    for (int key = 0; key < 6; ++key) {
      if (JaringTingkat(nets[n], key) == request.tingkat) candidates.push_back({n, key});
    }
  }
  const auto [net_index, key] = random.Pick(candidates);
  NetModel m;
  m.net = nets[net_index];
  m.key = key;

  std::vector<int> pool;
  // Symbol values 1 up to kSymbolCount - 1 are shuffled and dealt in face order. The non-key faces
  // therefore get distinct symbols, and the key face always gets Symbol::kKey.
  for (int s = 1; s < kSymbolCount; ++s) pool.push_back(s);
  random.Shuffle(pool);
  m.symbols.assign(6, 0);
  int next = 0;
  for (int face = 0; face < 6; ++face) {
    m.symbols[face] = face == key ? static_cast<int>(Symbol::kKey) : pool[next++];
  }

  const int answer = (*Opposites(m.net))[key];
  std::vector<int> wrong;
  for (int face = 0; face < 6; ++face) {
    if (face != key && face != answer) wrong.push_back(face);
  }
  random.Shuffle(wrong);
  // Removing the key and the answer leaves exactly four wrong squares. An answer_slot in 0..4
  // therefore uses each of them once.
  for (int slot = 0, w = 0; slot < 5; ++slot) {
    m.options.push_back(slot == request.answer_slot ? answer : wrong[w++]);
  }

  char number[8];
  // The number is zero-padded to two digits, so nomor 7 gives "07".
  std::snprintf(number, sizeof number, "%02d", request.nomor);
  Draft draft;
  draft.pertanyaan = std::string("Jaring bentuk ") + number +
                     ": Setelah jaring menjadi kubus, simbol mana yang berhadapan dengan kunci? "
                     "Pilih pasangan yang benar.";
  draft.pembahasan = Explain(m, request.answer_slot);
  draft.altPembahasan = "Pembahasan jaring bentuk " + std::string(number) +
                        ": jaring dilipat dengan kunci sebagai alas; " +
                        SymbolName(static_cast<Symbol>(m.symbols[answer])) +
                        " menjadi tutup kubus dan berhadapan dengan kunci, jawaban " +
                        OptionLabel(request.answer_slot) + ".";
  // The signature is the net index and the key square, so net 12 with key 3 gives "12/3".
  draft.signature = std::to_string(net_index) + "/" + std::to_string(key);
  draft.model = m.ToJson();
  return draft;
}

}  // namespace lumra::spatial
