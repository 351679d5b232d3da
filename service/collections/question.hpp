// A learner's question as sent for saving, and the rules it must meet before it is kept.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace lumra::service::collections {

// Lengths in characters (code points).
inline constexpr std::size_t kMaxNameLength = 80;
inline constexpr std::size_t kMaxStemLength = 2000;
inline constexpr std::size_t kMaxExplanationLength = 3000;
inline constexpr std::size_t kMaxOptionLength = 500;
inline constexpr std::size_t kMaxFamilyLength = 60;
inline constexpr std::size_t kMaxCatatanLength = 500;
inline constexpr std::size_t kMaxReviewNoteLength = 500;
inline constexpr std::int64_t kMaxCollections = 20;
inline constexpr std::int64_t kMaxCardsPerCollection = 500;

struct OptionText {
  std::string body;
  bool is_correct = false;
};

struct Question {
  std::string stem;
  std::string explanation;
  std::int64_t difficulty = 0;
  std::string family;
  std::array<OptionText, 5> options;
};

// Throws Refusal (422) naming the first rule broken. In a `hafalan` collection
// the family is cleared rather than checked.
void check_question(Question& question, const std::string& study_mode);
// A collection's name, trimmed; throws Refusal when empty or too long.
std::string checked_name(const std::string& name);
// True when the text holds something shaped like an HTML tag (`<b>`, `</p>`, `<img …>`);
// TeX comparisons such as `$a<b$` are not tags.
bool has_html_tag(const std::string& text);

}  // namespace lumra::service::collections
