/*
 * Finds committed record files and media for tests through environment variables, each with a
 * fallback built from the source or binary tree, and parses one set's records.
 */
#pragma once
// Reads the committed records in tests; the folder comes from the ctest environment.
#include <boost/json.hpp>
#include <cstdlib>
#include <string>

#include "json_io.h"
#include "records.h"
#include "sets.h"

namespace lumra::spatial::testing {

inline std::string EnvOr(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value ? value : fallback;
}

// LUMRA_SPATIAL_DATA_DIR wins outright; otherwise the data folder sits under LUMRA_SOURCE_DIR, or
// under the current directory.
inline std::string DataDir() {
  return EnvOr("LUMRA_SPATIAL_DATA_DIR",
               EnvOr("LUMRA_SOURCE_DIR", ".") + "/ui/content/practice-sets/data");
}

inline std::string MediaDir() {
  return EnvOr("LUMRA_SPATIAL_MEDIA_DIR",
               EnvOr("LUMRA_BINARY_DIR", ".") + "/media/" + std::string(kMediaFolder));
}

inline boost::json::object LoadSet(const SetInfo& set) {
  return boost::json::parse(ReadText(DataDir() + "/" + RecordsFileName(set))).as_object();
}

}  // namespace lumra::spatial::testing
