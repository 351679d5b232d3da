/*
 * Builds and checks silhouette-rotation questions. Grow makes a random chiral shape of unit
 * squares with notches, and Make poses five options from it: one turned copy, one copy with a
 * notch moved on harder levels, and turned mirror images for the rest. SilhouetteModel carries the
 * reference and options to and from JSON, and Judge reads that JSON back to mark which options are
 * pure turns. Make also writes the Indonesian question and explanation texts, naming each option
 * through Compare, which turns it back by its stored quarter turns.
 */
#include <cstdio>
#include <optional>
#include <set>
#include <stdexcept>
#include <tuple>

#include "json_io.h"
#include "records.h"
#include "siluet_berlekuk/siluet_berlekuk.h"
#include "text_util.h"

namespace lumra::spatial {
namespace json = boost::json;
namespace {

// Reads "squares" as [col,row] pairs and "notches" as [col,row,side] triples; a shorter inner
// array makes at() throw std::out_of_range. The shape is returned as stored, not normalized.
Silhouette ShapeFromJson(const json::object& object) {
  Silhouette shape;
  for (const json::value& v : GetArray(object, "squares")) {
    const auto p = ToInts(v.get_array());
    shape.squares.push_back({p.at(0), p.at(1)});
  }
  for (const json::value& v : GetArray(object, "notches")) {
    const auto p = ToInts(v.get_array());
    shape.notches.push_back({p.at(0), p.at(1), p.at(2)});
  }
  return shape;
}

// Uses the same array layout ShapeFromJson reads, so ToJson's option objects can be read back by
// it.
json::object ShapeToJson(const Silhouette& shape) {
  json::array squares, notches;
  for (const Square& s : shape.squares) squares.emplace_back(FromInts({s.col, s.row}));
  for (const Notch& n : shape.notches) notches.emplace_back(FromInts({n.col, n.row, n.side}));
  return {{"squares", std::move(squares)}, {"notches", std::move(notches)}};
}

struct Level {
  int squares;
  int notches;
  std::vector<int> angles;  // extra drawing angles to choose from
  bool moved_notch;         // one distractor has a notch moved
};

// Levels 2 to 4 step up gradually; every other value, 1 included, gets the hardest settings of
// eight squares, two notches and angles of 30 or 60 degrees.
Level LevelFor(int tingkat) {
  switch (tingkat) {
    case 2:
      return {5, 0, {0}, false};
    case 3:
      return {6, 1, {0}, false};
    case 4:
      return {7, 1, {0, 45}, true};
    default:
      return {8, 2, {30, 60}, true};
  }
}

// Indexed 0 top, 1 right, 2 bottom, 3 left, the order of Notch::side, so a notch's side also picks
// the neighbouring square across that edge.
constexpr int kDc[] = {0, 1, 0, -1};
constexpr int kDr[] = {-1, 0, 1, 0};

// Whole shapes are retried until one is chiral, because a symmetric shape's mirror image would
// also be a correct answer.
Silhouette Grow(const Level& level, Random& random) {
  for (;;) {
    Silhouette shape;
    shape.squares.push_back({0, 0});
    // Coordinates can go negative while growing, so the size is measured on a normalized copy.
    // Example: adding a fifth square to either end of a row of four measures 5 wide and is taken
    // back.
    while (static_cast<int>(shape.squares.size()) < level.squares) {
      const Square from = random.Pick(shape.squares);
      const int dir = random.Below(4);
      const Square next{from.col + kDc[dir], from.row + kDr[dir]};
      if (HasSquare(shape, next.col, next.row)) continue;
      shape.squares.push_back(next);
      const Silhouette n = Normalize(shape);
      int w = 0, h = 0;
      for (const Square& s : n.squares) {
        w = std::max(w, s.col + 1);
        h = std::max(h, s.row + 1);
      }
      if (w > 4 || h > 4) shape.squares.pop_back();  // keep it compact enough to read small
    }
    while (static_cast<int>(shape.notches.size()) < level.notches) {
      const Square at = random.Pick(shape.squares);
      const Notch notch{at.col, at.row, random.Below(4)};
      // An edge shared with a neighbouring square cannot take a notch, so that pick is redrawn.
      if (HasSquare(shape, at.col + kDc[notch.side], at.row + kDr[notch.side])) continue;
      bool same_square = false;
      // At most one notch per square, the same rule MoveNotch keeps.
      for (const Notch& n : shape.notches) same_square |= n.col == at.col && n.row == at.row;
      if (!same_square) shape.notches.push_back(notch);
    }
    shape = Normalize(shape);
    if (IsChiral(shape)) return shape;
  }
}

// The shape with one notch moved to another outer edge: neither a turn nor a mirror image.
std::optional<Silhouette> MoveNotch(const Silhouette& shape, Random& random) {
  // Returns nullopt after 50 tries, and Make then grows a new reference. The shape needs at least
  // one notch, since the index is drawn below notches.size().
  for (int attempt = 0; attempt < 50; ++attempt) {
    Silhouette moved = shape;
    Notch& notch = moved.notches[random.Below(static_cast<int>(moved.notches.size()))];
    const Square at = random.Pick(moved.squares);
    notch = {at.col, at.row, random.Below(4)};
    moved = Normalize(moved);
    // One notch a square at most: two would run into each other.
    std::set<std::pair<int, int>> squares;
    for (const Notch& n : moved.notches) squares.insert({n.col, n.row});
    if (!NotchesOnOuterEdges(moved) || squares.size() != moved.notches.size()) continue;
    // Rejecting turns of the mirror as well keeps this option apart from the mirror distractors,
    // so Compare names it kOther.
    if (!IsTurnOf(shape, moved) && !IsTurnOf(Mirror(shape), moved)) return moved;
  }
  return std::nullopt;
}

std::string TurnText(int degrees) { return std::to_string(degrees) + "° searah jarum jam"; }

}  // namespace

// Each option object holds squares and notches next to its "turns" and "angle" integers, the flat
// layout ToJson writes.
SilhouetteModel SilhouetteModel::FromJson(const json::object& model) {
  SilhouetteModel m;
  m.reference = ShapeFromJson(GetObject(model, "reference"));
  for (const json::value& v : GetArray(model, "options")) {
    const json::object& o = v.get_object();
    m.options.push_back({ShapeFromJson(o), GetInt(o, "turns"), GetInt(o, "angle")});
  }
  return m;
}

json::object SilhouetteModel::ToJson() const {
  json::array list;
  for (const SilhouetteOption& o : options) {
    json::object item = ShapeToJson(o.shape);
    item["turns"] = o.turns;
    item["angle"] = o.angle;
    list.emplace_back(std::move(item));
  }
  return {{"reference", ShapeToJson(reference)}, {"options", std::move(list)}};
}

// The option shape was stored as Turn(base, turns), so turning back by -turns recovers the
// normalized base. The drawing angle plays no part.
Likeness Compare(const Silhouette& reference, const SilhouetteOption& option) {
  const Silhouette back = Turn(option.shape, -option.turns);
  if (back == Normalize(reference)) return Likeness::kSame;
  if (back == Mirror(reference)) return Likeness::kMirror;
  return Likeness::kOther;
}

// Only the shapes decide the verdict; stored turns and angles are not consulted. Anything but five
// options throws.
std::array<bool, 5> SiluetBerlekuk::Judge(const json::object& model) const {
  const SilhouetteModel m = SilhouetteModel::FromJson(model);
  if (m.options.size() != 5) throw std::runtime_error("siluet_berlekuk: five options expected");
  std::array<bool, 5> verdict{};
  for (int i = 0; i < 5; ++i) verdict[i] = IsTurnOf(m.reference, m.options[i].shape);
  return verdict;
}

Draft SiluetBerlekuk::Make(const Request& request, Random& random) const {
  const Level level = LevelFor(request.tingkat);
  SilhouetteModel m;
  std::optional<Silhouette> moved;
  // On levels that need a moved-notch distractor, regrows until MoveNotch succeeds.
  do {
    m.reference = Grow(level, random);
    moved = level.moved_notch ? MoveNotch(m.reference, random) : std::nullopt;
  } while (level.moved_notch && !moved);

  // Options of one kind each get a different quarter turn and angle, so no two look alike.
  std::set<std::tuple<int, int, int>> used;
  // Draws poses for one kind (0 answer, 1 moved notch, 2 mirror) until a (turns, angle) not yet
  // used by that kind comes up. The answer is never shown at 0 turns and 0 degrees, which would
  // match the example outright. On level 2 the four mirror slots have exactly four poses, so each
  // quarter turn appears once.
  auto pose = [&](int kind, bool allow_upright) {
    for (;;) {
      const int turns = random.Below(4);
      const int angle = random.Pick(level.angles);
      if (!allow_upright && turns == 0 && angle == 0) continue;
      if (used.insert({kind, turns, angle}).second) return std::pair{turns, angle};
    }
  };
  int moved_slot = -1;
  if (moved) {
    do moved_slot = random.Below(5);
    while (moved_slot == request.answer_slot);
  }
  for (int slot = 0; slot < 5; ++slot) {
    const int kind = slot == request.answer_slot ? 0 : slot == moved_slot ? 1 : 2;
    const auto [turns, angle] = pose(kind, kind != 0);
    const Silhouette base = kind == 0 ? m.reference : kind == 1 ? *moved : Mirror(m.reference);
    // Stored already turned; turns are kept for Compare and the angle only for drawing.
    m.options.push_back({Turn(base, turns), turns, angle});
  }

  char number[8];
  // Two-digit number, e.g. nomor 7 gives "07".
  std::snprintf(number, sizeof number, "%02d", request.nomor);
  const SilhouetteOption& right = m.options[request.answer_slot];
  // Example: 3 turns drawn at 45 degrees give (270 + 45) % 360 = 315.
  const int degrees = (right.turns * 90 + right.angle) % 360;
  std::vector<std::string> mirrors, others;
  for (int slot = 0; slot < 5; ++slot) {
    const Likeness likeness = Compare(m.reference, m.options[slot]);
    if (likeness == Likeness::kMirror) mirrors.push_back("Pola " + OptionLabel(slot));
    if (likeness == Likeness::kOther) others.push_back("Pola " + OptionLabel(slot));
  }
  Draft draft;
  draft.pertanyaan = std::string("Siluet ") + number +
                     ": Bentuk mana yang sama dengan siluet contoh setelah diputar saja, tanpa "
                     "dibalik?";
  std::string text =
      "Putar kembali setiap pilihan ke posisi contoh, lalu periksa letak lekuk dan tonjolannya. "
      "Pola " +
      OptionLabel(request.answer_slot) + " adalah contoh yang diputar " + TurnText(degrees) +
      ": setelah diputar balik, semua persegi dan lekuknya berimpit tepat dengan contoh. ";
  // Every slot that is neither the answer nor the moved one is a mirror, so at least three names
  // are listed; others fills only when a notch was moved.
  text += JoinIndonesian(mirrors) + (mirrors.size() == 1 ? " adalah" : " semuanya") +
          " cerminan contoh: jika tepinya ditelusuri searah jarum jam, urutan tonjolan dan "
          "lekuknya terbalik, sehingga putaran berapa pun tidak membuatnya berimpit dengan contoh "
          "tanpa dibalik lebih dulu. ";
  if (!others.empty()) {
    text += JoinIndonesian(others) +
            " memang diputar, tetapi letak salah satu lekuknya berbeda dari contoh. ";
  }
  draft.pembahasan = text + "Jawaban: Pola " + OptionLabel(request.answer_slot) + ".";
  draft.altPembahasan = "Pembahasan siluet " + std::string(number) +
                        ": setiap pilihan diputar kembali ke posisi contoh; Pola " +
                        OptionLabel(request.answer_slot) +
                        " berimpit tepat, pilihan lain berupa cerminan atau lekuknya berbeda.";
  // Grow keeps the normalized reference within 4 by 4, so each column and row is a single digit.
  // Example: squares (0,0),(1,0) with notch (0,0,2) give "0010n002".
  std::string signature;
  for (const Square& s : m.reference.squares)
    signature += std::to_string(s.col) + std::to_string(s.row);
  for (const Notch& n : m.reference.notches) {
    signature += "n" + std::to_string(n.col) + std::to_string(n.row) + std::to_string(n.side);
  }
  draft.signature = signature;
  draft.model = m.ToJson();
  return draft;
}

}  // namespace lumra::spatial
