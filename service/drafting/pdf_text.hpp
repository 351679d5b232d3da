// PDF through poppler: the text layer of each page, and for a page without one (a scan) the
// page drawn to pixels and read by OCR.
#pragma once

#include <string>
#include <string_view>

namespace lumra::service::drafting {

struct PdfText {
  std::string text;
  int pages = 0;
  int read_by_ocr = 0;  // pages that had no text layer
};

// Throws ExtractionError for a damaged or password-locked file.
PdfText read_pdf(std::string_view bytes);
// Opens the document only: damaged, locked or empty files throw ExtractionError.
void check_pdf(std::string_view bytes);

}  // namespace lumra::service::drafting
