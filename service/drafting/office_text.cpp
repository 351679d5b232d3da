/*
 * Pulls plain text out of Word and Excel uploads held in memory. Each public function opens the
 * bytes as a read-only zip, and parse_part reads one named XML part under a size cap into a
 * pugixml document. For Word, body_text walks word/document.xml, turning paragraphs into lines and
 * table rows into tab-joined lines. For Excel, the shared strings are read first, sheet_parts
 * lists the sheets in workbook order, and each sheet's rows follow its name as tab-joined lines.
 * Damage is reported by throwing ExtractionError with a message for the learner.
 */
#include "service/drafting/office_text.hpp"

#include <zip.h>

#include <charconv>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <vector>

namespace lumra::service::drafting {

namespace {

// A part larger than this, once unpacked, is refused: a few kilobytes of zip can unpack to
// gigabytes.
constexpr zip_uint64_t kMaxPartBytes = 64 * 1024 * 1024;

struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

// The buffer source is not copied, so `bytes` must outlive the returned archive; a null result
// means libzip could not read the bytes as a zip.
Archive open_archive(std::string_view bytes) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (!source) return nullptr;
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  // After a failed open the source is still the caller's to free; on success the archive owns it
  // and zip_discard releases both.
  if (!archive) zip_source_free(source);
  zip_error_fini(&error);
  return Archive(archive);
}

bool has_part(zip_t* archive, const char* name) { return zip_name_locate(archive, name, 0) >= 0; }

std::optional<std::string> read_part(zip_t* archive, const std::string& name) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  // A missing part counts as absent rather than damaged; parse_part decides whether absence is an
  // error.
  if (zip_stat(archive, name.c_str(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
    return std::nullopt;
  }
  // The declared size is checked before the string is allocated, so an oversized part costs no
  // memory.
  if (stat.size > kMaxPartBytes)
    throw ExtractionError("Isi berkas ini terlalu besar untuk dibaca.");
  zip_file_t* file = zip_fopen(archive, name.c_str(), 0);
  if (!file) return std::nullopt;
  std::string data(stat.size, '\0');
  zip_int64_t read = zip_fread(file, data.data(), data.size());
  zip_fclose(file);
  if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) {
    throw ExtractionError("Berkas ini rusak dan tidak dapat dibaca.");
  }
  return data;
}

// An absent optional part yields an empty document whose null root has no children, so the
// callers' loops over it simply do nothing.
pugi::xml_document parse_part(zip_t* archive, const std::string& name, bool required = true) {
  pugi::xml_document document;
  auto data = read_part(archive, name);
  if (!data) {
    if (required) throw ExtractionError("Berkas ini rusak dan tidak dapat dibaca.");
    return document;
  }
  if (!document.load_buffer(data->data(), data->size())) {
    throw ExtractionError("Berkas ini rusak dan tidak dapat dibaca.");
  }
  return document;
}

// Local names: the parts use prefixes (w:, x:) that a document may choose differently.
std::string_view local_name(const pugi::xml_node& node) {
  std::string_view name = node.name();
  auto colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The text of a Word paragraph: its runs, tabs and breaks.
void paragraph_text(const pugi::xml_node& node, std::string& out) {
  // Runs, hyperlinks and other wrappers are entered recursively down to their text; field
  // instructions and deleted text are left out, and tabs and breaks become spaces so the paragraph
  // stays on one line.
  for (const auto& child : node.children()) {
    auto name = local_name(child);
    if (name == "t") {
      out += child.text().get();
    } else if (name == "tab") {
      out += ' ';
    } else if (name == "br" || name == "cr") {
      out += ' ';
    } else if (name != "tbl" && name != "instrText" && name != "delText") {
      paragraph_text(child, out);
    }
  }
}

// Only the cell's direct paragraphs count, joined by spaces with empty ones dropped: paragraphs
// "Jawa", "" and "Barat" give "Jawa Barat".
void cell_text(const pugi::xml_node& cell, std::string& out) {
  bool first = true;
  for (const auto& node : cell.children()) {
    if (local_name(node) != "p") continue;
    std::string line;
    paragraph_text(node, line);
    if (line.empty()) continue;
    if (!first) out += ' ';
    out += line;
    first = false;
  }
}

// Every paragraph ends with '\n', even an empty one; each table row becomes one tab-separated
// line, and a blank line follows the table.
void body_text(const pugi::xml_node& node, std::string& out) {
  for (const auto& child : node.children()) {
    auto name = local_name(child);
    if (name == "p") {
      std::string line;
      paragraph_text(child, line);
      out += line;
      out += '\n';
    } else if (name == "tbl") {
      for (const auto& row : child.children()) {
        if (local_name(row) != "tr") continue;
        std::string line;
        bool first = true;
        for (const auto& cell : row.children()) {
          if (local_name(cell) != "tc") continue;
          if (!first) line += '\t';
          cell_text(cell, line);
          first = false;
        }
        out += line;
        out += '\n';
      }
      out += '\n';
    } else {
      body_text(child, out);  // content controls, inserted runs
    }
  }
}

// "BC12" → column 54 (zero-based); rows are read in order, so only the column matters.
std::size_t column_of(std::string_view reference) {
  // Only leading capitals count; an empty or lower-case reference gives 0, the same as "A".
  std::size_t column = 0;
  for (char c : reference) {
    if (c < 'A' || c > 'Z') break;
    column = column * 26 + static_cast<std::size_t>(c - 'A' + 1);
  }
  return column == 0 ? 0 : column - 1;
}

std::string shared_item_text(const pugi::xml_node& item) {
  std::string text;
  for (const auto& node : item.children()) {
    auto name = local_name(node);
    if (name == "t") text += node.text().get();
    if (name == "r") {
      for (const auto& run : node.children()) {
        if (local_name(run) == "t") text += run.text().get();
      }
    }
  }
  return text;
}

// Attribute t picks the reading: inline string, shared-string index, boolean as TRUE or FALSE,
// otherwise the raw text of v; a formula element before v is passed over.
std::string cell_value(const pugi::xml_node& cell, const std::vector<std::string>& shared) {
  std::string_view type = cell.attribute("t").value();
  for (const auto& node : cell.children()) {
    auto name = local_name(node);
    if (type == "inlineStr" && name == "is") return shared_item_text(node);
    if (name != "v") continue;
    std::string_view value = node.text().get();
    if (type == "s") {
      std::size_t index = 0;
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), index);
      // An unparsable or out-of-range index gives an empty cell, not an error.
      if (ec != std::errc() || index >= shared.size()) return {};
      return shared[index];
    }
    if (type == "b") return value == "1" ? "TRUE" : "FALSE";
    return std::string(value);
  }
  return {};
}

