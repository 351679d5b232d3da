/*
 * Builds small test documents in memory: PDFs and PNGs drawn with cairo, and Word and Excel files
 * assembled as XML strings and packed by zip_of. Cairo output streams through append into a
 * std::string, so output only touches disk in zip_of, which removes its temporary file before
 * returning. picture_of paints lines onto a white raster that scanned_pdf places on a PDF page and
 * the PNG helpers encode. The Office builders write a minimal set of parts, with shared strings
 * and relationships numbered to match the sheets.
 */
#include "service/drafting/testing/fixtures.hpp"

#include <cairo-pdf.h>
#include <cairo.h>
#include <unistd.h>
#include <zip.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace lumra::service::drafting::testing {

namespace {

// Cairo's write callback: each chunk is appended to the std::string passed as closure, and success
// is always reported.
cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// y is each line's baseline, stepped by 1.6 times the font size: at size 11 lines fall 17.6 points
// apart.
void write_lines(cairo_t* cr, const Lines& lines, double size, double left, double top) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_set_source_rgb(cr, 0, 0, 0);
  double y = top;
  for (const auto& line : lines) {
    cairo_move_to(cr, left, y);
    cairo_show_text(cr, line.c_str());
    y += size * 1.6;
  }
}

// An A4-proportioned picture of the lines, as a 150 dpi scan would hold them.
cairo_surface_t* picture_of(const Lines& lines, int width, int height, double size) {
  // RGB24 has no alpha, so the white paint gives an opaque background; text starts two font sizes
  // from the left with its first baseline three sizes down.
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(image);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  write_lines(cr, lines, size, size * 2, size * 3);
  cairo_destroy(cr);
  // Flushing completes pending drawing before the caller encodes or reads the pixels.
  cairo_surface_flush(image);
  return image;
}

// Apostrophes are left as they are, since every attribute built in this file is double-quoted.
std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Zero-based index to a column name in bijective base 26: 27 becomes 28, giving 'B' with 1 left,
// then 'A', so "AB".
std::string column_name(std::size_t index) {
  std::string name;
  ++index;
  while (index > 0) {
    name.insert(name.begin(), static_cast<char>('A' + (index - 1) % 26));
    index = (index - 1) / 26;
  }
  return name;
}

// Digits and dots only, so "1.5" stays inline but "-5" goes to the shared strings.
bool is_number(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789.") == std::string::npos;
}

}  // namespace

