// The committed practice-set records: shape, ids, fixed rows, and the images they name.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "test_data.h"

namespace lumra::spatial {
namespace {
namespace json = boost::json;

// Loads the committed record of each set whose family MakeFamily recognises. Sets without a family
// are left out of every test that uses this list.
std::vector<std::pair<const SetInfo*, json::object>> WrittenSets() {
  std::vector<std::pair<const SetInfo*, json::object>> sets;
  for (const SetInfo& set : AllSets()) {
    if (MakeFamily(set.family)) sets.push_back({&set, testing::LoadSet(set)});
  }
  return sets;
}

TEST(Records, EverySetHasItsFieldsAndFortyQuestions) {
  const auto sets = WrittenSets();
  // An empty list would let every loop below pass without checking anything.
  ASSERT_FALSE(sets.empty());
  for (const auto& [set, record] : sets) {
    SCOPED_TRACE(std::string(set->family));
    EXPECT_EQ(record.at("slug").as_string(), set->slug);
    EXPECT_EQ(record.at("family").as_string(), set->family);
    EXPECT_EQ(record.at("nama").as_string(), set->nama);
    for (const char* text : {"title", "description", "h1", "intro"}) {
      EXPECT_FALSE(record.at(text).as_string().empty()) << text;
    }
    EXPECT_EQ(record.at("metode").as_array().size(), 4u);
    EXPECT_EQ(record.at("kesalahanUmum").as_array().size(), 2u);
    EXPECT_EQ(record.at("faq").as_array().size(), 2u);
    EXPECT_EQ(record.at("diterbitkan").as_string(), "2026-09-13");
    EXPECT_EQ(record.at("diperbarui").as_string(), "2026-09-13");

    const auto& soal = record.at("soal").as_array();
    ASSERT_EQ(soal.size(), 40u);
    EXPECT_EQ(record.at("jumlahSoal").as_int64(), 40);
    // Starts at 9 so that any level up to 9 lowers it, and at 0 for the maximum.
    int64_t lowest = 9, highest = 0;
    for (size_t i = 0; i < soal.size(); ++i) {
      const auto& q = soal[i].as_object();
      EXPECT_EQ(q.at("nomor").as_int64(), static_cast<int64_t>(i + 1));
      lowest = std::min(lowest, q.at("tingkat").as_int64());
      highest = std::max(highest, q.at("tingkat").as_int64());
      const auto& pilihan = q.at("pilihan").as_array();
      ASSERT_EQ(pilihan.size(), 5u);
      // Counts the options marked correct; exactly one must be, and its label must equal jawaban.
      int right = 0;
      for (int k = 0; k < 5; ++k) {
        const auto& option = pilihan[k].as_object();
        EXPECT_EQ(option.at("label").as_string(), OptionLabel(k));
        EXPECT_EQ(option.at("teks").as_string(), "Pola " + OptionLabel(k));
        if (option.at("benar").as_bool()) {
          ++right;
          EXPECT_EQ(q.at("jawaban").as_string(), OptionLabel(k));
        }
      }
      EXPECT_EQ(right, 1);
      for (const char* text : {"pertanyaan", "pembahasan", "altSoal", "altPembahasan"}) {
        EXPECT_FALSE(q.at(text).as_string().empty()) << text;
      }
    }
    // The stored range must match the questions, and below it must also match the family's
    // configured range.
    EXPECT_EQ(record.at("tingkatMin").as_int64(), lowest);
    EXPECT_EQ(record.at("tingkatMaks").as_int64(), highest);
    // The content spans the family's whole range.
    EXPECT_EQ(lowest, set->tingkatMin);
    EXPECT_EQ(highest, set->tingkatMaks);
  }
}

// Ids and paths are collected across all sets, so a clash between two families also fails.
// Question and explanation paths share one set, so neither kind may reuse a name of the other.
TEST(Records, IdsAndImagePathsAreUniqueAndFollowTheNumbering) {
  std::set<int64_t> ids;
  std::set<std::string> paths;
  for (const auto& [set, record] : WrittenSets()) {
    for (const auto& q : record.at("soal").as_array()) {
      const auto& question = q.as_object();
      const int64_t id = question.at("id").as_int64();
      const int nomor = static_cast<int>(question.at("nomor").as_int64());
      EXPECT_EQ(id, QuestionId(*set, nomor));
      // The bounds cover 400 ids: forty questions for each of the ten sets.
      EXPECT_GE(id, 25879);
      EXPECT_LE(id, 26278);
      EXPECT_TRUE(ids.insert(id).second) << id;
      const std::string soal(question.at("gambarSoal").as_string());
      const std::string bahas(question.at("gambarPembahasan").as_string());
      EXPECT_EQ(soal, QuestionImagePath(static_cast<int>(id)));
      EXPECT_EQ(bahas, ExplanationImagePath(static_cast<int>(id)));
      EXPECT_TRUE(paths.insert(soal).second);
      EXPECT_TRUE(paths.insert(bahas).second);
    }
  }
}

TEST(Records, FixedRowsOfTheFirstSet) {
  const SetInfo& set = *FindSet("jaring_benda");
  // Skipped rather than failed when this family is not built in.
  if (!MakeFamily(set.family)) GTEST_SKIP();
  const auto record = testing::LoadSet(set);
  const auto& first = record.at("soal").as_array()[0].as_object();
  // Fixed values for the first two questions catch any change to seeding, ids, level spread or
  // answer slots.
  EXPECT_EQ(first.at("id").as_int64(), 25886);
  EXPECT_EQ(first.at("tingkat").as_int64(), 3);
  EXPECT_EQ(first.at("pertanyaan").as_string(),
            "Jaring bentuk 01: Setelah jaring menjadi kubus, simbol mana yang berhadapan dengan "
            "kunci? Pilih pasangan yang benar.");
  EXPECT_EQ(first.at("gambarSoal").as_string(), "/media/spasial-baru-20260908/baru_q0008.png");
  EXPECT_EQ(first.at("gambarPembahasan").as_string(),
            "/media/spasial-baru-20260908/baru_e0008.png");
  EXPECT_EQ(first.at("altSoal").as_string(),
            "Soal jaring-jaring bangun ruang nomor 1 — psikotes kemampuan spasial");
  EXPECT_EQ(first.at("jawaban").as_string(), "E");

  const auto& second = record.at("soal").as_array()[1].as_object();
  EXPECT_EQ(second.at("id").as_int64(), 25896);
  EXPECT_EQ(second.at("tingkat").as_int64(), 3);
  EXPECT_EQ(second.at("pertanyaan").as_string(),
            "Jaring bentuk 02: Setelah jaring menjadi kubus, simbol mana yang berhadapan dengan "
            "kunci? Pilih pasangan yang benar.");
  EXPECT_EQ(second.at("jawaban").as_string(), "A");
  EXPECT_EQ(second.at("gambarSoal").as_string(), "/media/spasial-baru-20260908/baru_q0018.png");
  EXPECT_EQ(second.at("gambarPembahasan").as_string(),
            "/media/spasial-baru-20260908/baru_e0018.png");
}

// Width and height from the PNG header (IHDR, big-endian, bytes 16..23).
std::pair<int, int> PngSize(const std::string& path) {
  // A missing file or a short read leaves the stream failed and returns {0, 0}. That result then
  // fails the size expectations instead of crashing.
  std::ifstream in(path, std::ios::binary);
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  // Accepts the file when bytes 1 to 3 spell PNG, as they do in the PNG signature.
  if (!in || header[1] != 'P' || header[2] != 'N' || header[3] != 'G') return {0, 0};
  // Reads a big-endian 32-bit value: bytes 00 00 05 A0 at offset 16 give a width of 1440, and 00
  // 00 04 1A at offset 20 give a height of 1050.
  auto be = [&](int at) {
    return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
  };
  return {be(16), be(20)};
}

TEST(Records, EveryImageIsDrawnAtFullSize) {
  const std::string media = testing::MediaDir();
  // Record paths start with /media/ and the media folder name. The rest of the path is appended to
  // the local MediaDir to find the file.
  const std::string prefix = "/media/" + std::string(kMediaFolder);
  for (const auto& [set, record] : WrittenSets()) {
    for (const auto& q : record.at("soal").as_array()) {
      for (const char* field : {"gambarSoal", "gambarPembahasan"}) {
        const std::string path(q.as_object().at(field).as_string());
        // rfind from position 0 matches the prefix only at the start of the path.
        ASSERT_EQ(path.rfind(prefix, 0), 0u) << path;
        const auto [w, h] = PngSize(media + path.substr(prefix.size()));
        EXPECT_EQ(w, 1440) << path;
        EXPECT_EQ(h, 1050) << path;
      }
    }
  }
}

}  // namespace
}  // namespace lumra::spatial