// The sheets in workbook order, each with its name and part.
std::vector<std::pair<std::string, std::string>> sheet_parts(zip_t* archive) {
  auto workbook = parse_part(archive, "xl/workbook.xml");
  auto relations = parse_part(archive, "xl/_rels/workbook.xml.rels", false);
  std::map<std::string, std::string> targets;
  for (const auto& rel : relations.document_element().children()) {
    std::string target = rel.attribute("Target").value();
    // Absolute targets lose their leading slash; relative ones are taken from xl/, so
    // "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml".
    if (target.starts_with("/"))
      target = target.substr(1);
    else
      target = "xl/" + target;
    targets[rel.attribute("Id").value()] = target;
  }
  std::vector<std::pair<std::string, std::string>> sheets;
  for (const auto& node : workbook.document_element().children()) {
    if (local_name(node) != "sheets") continue;
    int n = 0;
    for (const auto& sheet : node.children()) {
      ++n;
      std::string id;
      // The relationship id is matched by its ":id" suffix because its prefix varies between
      // files.
      for (const auto& attribute : sheet.attributes()) {
        std::string_view name = attribute.name();
        if (name.ends_with(":id")) id = attribute.value();
      }
      auto found = targets.find(id);
      // Without a matching relationship, the n-th sheet, counting from 1, is looked for at
      // xl/worksheets/sheetN.xml.
      std::string part = found != targets.end()
                             ? found->second
                             : "xl/worksheets/sheet" + std::to_string(n) + ".xml";
      sheets.emplace_back(sheet.attribute("name").value(), part);
    }
  }
  return sheets;
}

}  // namespace

// Word is checked first; bytes that are not a zip, or a zip with neither part, give nothing.
std::optional<MaterialKind> office_kind(std::string_view bytes) {
  Archive archive = open_archive(bytes);
  if (!archive) return std::nullopt;
  if (has_part(archive.get(), "word/document.xml")) return MaterialKind::docx;
  if (has_part(archive.get(), "xl/workbook.xml")) return MaterialKind::xlsx;
  return std::nullopt;
}

std::string read_docx(std::string_view bytes) {
  Archive archive = open_archive(bytes);
  if (!archive) throw ExtractionError("Berkas Word ini rusak dan tidak dapat dibaca.");
  auto document = parse_part(archive.get(), "word/document.xml");
  std::string text;
  body_text(document.document_element(), text);
  return text;
}

std::string read_xlsx(std::string_view bytes) {
  Archive archive = open_archive(bytes);
  if (!archive) throw ExtractionError("Berkas Excel ini rusak dan tidak dapat dibaca.");
  std::vector<std::string> shared;
  auto strings = parse_part(archive.get(), "xl/sharedStrings.xml", false);
  for (const auto& item : strings.document_element().children()) {
    if (local_name(item) == "si") shared.push_back(shared_item_text(item));
  }
  std::string text;
  for (const auto& [name, part] : sheet_parts(archive.get())) {
    auto sheet = parse_part(archive.get(), part, false);
    // Each later sheet starts with an extra '\n', leaving a blank line before its name.
    if (!text.empty()) text += '\n';
    text += name + '\n';
    for (const auto& data : sheet.document_element().children()) {
      if (local_name(data) != "sheetData") continue;
      for (const auto& row : data.children()) {
        if (local_name(row) != "row") continue;
        std::vector<std::string> cells;
        for (const auto& cell : row.children()) {
          if (local_name(cell) != "c") continue;
          std::size_t column = column_of(cell.attribute("r").value());
          // Far-right references are dropped so one cell cannot force a huge vector: "XFD1" is
          // column 16383.
          if (column >= 1024) continue;
          // A cell without a reference takes the next column after those filled so far.
          if (!cell.attribute("r")) column = cells.size();
          // Gaps stay as empty strings so columns line up: values a at A1 and c at C1 give
          // "a\t\tc".
          if (cells.size() <= column) cells.resize(column + 1);
          cells[column] = cell_value(cell, shared);
        }
        while (!cells.empty() && cells.back().empty()) cells.pop_back();
        // A row whose cells are all empty, once trailing empties are trimmed, is not written at
        // all.
        if (cells.empty()) continue;
        for (std::size_t i = 0; i < cells.size(); ++i) {
          if (i > 0) text += '\t';
          text += cells[i];
        }
        text += '\n';
      }
    }
  }
  return text;
}

}  // namespace lumra::service::drafting
