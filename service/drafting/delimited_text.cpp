/*
 * Parses quoted, separator-delimited text into rows of fields and, when those rows form an even
 * grid, joins them again with tabs between cells and a newline after each row. tabulate_csv tries
 * the semicolon first and then the comma, and keeps the first separator that gives at least three
 * rows, at least two cells in the first row and the same number of cells in every row.
 */
#include "service/drafting/delimited_text.hpp"

#include <vector>

namespace lumra::service::drafting {

namespace {

using Row = std::vector<std::string>;

// RFC 4180 fields: quotes around a field, doubled quotes inside it, line ends inside quotes.
std::vector<Row> parse(const std::string& text, char separator) {
  std::vector<Row> rows;
  Row row;
  std::string field;
  bool quoted = false;
  // Marks a line that has begun, so a line holding only a separator or empty quotes still becomes
  // a row, while a blank line is dropped.
  bool row_started = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        // Line ends and tabs inside quotes become spaces, so a quoted field can never break the
        // one-row-per-line, tab-between-cells output.
        field += c == '\n' || c == '\r' || c == '\t' ? ' ' : c;
      }
      continue;
    }
    // A quote opens quoting only at the start of a field; a quote in the middle of a field is kept
    // as text.
    if (c == '"' && field.empty()) {
      quoted = true;
      row_started = true;
    } else if (c == separator) {
      row.push_back(std::move(field));
      field.clear();
      row_started = true;
    } else if (c == '\n' || c == '\r') {
      // Treats CR LF as a single line end, so Windows line ends give no empty rows.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      if (row_started || !field.empty()) {
        row.push_back(std::move(field));
        rows.push_back(std::move(row));
      }
      row.clear();
      field.clear();
      row_started = false;
    } else {
      field += c == '\t' ? ' ' : c;
      row_started = true;
    }
  }
  if (row_started || !field.empty()) {
    row.push_back(std::move(field));
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace

std::optional<std::string> tabulate_csv(const std::string& text) {
  // Semicolon first: in "1,5;2,5" the semicolon gives two cells, while the comma would split
  // decimal numbers.
  for (char separator : {';', ','}) {
    auto rows = parse(text, separator);
    // For example, a header and one data row fail here, because three rows are the minimum.
    if (rows.size() < 3 || rows.front().size() < 2) continue;
    bool even = true;
    for (const auto& row : rows) even = even && row.size() == rows.front().size();
    if (!even) continue;
    std::string out;
    for (const auto& row : rows) {
      for (std::size_t i = 0; i < row.size(); ++i) {
        if (i > 0) out += '\t';
        out += row[i];
      }
      out += '\n';
    }
    return out;
  }
  return std::nullopt;
}

}  // namespace lumra::service::drafting
