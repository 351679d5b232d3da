// The material cut into what questions are made of: prose sentences and table rows, and the
// words of a text, for the built-in drafter.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumra::service::drafting {

struct TableRow {
  std::vector<std::string> cells;
  std::size_t table = 0;            // rows of one table share this number
  std::vector<std::string> header;  // the table's first row when it reads as column names
};

struct MaterialUnits {
  std::vector<std::string> sentences;  // in material order
  std::vector<TableRow> rows;          // in material order, headers left out
};

MaterialUnits split_material(const std::string& text);

// Words: runs of letters and digits (any non-ASCII byte counts as a letter, so Indonesian and
// accented words stay whole), with inner hyphens and apostrophes.
std::vector<std::string_view> words_of(std::string_view text);
std::string lowered(std::string_view text);
std::string trimmed(std::string_view text);
bool is_stopword(std::string_view lowered_word);
std::size_t utf8_length(std::string_view text);

}  // namespace lumra::service::drafting
