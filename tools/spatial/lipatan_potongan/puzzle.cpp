/*
 * Builds and checks folded-paper punch questions: a square sheet of `size` cells is folded by a
 * list of FoldKind values and punched on the folded part, and the answer is the hole set after
 * every fold is reopened. PaperModel carries the folds, the punches, five candidate hole sets and
 * a parallel mistake code for each candidate, and it round-trips through JSON so Judge reads back
 * exactly what Make wrote. Make draws the folds and punches and gets the right set from Unfold. It
 * builds distractors with UnfoldWith, which replays the same reopening but lets one chosen fold be
 * opened wrongly. Judge recomputes Unfold from the stored model and marks which options equal it.
 */
#include <cstdio>
#include <stdexcept>

#include "json_io.h"
#include "lipatan_potongan/lipatan_potongan.h"
#include "records.h"
#include "text_util.h"

namespace lumra::spatial {
namespace json = boost::json;
namespace {

// Each hole becomes a two-number array, column first then row; HolesFromJson reads the same order
// back.
json::array HolesToJson(const Holes& holes) {
  json::array out;
  for (const Hole& h : holes) out.emplace_back(FromInts({h.col, h.row}));
  return out;
}

// Reads [col, row] pairs in the order HolesToJson writes them; a pair with fewer than two numbers
// throws from at().
Holes HolesFromJson(const json::array& array) {
  Holes holes;
  for (const json::value& v : array) {
    const auto p = ToInts(v.get_array());
    holes.insert({p.at(0), p.at(1)});
  }
  return holes;
}

// True for the two left/right fold kinds; WithWrongLine uses it to pick the axis at right angles
// to the real fold.
bool Vertical(FoldKind f) { return f == FoldKind::kLeftOntoRight || f == FoldKind::kRightOntoLeft; }

// Unfolds like the real thing, except that fold `odd` is opened by `open`.
template <typename Open>
Holes UnfoldWith(int size, const std::vector<FoldKind>& folds, const Holes& punches, int odd,
                 Open open) {
  const auto regions = Regions(size, folds);
  Holes holes = punches;
  // Folds are reopened from the last to the first, and each step mirrors against regions[i], the
  // entry Regions gives for fold i.
  for (int i = static_cast<int>(folds.size()) - 1; i >= 0; --i) {
    // Starting from a copy keeps every existing hole: reopening only adds mirror images and never
    // removes a hole, so one punch under three normal folds can grow to eight holes.
    Holes opened = holes;
    for (const Hole& h : holes) {
      // Only the fold at index `odd` goes through `open`; an empty optional adds nothing for that
      // hole, which is how a fold is left closed.
      if (i == odd) {
        if (auto other = open(h, regions[i], folds[i])) opened.insert(*other);
      } else {
        opened.insert(MirrorAcross(h, regions[i], folds[i]));
      }
    }
    holes = std::move(opened);
  }
  return holes;
}

// Turns a stored mistake code into the Indonesian phrase used in the explanation; any code not
// matched here, including "bergeser" from Make, falls through to the phrase for one hole moved out
// of place.
std::string MistakeText(const std::string& mistake) {
  if (mistake == "lipatan_terlewat") return "satu lipatan lupa dibuka";
  if (mistake == "disalin") return "lubang hanya digeser, tidak dicerminkan";
  if (mistake == "sumbu_salah") return "lubang dicerminkan terhadap garis yang salah";
  if (mistake == "belum_dibuka") return "hanya menggambar lubang pada kertas yang masih terlipat";
  return "satu lubang bergeser dari posisi seharusnya";
}

}  // namespace

// Reopens every fold except `skipped`, which contributes no mirror images, so the result lacks the
// holes that fold would have added.
Holes WithFoldLeftClosed(int size, const std::vector<FoldKind>& folds, const Holes& punches,
                         int skipped) {
  return UnfoldWith(size, folds, punches, skipped,
                    [](Hole, const Region&, FoldKind) { return std::optional<Hole>(); });
}

// For fold `copied`, each hole is shifted by half the region's width or height instead of
// mirrored; with c0 = 0 and c1 = 8, a hole at column 5 under kLeftOntoRight goes to column 1.
// Integer halving rounds an odd span down.
Holes WithHolesCopied(int size, const std::vector<FoldKind>& folds, const Holes& punches,
                      int copied) {
  return UnfoldWith(size, folds, punches, copied, [](Hole h, const Region& r, FoldKind f) {
    // Slid across by half the paper instead of turned over.
    const int half_c = (r.c1 - r.c0) / 2, half_r = (r.r1 - r.r0) / 2;
    switch (f) {
      case FoldKind::kLeftOntoRight:
        h.col -= half_c;
        break;
      case FoldKind::kRightOntoLeft:
        h.col += half_c;
        break;
      case FoldKind::kTopOntoBottom:
        h.row -= half_r;
        break;
      case FoldKind::kBottomOntoTop:
        h.row += half_r;
        break;
    }
    return std::optional<Hole>(h);
  });
}

// For fold `wrong`, mirrors each hole across the line at right angles to the real one: a
// left/right fold is opened as if top onto bottom, and any other fold as if left onto right.
Holes WithWrongLine(int size, const std::vector<FoldKind>& folds, const Holes& punches, int wrong) {
  return UnfoldWith(size, folds, punches, wrong, [](Hole h, const Region& r, FoldKind f) {
    return std::optional<Hole>(
        MirrorAcross(h, r, Vertical(f) ? FoldKind::kTopOntoBottom : FoldKind::kLeftOntoRight));
  });
}

// Fold codes are cast straight to FoldKind, and each option object supplies one hole set and its
// mistake code, so `options` and `mistakes` come out the same length and order.
PaperModel PaperModel::FromJson(const json::object& model) {
  PaperModel m;
  m.size = GetInt(model, "size");
  for (int f : ToInts(GetArray(model, "folds"))) m.folds.push_back(static_cast<FoldKind>(f));
  m.punches = HolesFromJson(GetArray(model, "punches"));
  for (const json::value& v : GetArray(model, "options")) {
    m.options.push_back(HolesFromJson(GetArray(v.get_object(), "holes")));
    m.mistakes.push_back(GetString(v.get_object(), "mistake"));
  }
  return m;
}

// Inverse of FromJson; `mistakes` is indexed by option position, so it must hold at least as many
// entries as `options`.
json::object PaperModel::ToJson() const {
  std::vector<int> fold_codes;
  for (FoldKind f : folds) fold_codes.push_back(static_cast<int>(f));
  json::array list;
  for (size_t i = 0; i < options.size(); ++i) {
    list.emplace_back(json::object{{"holes", HolesToJson(options[i])}, {"mistake", mistakes[i]}});
  }
  return {{"size", size},
          {"folds", FromInts(fold_codes)},
          {"punches", HolesToJson(punches)},
          {"options", std::move(list)}};
}

// Throws unless exactly five options are stored; each verdict is true only when that option's hole
// set equals the unfolded punches exactly.
std::array<bool, 5> LipatanPotongan::Judge(const json::object& model) const {
  const PaperModel m = PaperModel::FromJson(model);
  if (m.options.size() != 5) throw std::runtime_error("lipatan_potongan: five options expected");
  const Holes right = Unfold(m.size, m.folds, m.punches);
  std::array<bool, 5> verdict{};
  for (int i = 0; i < 5; ++i) verdict[i] = m.options[i] == right;
  return verdict;
}

Draft LipatanPotongan::Make(const Request& request, Random& random) const {
  PaperModel m;
  // Levels up to 3 get two folds, higher levels get three.
  const int fold_count = request.tingkat <= 3 ? 2 : 3;
  std::vector<Region> regions;
  // Fold kinds are drawn at random until Regions returns a non-empty list, because `last` below
  // needs at least one region.
  do {
    m.folds.clear();
    for (int i = 0; i < fold_count; ++i) m.folds.push_back(static_cast<FoldKind>(random.Below(4)));
    regions = Regions(m.size, m.folds);
  } while (regions.empty());
  const Region last = regions.back();
  // Punches never fill the folded paper: a sheet punched everywhere teaches nothing.
  const int cells = (last.c1 - last.c0) * (last.r1 - last.r0);
  // Two punches only when the folded paper has more than two cells and the question number is
  // even; otherwise one.
  const int punch_count = cells > 2 && request.nomor % 2 == 0 ? 2 : 1;
  // Loops until the container holds punch_count entries, so an insert that does not grow it is
  // retried with fresh positions inside the last region.
  while (static_cast<int>(m.punches.size()) < punch_count) {
    m.punches.insert(
        {last.c0 + random.Below(last.c1 - last.c0), last.r0 + random.Below(last.r1 - last.r0)});
  }
  const Holes right = Unfold(m.size, m.folds, m.punches);

  // Every slip, then as many as needed of a hole moved one cell, for the four distractors.
  std::vector<std::pair<Holes, std::string>> slips;
  // Three slips per fold, then the unopened punches themselves; the shuffle decides which of these
  // are tried first as distractors.
  for (int i = 0; i < fold_count; ++i) {
    slips.push_back({WithFoldLeftClosed(m.size, m.folds, m.punches, i), "lipatan_terlewat"});
    slips.push_back({WithHolesCopied(m.size, m.folds, m.punches, i), "disalin"});
    slips.push_back({WithWrongLine(m.size, m.folds, m.punches, i), "sumbu_salah"});
  }
  slips.push_back({m.punches, "belum_dibuka"});
  random.Shuffle(slips);
  // Up to 40 one-cell moves of the right answer are appended after the shuffled slips, so they are
  // used only when the slips give fewer than four distinct sets.
  for (int tries = 0; tries < 40; ++tries) {
    Holes moved = right;
    const Hole from = *std::next(moved.begin(), random.Below(static_cast<int>(moved.size())));
    const Hole to{from.col + random.Between(-1, 1), from.row + random.Between(-1, 1)};
    // Rejects moves that leave the sheet or land on an existing hole; an offset of 0, 0 lands on
    // `from` itself and is rejected the same way.
    if (to.col < 0 || to.row < 0 || to.col >= m.size || to.row >= m.size || moved.count(to)) {
      continue;
    }
    moved.erase(from);
    moved.insert(to);
    slips.push_back({moved, "bergeser"});
  }
  std::vector<std::pair<Holes, std::string>> wrong;
  for (const auto& slip : slips) {
    // Keeps a candidate only if it differs from the answer, is not empty and differs from every
    // kept one, taking the first four in list order.
    bool fresh = slip.first != right && !slip.first.empty();
    for (const auto& w : wrong) fresh = fresh && w.first != slip.first;
    if (fresh && wrong.size() < 4) wrong.push_back(slip);
  }
  // Fewer than four usable distractors abandons the whole draft with an exception.
  if (wrong.size() < 4) throw std::runtime_error("lipatan_potongan: too few distractors");
  // `w` advances only on distractor slots, so wrong[0..3] fill the four other slots in order
  // around answer_slot.
  for (int slot = 0, w = 0; slot < 5; ++slot) {
    if (slot == request.answer_slot) {
      m.options.push_back(right);
      m.mistakes.push_back("benar");
    } else {
      m.options.push_back(wrong[w].first);
      m.mistakes.push_back(wrong[w].second);
      ++w;
    }
  }

  // Two-digit question number, e.g. nomor 7 gives "07".
  char number[8];
  std::snprintf(number, sizeof number, "%02d", request.nomor);
  std::string text = "Buka lipatan satu per satu, mulai dari lipatan terakhir. ";
  size_t count = m.punches.size();
  // Walks the folds from last to first, stating a doubling at each: one punch under three folds
  // reads 1 to 2, 2 to 4, then 4 to 8.
  for (int i = fold_count - 1; i >= 0; --i) {
    text += "Membuka lipatan ke-" + std::to_string(i + 1) + " (" + FoldName(m.folds[i]) +
            ") mencerminkan setiap lubang terhadap garis lipatnya, sehingga " +
            std::to_string(count) + " lubang menjadi " + std::to_string(count * 2) + ". ";
    count *= 2;
  }
  // right.size() is the count from Unfold, and it is what the closing sentence quotes.
  text += "Hasilnya " + std::to_string(right.size()) +
          " lubang yang simetris terhadap setiap garis lipat: Pola " +
          OptionLabel(request.answer_slot) + ". ";
  // One note per wrong slot, in slot order, built from the mistake codes chosen above.
  std::vector<std::string> notes;
  for (int slot = 0; slot < 5; ++slot) {
    if (slot == request.answer_slot) continue;
    notes.push_back("Pola " + OptionLabel(slot) + ": " + MistakeText(m.mistakes[slot]));
  }
  text += "Pilihan lain muncul dari kekeliruan yang umum: " + JoinIndonesian(notes) + ".";
  Draft draft;
  draft.pertanyaan = std::string("Lipatan ") + number +
                     ": Kertas dilipat sesuai urutan gambar, lalu dilubangi menembus semua "
                     "lapisan. Bagaimana letak lubang setelah kertas dibuka kembali?";
  draft.pembahasan = text;
  draft.altPembahasan = "Pembahasan lipatan " + std::string(number) +
                        ": lipatan dibuka dari yang terakhir, setiap lubang dicerminkan terhadap "
                        "garis lipat, hasilnya " +
                        std::to_string(right.size()) + " lubang seperti Pola " +
                        OptionLabel(request.answer_slot) + ".";
  // Fold codes as digits, then "/" and each punch's column and row written back to back; folds 0
  // and 2 with a punch at (3,1) give "02/31".
  std::string signature;
  for (FoldKind f : m.folds) signature += std::to_string(static_cast<int>(f));
  for (const Hole& h : m.punches) signature += "/" + std::to_string(h.col) + std::to_string(h.row);
  draft.signature = signature;
  draft.model = m.ToJson();
  return draft;
}

}  // namespace lumra::spatial
