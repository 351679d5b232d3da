// The built-in drafter on a short lesson: every draft a valid question whose answer comes from
// the material, no stem twice, the same drafts for the same input, fewer drafts with a remark
// for thin material, and the focus honoured.
#include "service/drafting/builtin_drafter.hpp"

#include <gtest/gtest.h>

#include <set>

#include "service/drafting/material.hpp"

namespace lumra::service::drafting {
namespace {

// Mixes the shapes the drafter reads: definitions joined by adalah, merupakan and ialah; sentences
// carrying numbers; and a tab-separated table whose first row names the columns. The tests ask for
// up to 20 drafts from it.
const std::string kLesson = R"(Sistem Tata Surya

Tata surya adalah kumpulan benda langit yang terdiri atas Matahari dan objek yang terikat oleh gravitasinya.
Planet adalah benda langit yang mengorbit bintang dan memiliki massa cukup besar.
Asteroid adalah benda berbatu kecil yang mengelilingi Matahari, terutama di antara Mars dan Jupiter.
Komet merupakan benda langit dari es dan debu yang memiliki ekor ketika mendekati Matahari.
Meteor ialah batuan angkasa yang terbakar ketika memasuki atmosfer Bumi.
Satelit adalah benda langit yang mengorbit sebuah planet.

Jupiter merupakan planet terbesar dengan diameter sekitar 139.820 km. Bumi membutuhkan 365 hari untuk mengelilingi Matahari.
Cahaya Matahari mencapai Bumi dalam waktu sekitar 8 menit. Pada tahun 2006 Pluto digolongkan sebagai planet kerdil.
Merkurius adalah planet yang paling dekat dengan Matahari. Venus dikenal sebagai planet terpanas karena atmosfernya tebal.
Saturnus terkenal dengan cincin yang tersusun dari es dan batuan. Neptunus memiliki angin tercepat di tata surya.
Sekitar 71 persen permukaan Bumi tertutup air. Mars sering disebut planet merah karena tanahnya mengandung besi oksida.
Uranus berotasi dengan poros yang sangat miring dibanding planet lain.

Planet	Jumlah satelit
Bumi	1
Mars	2
Jupiter	95
Saturnus	146
Neptunus	16
)";

// ASCII-only lowercasing, byte by byte; the cast keeps bytes above 127 from reaching std::tolower
// as negative values.
std::string lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

TEST(BuiltinDrafter, DraftsAreValidQuestionsAnsweredByTheMaterial) {
  BuiltinDrafter drafter;
  // Both study modes run the same checks; only the expectations about family differ.
  for (const char* mode : {"hafalan", "latihan"}) {
    // The braces fill DraftRequest in order: count, focus, study_mode.
    auto result = drafter.draft(kLesson, {15, "", mode});
    ASSERT_EQ(result.drafts.size(), 15u) << mode << ": " << result.remark;
    EXPECT_TRUE(result.remark.empty()) << result.remark;
    std::set<std::string> stems;
    std::set<std::size_t> correct_places;
    std::set<std::string> families;
    for (const auto& draft : result.drafts) {
      // Stems are compared lowercased, so two stems that differ only in case still count as a
      // repeat.
      EXPECT_TRUE(stems.insert(lowered(draft.stem)).second) << "stem twice: " << draft.stem;
      std::set<std::string> bodies;
      int correct = 0;
      for (std::size_t i = 0; i < 5; ++i) {
        const auto& option = draft.options[i];
        EXPECT_FALSE(option.body.empty()) << draft.stem;
        bodies.insert(lowered(option.body));
        if (option.is_correct) {
          ++correct;
          correct_places.insert(i);
          // The correct body must appear somewhere in the lesson as a substring, ignoring case.
          EXPECT_NE(lowered(kLesson).find(lowered(option.body)), std::string::npos)
              << "answer not in the material: " << option.body;
          // Unlike the check above, the explanation must contain the correct body verbatim, with
          // case.
          EXPECT_NE(draft.explanation.find(option.body), std::string::npos) << draft.explanation;
        }
      }
      // Five distinct lowercased bodies means no two options are equal, ignoring case.
      EXPECT_EQ(bodies.size(), 5u) << "options repeat in: " << draft.stem;
      EXPECT_EQ(correct, 1) << draft.stem;
      EXPECT_GE(draft.difficulty, 1);
      EXPECT_LE(draft.difficulty, 5);
      EXPECT_NE(draft.explanation.find("Menurut materi"), std::string::npos);
      if (std::string(mode) == "latihan") {
        EXPECT_FALSE(draft.family.empty());
        families.insert(draft.family);
      } else {
        EXPECT_TRUE(draft.family.empty());
      }
    }
    // The correct option is not always in the same place, and the kinds of question vary.
    EXPECT_GE(correct_places.size(), 3u);
    if (std::string(mode) == "latihan") {
      EXPECT_GE(families.size(), 3u);
    }
  }
}

TEST(BuiltinDrafter, DistractorsAreOfTheAnswersKind) {
  BuiltinDrafter drafter;
  // Twenty drafts are enough to reach questions built from the satellite table.
  auto result = drafter.draft(kLesson, {20, "", "latihan"});
  int checked = 0;
  for (const auto& draft : result.drafts) {
    // The header text is matched in either case, however the stem quotes the column.
    if (draft.stem.find("Jumlah satelit") == std::string::npos &&
        draft.stem.find("jumlah satelit") == std::string::npos) {
      continue;
    }
    // Satellite counts are answered among other counts, not among words.
    for (const auto& option : draft.options) {
      // find_first_not_of gives npos only when the body is made of digits alone, so a count such
      // as 146 must compete with other counts.
      EXPECT_EQ(option.body.find_first_not_of("0123456789"), std::string::npos) << option.body;
    }
    ++checked;
  }
  // Keeps the check from passing vacuously when no draft came from the table.
  EXPECT_GT(checked, 0);
  for (const auto& draft : result.drafts) {
    // A find result other than 0 skips every stem that does not start with the phrase.
    if (draft.stem.find("Apa yang dimaksud dengan") != 0) continue;
    // A definition is answered among definitions: whole phrases, not single words.
    for (const auto& option : draft.options)
      EXPECT_NE(option.body.find(' '), std::string::npos) << option.body;
  }
}

// Each sheet alone offers a row only two other meanings; because both sheets share the Kata and
// Arti header, they pool into five.
TEST(BuiltinDrafter, TablesWithTheSameColumnsShareTheirValues) {
  // Two sheets of three rows each: alone neither has four distractors for a row.
  const std::string sheets =
      "Hewan\nKata\tArti\nneko\tkucing\ninu\tanjing\ntori\tburung\n\nLagi\nKata\tArti\nsakana\tikan"
      "\n"
      "uma\tkuda\nushi\tsapi\n";
  BuiltinDrafter drafter;
  // Five drafts are asked from six rows in total.
  auto result = drafter.draft(sheets, {5, "", "hafalan"});
  ASSERT_EQ(result.drafts.size(), 5u) << result.remark;
  // Every option, right or wrong, must come from the Arti column of either sheet.
  const std::set<std::string> meanings{"kucing", "anjing", "burung", "ikan", "kuda", "sapi"};
  for (const auto& draft : result.drafts) {
    EXPECT_NE(draft.stem.find("apa arti untuk Kata"), std::string::npos) << draft.stem;
    for (const auto& option : draft.options)
      EXPECT_TRUE(meanings.contains(option.body)) << option.body;
  }
}

TEST(BuiltinDrafter, SameInputSameDrafts) {
  BuiltinDrafter drafter;
  // Two calls on the same object with the same count, focus and mode.
  auto first = drafter.draft(kLesson, {10, "planet", "latihan"});
  auto second = drafter.draft(kLesson, {10, "planet", "latihan"});
  ASSERT_EQ(first.drafts.size(), second.drafts.size());
  for (std::size_t i = 0; i < first.drafts.size(); ++i) {
    EXPECT_EQ(first.drafts[i].stem, second.drafts[i].stem);
    // Compares bodies and correctness position by position, so the place of the correct option is
    // deterministic too.
    for (std::size_t o = 0; o < 5; ++o) {
      EXPECT_EQ(first.drafts[i].options[o].body, second.drafts[i].options[o].body);
      EXPECT_EQ(first.drafts[i].options[o].is_correct, second.drafts[i].options[o].is_correct);
    }
  }
}

TEST(BuiltinDrafter, FocusComesFirst) {
  BuiltinDrafter drafter;
  // The focus names two topics; the first two drafts must mention at least one of them.
  auto result = drafter.draft(kLesson, {5, "komet dan asteroid", "hafalan"});
  ASSERT_EQ(result.drafts.size(), 5u);
  // Looks in the stem and the explanation together, lowercased.
  auto about_focus = [](const collections::Question& draft) {
    std::string all = lowered(draft.stem + " " + draft.explanation);
    return all.find("komet") != std::string::npos || all.find("asteroid") != std::string::npos;
  };
  EXPECT_TRUE(about_focus(result.drafts[0])) << result.drafts[0].stem;
  EXPECT_TRUE(about_focus(result.drafts[1])) << result.drafts[1].stem;

  // A focus absent from the lesson still yields the full count, with a remark saying it was not
  // found.
  auto elsewhere = drafter.draft(kLesson, {5, "fotosintesis", "hafalan"});
  EXPECT_EQ(elsewhere.drafts.size(), 5u);
  EXPECT_NE(elsewhere.remark.find("tidak ditemukan"), std::string::npos) << elsewhere.remark;
}

TEST(BuiltinDrafter, ThinMaterialGivesFewerDraftsAndSaysSo) {
  BuiltinDrafter drafter;
  const std::string thin =
      "Ibu kota Indonesia adalah Jakarta yang terletak di Pulau Jawa. Gunung tertinggi di Pulau "
      "Jawa "
      "adalah Semeru dengan tinggi 3676 meter. Danau Toba terletak di Sumatra Utara dan terbentuk "
      "dari "
      "letusan gunung api purba. Sungai terpanjang di Indonesia adalah Kapuas di Kalimantan Barat.";
  // Twenty drafts are asked of four sentences; some but fewer come back, and the remark quotes the
  // requested number.
  auto result = drafter.draft(thin, {20, "", "hafalan"});
  EXPECT_GT(result.drafts.size(), 0u);
  EXPECT_LT(result.drafts.size(), 20u);
  EXPECT_NE(result.remark.find("dari 20 yang diminta"), std::string::npos) << result.remark;

  // Material with nothing to draft throws instead of returning an empty result.
  EXPECT_THROW(drafter.draft("Halo.", {5, "", "hafalan"}), ExtractionError);
}

}  // namespace
}  // namespace lumra::service::drafting
