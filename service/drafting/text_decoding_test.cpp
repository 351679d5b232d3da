// Text files in the encodings learners' editors save, and what is not text at all.
#include "service/drafting/text_decoding.hpp"

#include <gtest/gtest.h>

#include "service/drafting/delimited_text.hpp"

namespace lumra::service::drafting {
namespace {

// Writes each unit low byte first or high byte first, after the matching mark unless mark is
// false.
std::string utf16(const std::u16string& text, bool little_endian, bool mark = true) {
  std::string out = mark ? (little_endian ? "\xFF\xFE" : "\xFE\xFF") : "";
  for (char16_t c : text) {
    char low = static_cast<char>(c & 0xFF), high = static_cast<char>(c >> 8);
    out += little_endian ? std::string{low, high} : std::string{high, low};
  }
  return out;
}

// Covers each path of decode_text: plain and marked UTF-8, both UTF-16 byte orders, a surrogate
// pair and the Windows-1252 fallback.
TEST(TextDecoding, ReadsTheEncodingsLearnersSave) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string expected;
  };
  const Case cases[] = {
      {"plain UTF-8", "Kata kerja: taberu \xE9\xA3\x9F\xE3\x81\xB9\xE3\x82\x8B",
       "Kata kerja: taberu 食べる"},
      {"UTF-8 with its mark", "\xEF\xBB\xBFSelamat pagi", "Selamat pagi"},
      {"UTF-16 little-endian", utf16(u"Ibu kota: Jakarta\r\n", true), "Ibu kota: Jakarta\r\n"},
      {"UTF-16 big-endian", utf16(u"Caf\u00e9 \u20ac5", false), "Café €5"},
      {"UTF-16 surrogate pair", utf16(u"A\U0001F600", true), "A\xF0\x9F\x98\x80"},
      {"Windows-1252 quotes and euro", "\x93Harga\x94 \x80 5 \xE9t\xE9", "“Harga” € 5 été"},
  };
  for (const auto& c : cases) {
    auto decoded = decode_text(c.bytes);
    ASSERT_TRUE(decoded) << c.name;
    EXPECT_EQ(*decoded, c.expected) << c.name;
  }
}

// Each case fails a different check: DEL, NUL, C0 controls, an undefined Windows-1252 byte, odd
// UTF-16 length, a lone surrogate and a C1 control.
TEST(TextDecoding, BinaryAndBrokenTextIsNotText) {
  // Splitting "\x7F" from "ELF" stops the hex escape running on into the E; the explicit lengths
  // keep the embedded NUL bytes.
  const std::pair<const char*, std::string> cases[] = {
      {"a program", std::string("\x7F"
                                "ELF\x02\x01\x01\0\0\0",
                                10)},
      {"NUL bytes", std::string("abc\0def", 7)},
      {"control characters", "teks\x01\x02"},
      {"byte undefined in Windows-1252", "teks \x81 lagi"},
      {"UTF-16 of odd length",
       "\xFF\xFE"
       "a\0b"},
      {"lone UTF-16 surrogate", utf16(u"\xD800x", true)},
      {"C1 control in UTF-8", "a\xC2\x85z"},
  };
  for (const auto& [name, bytes] : cases) EXPECT_FALSE(decode_text(bytes)) << name;
}

// tabulate_csv is expected to accept semicolon-separated rows with quoted fields and doubled
// quotes, turning them into tab-separated lines, and to refuse comma-laden prose and a single
// line.
TEST(DelimitedText, CsvRowsBecomeTabSeparatedAndProseStaysProse) {
  auto table = tabulate_csv(
      "Provinsi;Ibu kota\nJawa Barat;Bandung\n\"Jawa; Timur\";\"Kota \"\"Surabaya\"\"\"\n");
  ASSERT_TRUE(table);
  EXPECT_EQ(*table, "Provinsi\tIbu kota\nJawa Barat\tBandung\nJawa; Timur\tKota \"Surabaya\"\n");
  // CRLF line ends and a missing final newline are still read as a table.
  EXPECT_TRUE(tabulate_csv("a,b,c\r\n1,2,3\r\n4,5,6"));
  EXPECT_FALSE(
      tabulate_csv("Kalimat pertama, dengan koma.\nKalimat kedua tanpa.\nDan, ketiga, lagi."));
  EXPECT_FALSE(tabulate_csv("satu baris saja, dengan koma"));
}

}  // namespace
}  // namespace lumra::service::drafting
