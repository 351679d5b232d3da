/*
 * Holds the fixed table of the ten question sets and derives from it each question's id, image
 * paths, difficulty level and answer letter. MakeFamily passes a family name to the two family
 * builders in turn.
 */
#include "sets.h"

#include <algorithm>
#include <cstdio>

#include "random.h"

namespace lumra::spatial {

const std::vector<SetInfo>& AllSets() {
  // A function-local static, so the pointers FindSet returns stay valid for the whole run.
  static const std::vector<SetInfo> sets = {
      {1, "jaring_benda", "cara-mengerjakan-soal-jaring-jaring-kubus", "Jaring-jaring Bangun Ruang",
       3, 5, 8},
      {2, "siluet_berlekuk", "soal-rotasi-bangun-datar-psikotes", "Rotasi Siluet Berlekuk", 2, 5,
       1},
      {3, "lipatan_potongan", "soal-lipatan-kertas-dan-potongan-psikotes",
       "Lipatan dan Potongan Kertas", 3, 4, 2},
      {4, "roda_sabuk", "soal-arah-putaran-roda-dan-sabuk", "Roda, Sabuk, dan Roda Gigi", 2, 5, 3},
      {5, "jalur_bercabang", "soal-menelusuri-jalur-dan-labirin-psikotes",
       "Penelusuran Jalur Bercabang", 3, 5, 4},
      {6, "keping_pelengkap", "soal-keping-pelengkap-psikotes", "Keping Pelengkap", 2, 5, 5},
      {7, "lapisan_transparan", "soal-lapisan-transparan-psikotes", "Lapisan Transparan", 3, 4, 6},
      {8, "piringan_radial", "soal-perputaran-piringan-sektor", "Perputaran Piringan Sektor", 2, 3,
       7},
      {9, "anyaman_pita", "soal-urutan-lapisan-anyaman-pita", "Urutan Lapisan Anyaman", 3, 4, 9},
      {10, "tampak_bangunan", "soal-tampak-bangunan-dari-denah", "Tampak Bangunan dari Denah", 2, 5,
       10},
  };
  return sets;
}

const SetInfo* FindSet(std::string_view family) {
  for (const SetInfo& set : AllSets()) {
    if (set.family == family) return &set;
  }
  return nullptr;
}

// For set 4 (offset 3), question 2 gets 25878 + 10 + 3 = 25891.
int QuestionId(const SetInfo& set, int nomor) { return kIdBase + 10 * (nomor - 1) + set.offset; }

std::string ImageNumber(int id) {
  char digits[16];
  // The id minus the base, padded to four digits, so 25891 gives "0013".
  std::snprintf(digits, sizeof digits, "%04d", id - kIdBase);
  return digits;
}

std::string QuestionImagePath(int id) {
  return "/media/" + std::string(kMediaFolder) + "/baru_q" + ImageNumber(id) + ".png";
}

std::string ExplanationImagePath(int id) {
  return "/media/" + std::string(kMediaFolder) + "/baru_e" + ImageNumber(id) + ".png";
}

int TingkatFor(const SetInfo& set, int nomor) {
  const int levels = set.tingkatMaks - set.tingkatMin + 1;
  // Integer division splits the 40 numbers into equal runs. Set 4 spans levels 2..5, so questions
  // 1–10 get 2, 11–20 get 3, and 31–40 get 5.
  return set.tingkatMin + (nomor - 1) * levels / kQuestionsPerSet;
}

namespace {
struct FixedAnswer {
  std::string_view family;
  int nomor;
  int slot;
};
// Rows of set 1 whose answers are part of the published content.
constexpr FixedAnswer kFixedAnswers[] = {{"jaring_benda", 1, 4}, {"jaring_benda", 2, 0}};
}  // namespace

std::vector<int> AnswerSlots(const SetInfo& set) {
  std::vector<int> slots;
  // Before shuffling, i % 5 puts each letter 0..4 in exactly eight rows.
  for (int i = 0; i < kQuestionsPerSet; ++i) slots.push_back(i % 5);
  Random random = Random::For(set.family, 0);
  random.Shuffle(slots);
  for (const FixedAnswer& fixed : kFixedAnswers) {
    if (fixed.family != set.family) continue;
    const int at = fixed.nomor - 1;
    // Swap with a later free row holding the wanted letter, so the letters stay balanced.
    for (int j = 0; j < kQuestionsPerSet; ++j) {
      const bool is_fixed_row = std::any_of(
          std::begin(kFixedAnswers), std::end(kFixedAnswers),
          [&](const FixedAnswer& f) { return f.family == set.family && f.nomor - 1 == j; });
      // The first row that is not itself fixed and holds the wanted letter trades letters with the
      // fixed row, so every letter still appears eight times.
      if (slots[j] == fixed.slot && !is_fixed_row) {
        std::swap(slots[j], slots[at]);
        break;
      }
    }
    // Assigned in every case, so the row gets its letter even when no swap partner was found.
    slots[at] = fixed.slot;
  }
  return slots;
}

std::unique_ptr<Family> MakeFamily(std::string_view family) {
  if (auto made = MakeFamilyA(family)) return made;
  // For a name MakeFamilyA does not make, whatever MakeFamilyB returns is passed on, null
  // included.
  return MakeFamilyB(family);
}

}  // namespace lumra::spatial
