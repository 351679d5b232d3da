// Drafts questions from the material itself: definitions ("X adalah Y"), table rows, numbers
// and key terms, each turned into a five-option question whose distractors are things of the
// same kind found elsewhere in the material. Deterministic: the same material, count and
// focus give the same drafts.
#pragma once

#include "service/drafting/drafter.hpp"

namespace lumra::service::drafting {

class BuiltinDrafter final : public Drafter {
 public:
  DraftResult draft(const std::string& material, const DraftRequest& request) override;
};

}  // namespace lumra::service::drafting
