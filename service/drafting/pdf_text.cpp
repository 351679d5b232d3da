#include "service/drafting/pdf_text.hpp"

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-global.h>
#include <poppler/cpp/poppler-image.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>

#include <memory>
#include <mutex>
#include <vector>

#include "service/drafting/material.hpp"
#include "service/drafting/ocr.hpp"

namespace lumra::service::drafting {

namespace {

// Longer documents are read up to here: the drafts need far less, and a learner's upload
// must not hold a worker for an hour.
constexpr int kMaxPages = 300;
// Reading a scanned page takes seconds; beyond this many the drafts gain little and the learner
// would wait far past the few minutes the page promises.
constexpr int kMaxScannedPages = 40;
// Scanned pages are read at a resolution the recogniser reads reliably.
constexpr double kScanDpi = 200;
// A page with fewer visible characters than this in its text layer is taken for a scan
// (page numbers and headers alone are not the page's text).
constexpr std::size_t kMinLayerCharacters = 24;

std::size_t visible_characters(const std::string& text) {
  std::size_t count = 0;
  for (unsigned char c : text) count += c > ' ' ? 1 : 0;
  return count;
}

// poppler reports damaged objects on the standard error stream; the job reports for itself.
void quiet_poppler() {
  static std::once_flag once;
  std::call_once(
      once, [] { poppler::set_debug_error_function([](const std::string&, void*) {}, nullptr); });
}

std::string ocr_page(const poppler::page& page) {
  poppler::page_renderer renderer;
  renderer.set_render_hint(poppler::page_renderer::antialiasing, true);
  renderer.set_render_hint(poppler::page_renderer::text_antialiasing, true);
  renderer.set_image_format(poppler::image::format_gray8);
  poppler::image image = renderer.render_page(&page, kScanDpi, kScanDpi);
  if (!image.is_valid() || image.format() != poppler::image::format_gray8) {
    throw ExtractionError("Halaman PDF hasil pindaian tidak dapat dibaca.");
  }
  return read_grey_pixels(reinterpret_cast<const unsigned char*>(image.const_data()), image.width(),
                          image.height(), image.bytes_per_row(), static_cast<int>(kScanDpi));
}

std::unique_ptr<poppler::document> open_document(std::string_view bytes) {
  quiet_poppler();
  // poppler reads from the buffer without copying and without writing to it.
  std::unique_ptr<poppler::document> document(
      poppler::document::load_from_raw_data(bytes.data(), static_cast<int>(bytes.size())));
  if (!document || document->pages() <= 0) {
    throw ExtractionError("Berkas PDF ini rusak dan tidak dapat dibaca.");
  }
  if (document->is_locked()) {
    throw ExtractionError("Berkas PDF ini dikunci kata sandi. Unggah salinan tanpa kata sandi.");
  }
  return document;
}

}  // namespace

void check_pdf(std::string_view bytes) { open_document(bytes); }

PdfText read_pdf(std::string_view bytes) {
  auto document = open_document(bytes);
  PdfText result;
  result.pages = document->pages();
  int pages = std::min(result.pages, kMaxPages);
  for (int i = 0; i < pages; ++i) {
    std::unique_ptr<poppler::page> page(document->create_page(i));
    if (!page) continue;
    auto utf8 = page->text(poppler::rectf(), poppler::page::non_raw_non_physical_layout).to_utf8();
    std::string text(utf8.begin(), utf8.end());
    if (visible_characters(text) < kMinLayerCharacters) {
      if (result.read_by_ocr >= kMaxScannedPages) continue;
      text = ocr_page(*page);
      ++result.read_by_ocr;
    }
    result.text += text;
    result.text += "\n\n";
  }
  return result;
}

}  // namespace lumra::service::drafting
