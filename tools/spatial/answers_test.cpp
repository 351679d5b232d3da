// Every committed question, re-derived by its family's solver from the stored model: the
// solver must find exactly one right option, the one the record marks.
#include <gtest/gtest.h>

#include "test_data.h"

namespace lumra::spatial {
namespace {

TEST(Answers, TheSolverFindsTheMarkedOptionAndOnlyIt) {
  int checked = 0;
  for (const SetInfo& set : AllSets()) {
    const auto family = MakeFamily(set.family);
    if (!family) continue;
    const auto record = testing::LoadSet(set);
    for (const auto& q : record.at("soal").as_array()) {
      const auto& question = q.as_object();
      const std::string where =
          std::string(set.family) + " nomor " + std::to_string(question.at("nomor").as_int64());
      const auto verdict = family->Judge(question.at("model").as_object());
      const auto& pilihan = question.at("pilihan").as_array();
      int right = 0;
      for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(verdict[i], pilihan[i].as_object().at("benar").as_bool()) << where << " " << i;
        if (verdict[i]) {
          ++right;
          EXPECT_EQ(question.at("jawaban").as_string(), OptionLabel(i)) << where;
        }
      }
      EXPECT_EQ(right, 1) << where;
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace lumra::spatial
