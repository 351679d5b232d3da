#include "sets.h"

namespace lumra::spatial {

// Families 6–10 are added here.
std::unique_ptr<Family> MakeFamilyB(std::string_view) { return nullptr; }

}  // namespace lumra::spatial
