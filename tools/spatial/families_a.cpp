#include "jaring_benda/jaring_benda.h"
#include "sets.h"

namespace lumra::spatial {

std::unique_ptr<Family> MakeFamilyA(std::string_view family) {
  if (family == "jaring_benda") return std::make_unique<JaringBenda>();
  return nullptr;
}

}  // namespace lumra::spatial
