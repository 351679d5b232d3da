/*
 * Unit tests for the question rules. They check that has_html_tag finds tags but not TeX-like
 * comparisons, and that check_question trims, handles the family by mode and counts length in code
 * points.
 */
#include "service/collections/question.hpp"

#include <gtest/gtest.h>

#include "service/learning/refusal.hpp"

namespace lumra::service::collections {
namespace {

TEST(HtmlTags, TagsAreFoundAndTexComparisonsAreNot) {
  const std::pair<const char*, bool> cases[] = {
      {"<b>tebal</b>", true},
      {"teks </p>", true},
      {"<img src=x onerror=alert(1)>", true},
      {"<br/>", true},
      {"<!-- catatan -->", true},
      {"$a<b$ dan $c>d$", false},
      {"$x < 3$ atau $y > 2$", false},
      {"1 <2> 3", false},
      {"panah <- dan ->", false},
      {"", false},
  };
  for (const auto& [text, tag] : cases) EXPECT_EQ(has_html_tag(text), tag) << text;
}

// Builds a question that passes every rule: five non-empty options with A correct, difficulty 3,
// and a stem padded with spaces so the trimming is exercised.
Question valid() {
  Question q{"  Soal  ", "Pembahasan", 3, "Deret", {}};
  for (auto& option : q.options) option.body = "isi";
  q.options[0].is_correct = true;
  return q;
}

TEST(QuestionRules, TrimsAndClearsTheFamilyOfMemorisation) {
  auto q = valid();
  check_question(q, "hafalan");
  EXPECT_EQ(q.stem, "Soal");
  EXPECT_EQ(q.family, "");
  auto p = valid();
  check_question(p, "latihan");
  EXPECT_EQ(p.family, "Deret");
}

TEST(QuestionRules, LengthsCountCharactersNotBytes) {
  auto q = valid();
  q.stem.clear();
  // Each "猫" is three UTF-8 bytes, so the stem is exactly kMaxStemLength characters but three
  // times as many bytes; one more character must be refused.
  for (std::size_t i = 0; i < kMaxStemLength; ++i) q.stem += "猫";
  EXPECT_NO_THROW(check_question(q, "latihan"));
  q.stem += "猫";
  EXPECT_THROW(check_question(q, "latihan"), Refusal);
}

}  // namespace
}  // namespace lumra::service::collections
