/*
 * Cuts study material into sentences and table rows, and supplies the word, case, trimming and
 * length helpers used on it. split_material reads the text line by line. Lines with a tab become
 * TableRow entries, and bullets and short unpunctuated lines become sentences of their own. The
 * other lines gather into a paragraph that split_sentences breaks at ., ! and ?, but only when the
 * next text starts like a sentence and the word before a full stop is not an abbreviation. Length
 * checks count UTF-8 code points, and every non-ASCII byte counts as part of a word.
 */
#include "service/drafting/material_text.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <unordered_set>

namespace lumra::service::drafting {

namespace {

// Bytes from 0x80 up count as word bytes, so a multi-byte UTF-8 character is never split from the
// word around it.
bool is_word_byte(unsigned char c) { return std::isalnum(c) || c >= 0x80; }

// Skips leading quotes, opening parentheses and spaces, then decides on the first other byte: an
// uppercase letter, digit or non-ASCII byte reads as a sentence start. Empty text, or text made
// only of skipped bytes, gives false.
bool is_upper_start(std::string_view text) {
  for (unsigned char c : text) {
    if (c == '"' || c == '(' || c == '\'' || c == ' ') continue;
    return std::isupper(c) || std::isdigit(c) || c >= 0x80;
  }
  return false;
}

// Words after which a full stop does not end the sentence.
bool is_abbreviation(std::string_view word) {
  static const std::unordered_set<std::string> kAbbreviations = {
      "dll", "dsb", "dst", "no",  "dr",  "prof", "ir",  "h",   "hj",  "st",
      "tsb", "yg",  "mis", "jl",  "kec", "kab",  "kel", "sdr", "bpk", "ibu",
      "drs", "spd", "mr",  "mrs", "ms",  "vs",   "etc", "e.g", "i.e", "hlm",
      "ps",  "bab", "gb",  "tab", "sbb", "pt",   "cv",  "tbk", "a.n", "u.p"};
  // Any one-character word counts, so initials such as the "A" in "A. Rahman" never end a
  // sentence; other words are matched case-blind.
  return word.size() == 1 || kAbbreviations.contains(lowered(word));
}

// Appends one paragraph's sentences to out, each keeping its closing mark and any quotes or
// parentheses right after it. Example: in "Dr. Budi datang. Ia pulang." the first stop is passed
// over because "dr" is listed, and the second splits because " Ia" starts uppercase.
void split_sentences(const std::string& paragraph, std::vector<std::string>& out) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < paragraph.size(); ++i) {
    char c = paragraph[i];
    if (c != '.' && c != '!' && c != '?') continue;
    std::size_t next = i + 1;
    while (next < paragraph.size() && (paragraph[next] == '"' || paragraph[next] == ')')) ++next;
    if (next < paragraph.size() && paragraph[next] != ' ') continue;  // 3.5, a.n., e-mail
    // A mark followed by text that does not start like a sentence stays inside the sentence; at
    // the paragraph's end this check is skipped.
    if (next < paragraph.size() && !is_upper_start(std::string_view(paragraph).substr(next))) {
      continue;
    }
    if (c == '.') {
      std::size_t word_start = i;
      while (word_start > start && is_word_byte(paragraph[word_start - 1])) --word_start;
      if (is_abbreviation(std::string_view(paragraph).substr(word_start, i - word_start))) continue;
    }
    auto sentence = trimmed(std::string_view(paragraph).substr(start, next - start));
    if (!sentence.empty()) out.push_back(std::move(sentence));
    start = next;
  }
  auto rest = trimmed(std::string_view(paragraph).substr(start));
  if (!rest.empty()) out.push_back(std::move(rest));
}

// Colons, semicolons and a closing double quote also count, so a line ending in them is not taken
// for a heading.
bool ends_sentence(std::string_view line) {
  return !line.empty() && (line.back() == '.' || line.back() == '!' || line.back() == '?' ||
                           line.back() == ':' || line.back() == ';' || line.back() == '"');
}

