#pragma once
// The practice-set records: one JSON file per family holding the whole set record, each
// question carrying its `model` beside the fields the pages read.
#include <boost/json.hpp>
#include <string>

#include "family.h"
#include "sets.h"

namespace lumra::spatial {

// Builds the set's record; throws when the family's solver disagrees with the answer slot the
// family was asked for, or when the family cannot make forty different puzzles.
boost::json::object BuildSet(const SetInfo& set, const Family& family);

std::string RecordsFileName(const SetInfo& set);  // "<family>.json"
std::string AltSoal(const SetInfo& set, int nomor);
std::string OptionLabel(int slot);  // "A".."E"

}  // namespace lumra::spatial
