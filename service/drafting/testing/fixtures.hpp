// Small material files drawn by the tests themselves: PDFs with and without a text layer, a
// picture of printed text, Word and Excel files. Each is a few kilobytes.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace lumra::service::drafting::testing {

using Lines = std::vector<std::string>;

// One page per entry, each line written as text.
std::string pdf_with_text(const std::vector<Lines>& pages);
// The same lines drawn as a picture on a PDF page: no text layer, like a scanner makes.
std::string scanned_pdf(const Lines& lines);
// Black text on white, large enough to read.
std::string png_of_text(const Lines& lines);
// A page of notes the size a phone camera takes (width x height pixels), text `size` high.
std::string photo_of_text(const Lines& lines, int width, int height, double size);

// Paragraphs, then a table of the given rows.
std::string docx_with_table(const Lines& paragraphs, const std::vector<Lines>& rows);
// Sheets by name, each with its rows; text cells go to the shared strings, numbers stay inline.
std::string xlsx_with_sheets(const std::vector<std::pair<std::string, std::vector<Lines>>>& sheets);

// The bytes of a zip archive holding these files (path, content).
std::string zip_of(const std::vector<std::pair<std::string, std::string>>& files);

}  // namespace lumra::service::drafting::testing
