// Reading each accepted format with the library made for it, from fixtures the test draws, and
// telling the kind of a file by its content.
#include "service/drafting/material.hpp"

#include <gtest/gtest.h>

#include "service/drafting/testing/fixtures.hpp"

namespace lumra::service::drafting {
namespace {

namespace fixtures = testing;

// Produces little-endian UTF-16 with its byte order mark, correct only for ASCII input because
// each char becomes one code unit.
std::string utf16le(const std::string& ascii) {
  std::string out = "\xFF\xFE";
  for (char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

// A plain substring test, so expected words may include tab and newline to check layout.
bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Each case goes through detect_kind and then extract_material, so detection and reading are
// checked together.
TEST(Material, EachFormatYieldsItsWords) {
  struct Case {
    const char* name;
    std::string bytes;
    MaterialKind kind;
    std::vector<std::string> words;
  };
  // Table cases expect cells joined by tabs and rows ended by newlines, the layout Material
  // promises.
  const Case cases[] = {
      {"PDF with text",
       fixtures::pdf_with_text({{"Fotosintesis adalah proses pembuatan makanan pada tumbuhan."},
                                {"Klorofil menyerap cahaya matahari."}}),
       MaterialKind::pdf,
       {"Fotosintesis adalah proses", "Klorofil menyerap"}},
      {"scanned PDF page",
       fixtures::scanned_pdf({"Proklamasi kemerdekaan Indonesia", "dibacakan pada tahun 1945",
                              "di Jakarta oleh Soekarno."}),
       MaterialKind::pdf,
       {"Proklamasi", "kemerdekaan", "1945", "Jakarta"}},
      {"Word with a table",
       fixtures::docx_with_table(
           {"Daftar ibu kota provinsi"},
           {{"Provinsi", "Ibu kota"}, {"Jawa Barat", "Bandung"}, {"Bali", "Denpasar"}}),
       MaterialKind::docx,
       {"Daftar ibu kota provinsi\n", "Jawa Barat\tBandung\n", "Bali\tDenpasar\n"}},
      {"Excel with two sheets",
       fixtures::xlsx_with_sheets({{"Kosakata", {{"Kata", "Arti"}, {"makan", "taberu"}}},
                                   {"Angka", {{"Tahun", "Peristiwa"}, {"1945", "Proklamasi"}}}}),
       MaterialKind::xlsx,
       {"Kosakata\n", "makan\ttaberu\n", "Angka\n", "1945\tProklamasi\n"}},
      {"UTF-16 CSV",
       utf16le("Kata,Arti\r\nneko,kucing\r\ninu,anjing\r\n"),
       MaterialKind::text,
       {"neko\tkucing\n", "inu\tanjing\n"}},
      {"PNG of printed Indonesian text",
       fixtures::png_of_text(
           {"Ibu kota Indonesia adalah Jakarta.", "Pulau terbesar adalah Kalimantan."}),
       MaterialKind::image,
       {"Ibu kota Indonesia", "Jakarta", "Kalimantan"}},
  };
  // ASSERT stops the test at a case whose kind cannot be detected, before extracting with a
  // missing kind.
  for (const auto& c : cases) {
    auto kind = detect_kind(c.bytes);
    ASSERT_TRUE(kind) << c.name;
    EXPECT_EQ(*kind, c.kind) << c.name;
    Material material = extract_material(*kind, c.bytes);
    for (const auto& word : c.words)
      EXPECT_TRUE(has(material.text, word)) << c.name << " lacks " << word << " in:\n"
                                            << material.text;
  }
}

// Three drawn pages must give a pages count of 3 through read_pdf.
TEST(Material, PdfPagesAreCounted) {
  auto bytes = fixtures::pdf_with_text({{"Halaman satu berisi teks yang cukup panjang."},
                                        {"Halaman dua berisi teks yang cukup panjang."},
                                        {"Halaman tiga berisi teks yang cukup panjang."}});
  EXPECT_EQ(extract_material(MaterialKind::pdf, bytes).pages, 3);
}

TEST(Material, KindComesFromTheContentNotTheName) {
  // Explicit lengths keep the embedded zero bytes, which would otherwise end a char string early.
  const std::pair<const char*, std::string> refused[] = {
      {"a program", std::string("\x7F"
                                "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0",
                                16)},
      {"a zip that is no office file", fixtures::zip_of({{"readme.txt", "hello"}})},
      {"a GIF", "GIF89a\x01\0\x01\0\0\0\0"},
      {"random bytes", std::string("\x00\xff\x10\x80\x00\x01\x02", 7)},
  };
  for (const auto& [name, bytes] : refused) EXPECT_FALSE(detect_kind(bytes)) << name;
  // Sixteen bytes with WEBP at offset 8 pass the length check and count as an image.
  EXPECT_EQ(detect_kind(std::string("RIFF\x10\0\0\0WEBPVP8 ", 16)), MaterialKind::image);
  // The compound-file signature alone decides doc, whatever follows; the content is only checked
  // when it is read.
  EXPECT_EQ(detect_kind("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 rest"), MaterialKind::doc);
}

// Every kind has a way to fail when read, and each failure must carry a message for the learner.
TEST(Material, UnreadableFilesAreRefusedWithAReason) {
  const std::pair<MaterialKind, std::string> cases[] = {
      {MaterialKind::pdf, "%PDF-1.4\nrusak sama sekali"},
      {MaterialKind::doc, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 bukan dokumen Word"},
      {MaterialKind::image, "\x89PNG\r\n\x1A\n rusak"},
      {MaterialKind::docx, fixtures::zip_of({{"word/other.xml", "<a/>"}})},
      {MaterialKind::text, "   \n\t  \n"},
  };
  // try and catch instead of EXPECT_THROW, so the message of the error can be inspected.
  for (const auto& [kind, bytes] : cases) {
    try {
      extract_material(kind, bytes);
      ADD_FAILURE() << kind_name(kind) << " was read";
    } catch (const ExtractionError& error) {
      EXPECT_FALSE(std::string(error.what()).empty());
    }
  }
  // check_readable refuses a damaged PDF at upload time but lets a well-formed one through.
  EXPECT_THROW(check_readable(MaterialKind::pdf, "%PDF-1.4\nrusak"), ExtractionError);
  EXPECT_NO_THROW(check_readable(MaterialKind::pdf, fixtures::pdf_with_text({{"Isi."}})));
}

}  // namespace
}  // namespace lumra::service::drafting
