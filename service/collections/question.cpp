/*
 * Checks a learner's question and a collection's name in place. Each text field is trimmed, then
 * checked for emptiness, for length in code points, for NUL bytes and for HTML-shaped tags. The
 * first failure is thrown through invalid, with a message that names the field. check_question
 * also requires exactly one correct option and a difficulty from 1 to 5, and keeps the family only
 * in the latihan mode.
 */
#include "service/collections/question.hpp"

#include <regex>

#include "service/account/account_rules.hpp"
#include "service/learning/refusal.hpp"

namespace lumra::service::collections {

namespace {

// Gives the option letter for error messages, indexed by option position; its five entries match
// the five options of Question.
constexpr const char* kLetters[] = {"A", "B", "C", "D", "E"};

std::string trimmed(const std::string& text) {
  auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  // Trims only space, tab, CR and LF; a text made only of these becomes empty.
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// `what` starts the sentence: "Soal", "Pembahasan", "Isi pilihan A"…
void check_text(std::string& text, const std::string& what, std::size_t limit,
                bool required = true) {
  // The trimmed text is written back through the reference, so callers keep the trimmed form even
  // when a later check throws.
  text = trimmed(text);
  if (required && text.empty()) throw invalid(what + " wajib diisi.");
  // utf8_length counts code points, so a stem of 2000 characters of "猫" passes although it is 6000
  // bytes.
  if (account::utf8_length(text) > limit) {
    throw invalid(what + " paling banyak " + std::to_string(limit) + " karakter.");
  }
  if (text.find('\0') != std::string::npos)
    throw invalid(what + " berisi karakter yang tidak sah.");
  if (has_html_tag(text))
    throw invalid(what + " berisi tag HTML. Tag HTML tidak diterima.");
}

}  // namespace

bool has_html_tag(const std::string& text) {
  // A tag needs a letter right after "<" (or after "</"), then only a space-led run without "<" or
  // ">", then ">"; "$a<b$" fails because "b" is followed by "$", and "1 <2> 3" fails because a
  // digit follows "<".
  static const std::regex tag(R"(<(/?[A-Za-z][A-Za-z0-9-]*(\s[^<>]*)?/?|!--[\s\S]*?--)>)");
  return std::regex_search(text, tag);
}

std::string checked_name(const std::string& name) {
  std::string kept = name;
  check_text(kept, "Nama koleksi", kMaxNameLength);
  return kept;
}

void check_question(Question& question, const std::string& study_mode) {
  check_text(question.stem, "Soal", kMaxStemLength);
  int correct = 0;
  for (std::size_t i = 0; i < question.options.size(); ++i) {
    check_text(question.options[i].body, std::string("Isi pilihan ") + kLetters[i],
               kMaxOptionLength);
    if (question.options[i].is_correct) ++correct;
  }
  if (correct != 1) throw invalid("Tandai tepat satu pilihan sebagai jawaban benar.");
  check_text(question.explanation, "Pembahasan", kMaxExplanationLength);
  if (question.difficulty < 1 || question.difficulty > 5) {
    throw invalid("Tingkat kesulitan harus bilangan bulat 1 sampai 5.");
  }
  // Any mode other than latihan clears the family, not only hafalan.
  if (study_mode == "latihan") {
    check_text(question.family, "Jenis soal", kMaxFamilyLength);
  } else {
    question.family.clear();
  }
}

}  // namespace lumra::service::collections