std::string pdf_with_text(const std::vector<Lines>& pages) {
  std::string bytes;
  // 595 by 842 points is A4; each entry of pages becomes one page.
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(append, &bytes, 595, 842);
  cairo_t* cr = cairo_create(surface);
  for (const auto& page : pages) {
    write_lines(cr, page, 11, 50, 60);
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
  return bytes;
}

std::string scanned_pdf(const Lines& lines) {
  // 150 dpi over A4: 1240 x 1754 pixels, text about 11 pt.
  cairo_surface_t* image = picture_of(lines, 1240, 1754, 24);
  std::string bytes;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(append, &bytes, 595, 842);
  cairo_t* cr = cairo_create(surface);
  // Scaling by about 0.48 on each axis fits the 1240 x 1754 pixel picture onto the A4 page, so the
  // page carries only an image.
  cairo_scale(cr, 595.0 / 1240.0, 842.0 / 1754.0);
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_paint(cr);
  cairo_show_page(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
  // The picture is destroyed only after the PDF surface is finished, since the page painted from
  // it until then.
  cairo_surface_destroy(image);
  return bytes;
}

std::string png_of_text(const Lines& lines) {
  // Fifty pixels per line plus a margin: at size 30 lines sit 48 pixels apart from a first
  // baseline at 90, so three lines need 186 of the 270 rows.
  int height = static_cast<int>(lines.size() * 50 + 120);
  cairo_surface_t* image = picture_of(lines, 1400, height, 30);
  std::string bytes;
  cairo_surface_write_to_png_stream(image, append, &bytes);
  cairo_surface_destroy(image);
  return bytes;
}

std::string photo_of_text(const Lines& lines, int width, int height, double size) {
  cairo_surface_t* image = picture_of(lines, width, height, size);
  std::string bytes;
  cairo_surface_write_to_png_stream(image, append, &bytes);
  cairo_surface_destroy(image);
  return bytes;
}

std::string zip_of(const std::vector<std::pair<std::string, std::string>>& files) {
  // mkstemp fills in the six X characters and creates the file; libzip then reopens that path with
  // ZIP_TRUNCATE.
  std::string path = (std::filesystem::temp_directory_path() / "lumra-fixture-XXXXXX").string();
  int fd = ::mkstemp(path.data());
  if (fd < 0) throw std::runtime_error("no temporary file");
  ::close(fd);
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_TRUNCATE | ZIP_CREATE, &error);
  if (!archive) throw std::runtime_error("zip_open failed");
  for (const auto& [name, content] : files) {
    // freep 0 leaves the content owned by `files`; libzip reads it at zip_close, while `files` is
    // still alive.
    zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
    // ZIP_FL_OVERWRITE makes a repeated name replace the earlier entry.
    zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
  }
  if (zip_close(archive) != 0) throw std::runtime_error("zip_close failed");
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(path);
  return bytes;
}

std::string docx_with_table(const Lines& paragraphs, const std::vector<Lines>& rows) {
  const std::string ns = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
  std::string body;
  for (const auto& paragraph : paragraphs) {
    // xml:space="preserve" keeps a paragraph's leading and trailing spaces; cell text is written
    // without it.
    body += "<w:p><w:r><w:t xml:space=\"preserve\">" + escaped(paragraph) + "</w:t></w:r></w:p>";
  }
  // The table element is written even when rows is empty.
  body += "<w:tbl>";
  for (const auto& row : rows) {
    body += "<w:tr>";
    for (const auto& cell : row) {
      body += "<w:tc><w:p><w:r><w:t>" + escaped(cell) + "</w:t></w:r></w:p></w:tc>";
    }
    body += "</w:tr>";
  }
  body += "</w:tbl>";
  std::string document =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><w:document xmlns:w=\"" + ns +
      "\"><w:body>" + body + "</w:body></w:document>";
  std::string types =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
      "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Override "
      "PartName=\"/word/document.xml\" "
      "ContentType=\"application/"
      "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>";
  return zip_of({{"[Content_Types].xml", types}, {"word/document.xml", document}});
}

std::string xlsx_with_sheets(
    const std::vector<std::pair<std::string, std::vector<Lines>>>& sheets) {
  const std::string ns = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
  const std::string rel_ns = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  std::vector<std::string> shared;
  std::vector<std::pair<std::string, std::string>> files;
  std::string workbook_sheets;
  std::string relations;
  for (std::size_t s = 0; s < sheets.size(); ++s) {
    std::string n = std::to_string(s + 1);
    // Sheet n is tied to relationship rIdn, whose relative target resolves under xl/ to the sheet
    // file added below.
    workbook_sheets += "<sheet name=\"" + escaped(sheets[s].first) + "\" sheetId=\"" + n +
                       "\" r:id=\"rId" + n + "\"/>";
    relations +=
        "<Relationship Id=\"rId" + n +
        "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
        "Target=\"worksheets/sheet" +
        n + ".xml\"/>";
    std::string data;
    for (std::size_t r = 0; r < sheets[s].second.size(); ++r) {
      std::string row_ref = std::to_string(r + 1);
      data += "<row r=\"" + row_ref + "\">";
      const auto& cells = sheets[s].second[r];
      for (std::size_t c = 0; c < cells.size(); ++c) {
        std::string ref = column_name(c) + row_ref;
        if (is_number(cells[c])) {
          data += "<c r=\"" + ref + "\"><v>" + cells[c] + "</v></c>";
        } else {
          // The index is written before the push, so it equals the string's position in
          // sharedStrings.xml.
          data += "<c r=\"" + ref + "\" t=\"s\"><v>" + std::to_string(shared.size()) + "</v></c>";
          shared.push_back(cells[c]);
        }
      }
      data += "</row>";
    }
    files.emplace_back("xl/worksheets/sheet" + n + ".xml",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"" + ns +
                           "\"><sheetData>" + data + "</sheetData></worksheet>");
  }
  std::string strings;
  for (const auto& text : shared) strings += "<si><t>" + escaped(text) + "</t></si>";
  files.emplace_back("xl/sharedStrings.xml",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst xmlns=\"" + ns +
                         "\" count=\"" + std::to_string(shared.size()) + "\">" + strings +
                         "</sst>");
  files.emplace_back("xl/workbook.xml",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"" + ns +
                         "\" xmlns:r=\"" + rel_ns + "\"><sheets>" + workbook_sheets +
                         "</sheets></workbook>");
  files.emplace_back("xl/_rels/workbook.xml.rels",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
                     "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
                         relations + "</Relationships>");
  // read_xlsx never opens the content types, so an empty Types element is enough here.
  files.emplace_back("[Content_Types].xml",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
                     "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>");
  return zip_of(files);
}

}  // namespace lumra::service::drafting::testing
