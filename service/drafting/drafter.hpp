// Turning material into draft questions. The built-in drafter needs no network; a language
// model behind a configured endpoint may stand in for it. Either way every draft meets the
// rules of a learner's question before the learner sees it.
#pragma once

#include <string>
#include <vector>

#include "service/collections/question.hpp"

namespace lumra::service::drafting {

struct DraftRequest {
  std::size_t count = 10;
  std::string focus;       // may be empty
  std::string study_mode;  // hafalan or latihan: a latihan draft carries a family
};

struct DraftResult {
  std::vector<collections::Question> drafts;
  std::string remark;  // why there are fewer drafts than asked, or empty
};

class Drafter {
 public:
  virtual ~Drafter() = default;
  // Throws ExtractionError (with a sentence for the learner) when nothing can be drafted.
  virtual DraftResult draft(const std::string& material, const DraftRequest& request) = 0;
};

// True when the draft meets the question rules and its five options are distinct; fixes what
// the rules fix (trimming, the family of a hafalan collection).
bool acceptable_draft(collections::Question& draft, const std::string& study_mode);

}  // namespace lumra::service::drafting
