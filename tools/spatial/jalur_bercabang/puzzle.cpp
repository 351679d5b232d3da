/*
 * Builds and checks a branching-path puzzle on a grid of crossings. Make carves a random spanning
 * tree and hangs five exits under the bottom row. It keeps the route from the start to one random
 * exit whole, cuts one edge on every other exit's route, then adds exit symbols, answer options
 * and question and explanation text. The PathModel round-trips through ToJson and FromJson under
 * the same keys, and Judge rebuilds it from that JSON to mark which options name a reachable exit.
 */
#include <algorithm>
#include <cstdio>
#include <set>
#include <stdexcept>

#include "jalur_bercabang/jalur_bercabang.h"
#include "json_io.h"
#include "records.h"
#include "symbols.h"
#include "text_util.h"

namespace lumra::spatial {
namespace json = boost::json;
namespace {

// Each edge is written as a two-integer array, the form EdgesFromJson reads back.
json::array EdgesToJson(const std::vector<Edge>& edges) {
  json::array out;
  for (const auto& [a, b] : edges) out.emplace_back(FromInts({a, b}));
  return out;
}

std::vector<Edge> EdgesFromJson(const json::array& array) {
  std::vector<Edge> edges;
  for (const json::value& v : array) {
    const auto p = ToInts(v.get_array());
    // at() throws when an entry holds fewer than two integers; any extra integers are ignored.
    edges.push_back({p.at(0), p.at(1)});
  }
  return edges;
}

// A random spanning tree of the grid by depth-first carving: long winding corridors with
// side branches, every crossing reachable.
std::vector<Edge> CarveTree(int cols, int rows, Random& random) {
  // Crossings are numbered row by row: with cols = 7, node 9 is column 2 of row 1.
  std::vector<bool> seen(cols * rows, false);
  std::vector<Edge> edges;
  std::vector<int> stack{random.Below(cols)};
  seen[stack[0]] = true;
  while (!stack.empty()) {
    const int at = stack.back();
    const int c = at % cols, r = at / cols;
    std::vector<int> next;
    if (c > 0 && !seen[at - 1]) next.push_back(at - 1);
    if (c + 1 < cols && !seen[at + 1]) next.push_back(at + 1);
    if (r > 0 && !seen[at - cols]) next.push_back(at - cols);
    if (r + 1 < rows && !seen[at + cols]) next.push_back(at + cols);
    // A node with no unseen neighbour is popped, which backtracks the walk to the node below it on
    // the stack.
    if (next.empty()) {
      stack.pop_back();
      continue;
    }
    const int to = random.Pick(next);
    seen[to] = true;
    // Each node but the first gets exactly one edge, the one it was reached by, so the edges form
    // a tree with a single route between any two crossings.
    edges.push_back({at, to});
    stack.push_back(to);
  }
  return edges;
}

bool SameEdge(const Edge& x, const Edge& y) {
  return (x.first == y.first && x.second == y.second) ||
         (x.first == y.second && x.second == y.first);
}

// True when e joins two consecutive route nodes in either order, since SameEdge treats edges as
// undirected.
bool OnRoute(const std::vector<int>& route, const Edge& e) {
  for (size_t i = 0; i + 1 < route.size(); ++i) {
    if (SameEdge({route[i], route[i + 1]}, e)) return true;
  }
  return false;
}

}  // namespace

PathModel PathModel::FromJson(const json::object& model) {
  PathModel m;
  m.network.cols = GetInt(model, "cols");
  m.network.rows = GetInt(model, "rows");
  m.network.start_col = GetInt(model, "start");
  m.network.exit_cols = ToInts(GetArray(model, "exits"));
  m.network.edges = EdgesFromJson(GetArray(model, "edges"));
  m.symbols = ToInts(GetArray(model, "symbols"));
  m.cuts = EdgesFromJson(GetArray(model, "cuts"));
  m.options = ToInts(GetArray(model, "options"));
  return m;
}

json::object PathModel::ToJson() const {
  return {{"cols", network.cols},
          {"rows", network.rows},
          {"start", network.start_col},
          {"exits", FromInts(network.exit_cols)},
          {"edges", EdgesToJson(network.edges)},
          {"symbols", FromInts(symbols)},
          {"cuts", EdgesToJson(cuts)},
          {"options", FromInts(options)}};
}

std::array<bool, 5> JalurBercabang::Judge(const json::object& model) const {
  const PathModel m = PathModel::FromJson(model);
  // Throws unless there are exactly five options; each verdict is the reachable flag of the exit
  // its option names, and at() throws on an exit number past the end.
  if (m.options.size() != 5) throw std::runtime_error("jalur_bercabang: five options expected");
  const std::vector<bool> reachable = ReachableExits(m.network);
  std::array<bool, 5> verdict{};
  for (int i = 0; i < 5; ++i) verdict[i] = reachable.at(m.options[i]);
  return verdict;
}

Draft JalurBercabang::Make(const Request& request, Random& random) const {
  PathModel m;
  PathNetwork& n = m.network;
  // Difficulty sets the grid: tingkat 3 gives 7 columns by 5 rows, tingkat 4 gives 9 by 6 and any
  // other value 11 by 7, so there are always at least five columns for exits.
  n.cols = request.tingkat == 3 ? 7 : request.tingkat == 4 ? 9 : 11;
  n.rows = request.tingkat == 3 ? 5 : request.tingkat == 4 ? 6 : 7;
  n.edges = CarveTree(n.cols, n.rows, random);
  n.start_col = random.Below(n.cols);
  std::vector<int> cols(n.cols);
  for (int c = 0; c < n.cols; ++c) cols[c] = c;
  random.Shuffle(cols);
  n.exit_cols.assign(cols.begin(), cols.begin() + 5);
  // Sorting puts exit g to the left of exit g + 1; each exit then hangs from the bottom-row
  // crossing of its column.
  std::sort(n.exit_cols.begin(), n.exit_cols.end());
  for (int g = 0; g < 5; ++g)
    n.edges.push_back({n.Node(n.exit_cols[g], n.rows - 1), n.ExitNode(g)});

  const int right = random.Below(5);
  const int start = n.Node(n.start_col, 0);
  const std::vector<int> right_route = Route(n, start, n.ExitNode(right));
  // Cut every other exit off, on the part of its route the right route does not use, and in
  // the later half of it, where the gap is easiest to jump over with the eye.
  for (int g = 0; g < 5; ++g) {
    if (g == right) continue;
    const std::vector<int> route = Route(n, start, n.ExitNode(g));
    if (route.empty()) continue;  // an earlier cut already did it
    std::vector<Edge> own;
    for (size_t i = 0; i + 1 < route.size(); ++i) {
      const Edge e{route[i], route[i + 1]};
      if (!OnRoute(right_route, e)) own.push_back(e);
    }
    // The exit's own stub is the last resort: a gap inside the network is the real test.
    if (own.size() > 1) own.pop_back();
    // The pick comes from the later half of own: six own edges lose the stub to leave five, from =
    // 2, and the index falls on 2, 3 or 4.
    const int from = static_cast<int>(own.size()) / 2;
    const Edge cut = own[from + random.Below(static_cast<int>(own.size()) - from)];
    // In a tree, removing one edge that is off the right route cuts exit g off from the start and
    // leaves the right route whole.
    std::erase_if(n.edges, [&](const Edge& e) { return SameEdge(e, cut); });
    m.cuts.push_back(cut);
  }

  // Exit markers are small: the hexagon would pass for the circle there, so it is left out.
  std::vector<int> pool;
  for (int s = 1; s < kSymbolCount; ++s) {
    if (static_cast<Symbol>(s) != Symbol::kHexagon) pool.push_back(s);
  }
  random.Shuffle(pool);
  // symbols[g] is the marker of exit g; symbol 0 is never in the pool.
  m.symbols.assign(pool.begin(), pool.begin() + 5);
  std::vector<int> wrong;
  for (int g = 0; g < 5; ++g) {
    if (g != right) wrong.push_back(g);
  }
  random.Shuffle(wrong);
  for (int slot = 0, w = 0; slot < 5; ++slot) {
    // The answer slot gets the right exit; the four wrong exits, shuffled, fill the remaining
    // slots in order.
    m.options.push_back(slot == request.answer_slot ? right : wrong[w++]);
  }

  // Branch points passed on the way: crossings where a path leaves the route.
  std::vector<int> degree(n.cols * n.rows + 5, 0);
  // Degrees are counted after the cuts, so a cut edge adds no branch; the table has five entries
  // beyond the grid's crossings.
  for (const auto& [a, b] : n.edges) {
    ++degree[a];
    ++degree[b];
  }
  int branches = 0;
  for (int node : right_route) branches += degree[node] >= 3 ? 1 : 0;
  std::vector<std::string> others;
  for (int g = 0; g < 5; ++g) {
    if (g != right) others.push_back(SymbolName(static_cast<Symbol>(m.symbols[g])));
  }

  char number[8];
  // nomor 7 becomes "07".
  std::snprintf(number, sizeof number, "%02d", request.nomor);
  const std::string target = SymbolName(static_cast<Symbol>(m.symbols[right]));
  Draft draft;
  draft.pertanyaan = std::string("Jalur ") + number +
                     ": Telusuri jalan dari titik MULAI. Di setiap percabangan Anda boleh memilih "
                     "arah mana pun, tetapi tidak boleh melompati celah. Pintu keluar mana yang "
                     "dapat dicapai?";
  draft.pembahasan =
      "Telusuri dari MULAI dan coret setiap cabang yang berakhir buntu. Hanya satu jalan yang "
      "tersambung sampai keluar: jalan itu melewati " +
      std::to_string(branches) + " percabangan dan berakhir di pintu bertanda " + target +
      " (Pola " + OptionLabel(request.answer_slot) + "). Jalan menuju pintu " +
      JoinIndonesian(others) +
      " terputus oleh celah sebelum mencapai pintunya, sering kali di dekat pintu itu sendiri. "
      "Cara memeriksa: telusuri juga mundur dari pintu yang Anda pilih; jika Anda sampai di "
      "MULAI tanpa melompati celah, jawabannya benar.";
  draft.altPembahasan = "Pembahasan jalur " + std::string(number) +
                        ": jalan dari MULAI ditandai hijau sampai pintu bertanda " + target +
                        ", celah pada jalan lain ditandai silang merah; jawaban Pola " +
                        OptionLabel(request.answer_slot) + ".";
  std::string signature;
  // The signature lists the surviving edges as "a-b," in vector order, so it changes with both the
  // carved tree and the cuts.
  for (const auto& [a, b] : n.edges) signature += std::to_string(a) + "-" + std::to_string(b) + ",";
  draft.signature = signature;
  draft.model = m.ToJson();
  return draft;
}

}  // namespace lumra::spatial