// A bullet or number at the start of a line ("- ", "• ", "1. ", "a) ").
std::string_view without_bullet(std::string_view line) {
  if (line.starts_with("- ") || line.starts_with("* ")) return line.substr(2);
  if (line.starts_with("\xE2\x80\xA2")) return line.substr(3);  // •
  // Otherwise up to three letters or digits followed by '.' or ')' and a space: "12. " and "a) "
  // are removed, but "Dr. " is kept because two letters are neither all digits nor one character.
  std::size_t i = 0;
  while (i < line.size() && i < 3 && std::isalnum(static_cast<unsigned char>(line[i]))) ++i;
  if (i > 0 && i < line.size() && (line[i] == '.' || line[i] == ')') && i + 1 < line.size() &&
      line[i + 1] == ' ') {
    bool digits = std::all_of(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(i),
                              [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    if (digits || i == 1) return line.substr(i + 2);
  }
  return line;
}

// A row reads as column names only when every cell is non-empty, at most 40 code points,
// digit-free and not ending in a full stop: "Nama\tUmur" qualifies, "Budi\t12" does not.
bool reads_as_header(const std::vector<std::string>& cells) {
  for (const auto& cell : cells) {
    if (cell.empty() || utf8_length(cell) > 40 || cell.back() == '.') return false;
    for (unsigned char c : cell) {
      if (std::isdigit(c)) return false;
    }
  }
  return true;
}

}  // namespace

std::string lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string trimmed(std::string_view text) {
  auto is_space = [](unsigned char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
  };
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  return std::string(text);
}

std::size_t utf8_length(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// Returns views into text, so text must outlive the result. A hyphen or apostrophe stays only
// between word bytes: "e-mail" and "Jum'at" are one word each, while "-abc-" gives "abc".
std::vector<std::string_view> words_of(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && !is_word_byte(text[i])) ++i;
    std::size_t start = i;
    while (i < text.size()) {
      if (is_word_byte(text[i])) {
        ++i;
      } else if ((text[i] == '-' || text[i] == '\'') && i + 1 < text.size() && i > start &&
                 is_word_byte(text[i + 1])) {
        ++i;
      } else {
        break;
      }
    }
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

bool is_stopword(std::string_view word) {
  static const std::unordered_set<std::string_view> kStopwords = {
      "yang",     "dan",       "di",        "ke",       "dari",      "untuk",    "pada",
      "dengan",   "dalam",     "adalah",    "ini",      "itu",       "atau",     "juga",
      "tidak",    "akan",      "oleh",      "sebagai",  "karena",    "bahwa",    "ada",
      "dapat",    "bisa",      "lebih",     "sangat",   "telah",     "sudah",    "masih",
      "para",     "serta",     "setiap",    "antara",   "hingga",    "sampai",   "agar",
      "tersebut", "merupakan", "yaitu",     "ialah",    "yakni",     "seperti",  "saat",
      "ketika",   "namun",     "tetapi",    "jika",     "maka",      "kami",     "kita",
      "mereka",   "dia",       "anda",      "saya",     "kamu",      "pun",      "lagi",
      "hanya",    "semua",     "banyak",    "beberapa", "tiap",      "secara",   "terhadap",
      "bagi",     "tanpa",     "setelah",   "sebelum",  "sejak",     "selama",   "melalui",
      "menjadi",  "memiliki",  "mempunyai", "terdapat", "berupa",    "sehingga", "begitu",
      "demikian", "bahkan",    "pula",      "sedang",   "belum",     "harus",    "perlu",
      "boleh",    "mana",      "apa",       "siapa",    "bagaimana", "mengapa",  "kapan",
      "dimana",   "sini",      "sana",      "situ",     "hal",       "cara",     "dll",
      "dsb",      "dst",       "sebuah",    "suatu",    "para",      "kepada",   "yakni",
      "lain",     "lainnya",   "sendiri",   "biasanya", "disebut",   "berarti",  "artinya",
      "tentang",  "atas",      "bawah",     "luar",     "sebagian",  "besar",    "kecil",
      "baik",     "pertama",   "kedua",     "the",      "and",       "of",       "to",
      "in",       "is",        "are",       "was",      "were",      "for",      "on",
      "with",     "as",        "by",        "an",       "a",         "at",       "be",
      "this",     "that",      "it",        "from",     "or",        "which",    "not",
      "have",     "has",       "its",       "their",    "they",      "also",     "can",
      "will",     "than",      "then",      "there",    "these",     "those",    "been",
      "such",     "into",      "more",      "most",     "some",      "other"};
  return kStopwords.contains(word);
}

MaterialUnits split_material(const std::string& text) {
  MaterialUnits units;
  std::string paragraph;
  std::size_t table = 0;
  bool in_table = false;
  std::vector<std::string> header;
  auto flush = [&] {
    if (!paragraph.empty()) split_sentences(paragraph, units.sentences);
    paragraph.clear();
  };
  std::size_t start = 0;
  // Using <= still processes a last line with no newline, and a trailing newline yields a final
  // empty line; when end is text.size(), start moves past the end and the loop stops.
  while (start <= text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = trimmed(std::string_view(text).substr(start, end - start));
    start = end + 1;
    std::replace(line.begin(), line.end(), '\f', ' ');

    if (line.find('\t') != std::string::npos) {
      flush();
      std::vector<std::string> cells;
      std::size_t cell_start = 0;
      while (cell_start <= line.size()) {
        auto tab = line.find('\t', cell_start);
        if (tab == std::string::npos) tab = line.size();
        cells.push_back(trimmed(std::string_view(line).substr(cell_start, tab - cell_start)));
        cell_start = tab + 1;
      }
      // Consecutive tab lines form one table, numbered from 1. The first line of each new table
      // becomes the header instead of a row only when it reads as column names.
      if (!in_table) {
        ++table;
        in_table = true;
        header.clear();
        if (reads_as_header(cells)) {
          header = cells;
          continue;
        }
      }
      units.rows.push_back({std::move(cells), table, header});
      continue;
    }
    // Any line without a tab, even a blank one, ends the table, so two tab blocks separated by a
    // blank line become tables 1 and 2.
    in_table = false;
    if (line.empty()) {
      flush();
      continue;
    }
    std::string_view body = without_bullet(line);
    bool bulleted = body.size() != line.size();
    // A heading (short, no closing punctuation) or a list item stands on its own.
    if (bulleted || (utf8_length(body) < 60 && !ends_sentence(body))) {
      flush();
      // Inside this branch the condition holds only for bulleted lines, whose body can start with
      // the space left after the UTF-8 bullet; a heading is the already trimmed line.
      if (ends_sentence(body) || bulleted) {
        units.sentences.push_back(trimmed(body));
      } else {
        units.sentences.push_back(std::string(body));
      }
      continue;
    }
    // Example: "fotosin-" followed by "tesis" gives "fotosintesis". The hyphen is dropped only
    // after an ASCII letter, so "2-" keeps it and gets a space.
    if (!paragraph.empty()) {
      // A word broken across lines with a hyphen is joined again.
      if (paragraph.back() == '-' && paragraph.size() > 1 &&
          std::isalpha(static_cast<unsigned char>(paragraph[paragraph.size() - 2]))) {
        paragraph.pop_back();
      } else {
        paragraph += ' ';
      }
    }
    paragraph += body;
  }
  flush();
  return units;
}

}  // namespace lumra::service::drafting
