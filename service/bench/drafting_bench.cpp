// Drafting time per page: a 20-page PDF with a text layer and one photo of notes read by OCR,
// each read and drafted the way a worker does it. Prints the time per page next to the goals
// (at most 1 s per text page, 5 s per photo).
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "service/drafting/builtin_drafter.hpp"
#include "service/drafting/material.hpp"
#include "service/drafting/testing/fixtures.hpp"

namespace drafting = lumra::service::drafting;

namespace {

// Sentences of the kinds the drafter asks about, varied per page so no two pages repeat.
std::vector<std::string> page_lines(int page) {
  const char* terms[] = {"Fotosintesis", "Respirasi", "Transpirasi", "Osmosis",
                         "Difusi",       "Klorofil",  "Stomata",     "Xilem",
                         "Floem",        "Kambium",   "Epidermis",   "Mitokondria"};
  std::vector<std::string> lines;
  lines.push_back("Bab " + std::to_string(page + 1) + ": Tumbuhan dan lingkungannya");
  for (int i = 0; i < 12; ++i) {
    const std::string term = terms[(page + i) % 12];
    switch (i % 3) {
      case 0:
        lines.push_back(term + " " + std::to_string(page + 1) + " adalah proses penting nomor " +
                        std::to_string(i + 1) + " pada jaringan tumbuhan.");
        break;
      case 1:
        lines.push_back("Pada tahun " + std::to_string(1900 + page * 3 + i) +
                        " para ahli meneliti " + term + " di laboratorium Bogor.");
        break;
      default:
        lines.push_back("Sekitar " + std::to_string(10 + page + i) +
                        " persen sel daun berperan dalam " + term + " ketika cahaya cukup.");
    }
  }
  return lines;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double draft(drafting::MaterialKind kind, const std::string& bytes, std::size_t& drafts) {
  drafting::BuiltinDrafter drafter;
  auto start = std::chrono::steady_clock::now();
  auto material = drafting::extract_material(kind, bytes);
  auto result = drafter.draft(material.text, {20, "", "latihan"});
  drafts = result.drafts.size();
  return seconds_since(start);
}

}  // namespace

int main() {
  std::vector<drafting::testing::Lines> pages;
  for (int page = 0; page < 20; ++page) pages.push_back(page_lines(page));
  const std::string pdf = drafting::testing::pdf_with_text(pages);

  // A phone photo of a page of notes: 3000 x 4000 pixels.
  drafting::testing::Lines notes = page_lines(0);
  const std::string photo = drafting::testing::photo_of_text(notes, 3000, 4000, 64);

  // Warm-up: the OCR engine loads its language models once per worker thread.
  std::size_t drafts = 0;
  drafting::extract_material(drafting::MaterialKind::image,
                             drafting::testing::png_of_text({"Pemanasan mesin pembaca teks."}));

  double pdf_seconds = draft(drafting::MaterialKind::pdf, pdf, drafts);
  std::printf(
      "PDF 20 halaman (%zu KB): %.3f s total, %.3f s per halaman, %zu draf (sasaran <= 1 s per "
      "halaman: %s)\n",
      pdf.size() / 1024, pdf_seconds, pdf_seconds / 20, drafts,
      pdf_seconds / 20 <= 1.0 ? "tercapai" : "TIDAK");
  double photo_seconds = draft(drafting::MaterialKind::image, photo, drafts);
  std::printf(
      "Foto catatan 3000x4000 (%zu KB, OCR): %.3f s, %zu draf (sasaran <= 5 s per foto: %s)\n",
      photo.size() / 1024, photo_seconds, drafts, photo_seconds <= 5.0 ? "tercapai" : "TIDAK");
  return 0;
}
