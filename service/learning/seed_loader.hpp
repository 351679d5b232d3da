// Loads the seed content (subjects, topics, cards, options) into the database: the
// highest version once, in one transaction, upserting by key so ids and learners'
// progress survive a newer version.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "service/clock.hpp"
#include "service/storage/database.hpp"

namespace lumra::service::learning {

struct SeedVersion {
  int version;
  std::map<std::string, std::string_view> files;  // file name -> JSON text
};

// Every seed/v<N> folder, embedded by the build.
const std::vector<SeedVersion>& embedded_seed();

struct SeedResult {
  int version = 0;  // the version now in the database
  bool applied = false;  // false: it was there already
};

// Throws storage::Error (nothing applied) when the content is malformed.
SeedResult load_seed(storage::Database& database, const std::vector<SeedVersion>& versions, const Clock& clock);

}  // namespace lumra::service::learning
