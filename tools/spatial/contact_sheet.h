#pragma once
#include <boost/json.hpp>
#include <string>
#include <vector>

#include "family.h"
#include "sets.h"

namespace lumra::spatial {

struct SheetEntry {
  const SetInfo* set;
  const Family* family;
  const boost::json::object* record;
};

// One question image and its explanation per family, side by side at a third of their size,
// for judging the look of all sets at a glance.
void WriteContactSheet(const std::vector<SheetEntry>& entries, const std::string& path);

}  // namespace lumra::spatial
