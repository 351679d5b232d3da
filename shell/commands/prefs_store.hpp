// The page's key-value store: one JSON object in lumra-ui-prefs.json in the data folder, and no
// other file. Every change is written through at once (temporary file, then rename), so a
// change the page saw succeed survives the process; a change that could not be written is
// refused and leaves the store as it was.
#pragma once

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.hpp"

namespace lumra::shell {

inline constexpr std::string_view kPrefsFileName = "lumra-ui-prefs.json";
// Where a file that is not a JSON object is moved, so that the next save cannot destroy it.
inline constexpr std::string_view kDamagedPrefsFileName = "lumra-ui-prefs.json.damaged";

class PrefsStore {
 public:
  explicit PrefsStore(std::filesystem::path data_folder);

  std::optional<boost::json::value> get(std::string_view key);
  Status set(std::string_view key, boost::json::value value);
  // Whether the key was there.
  Result<bool> remove(std::string_view key);
  bool has(std::string_view key);
  std::vector<std::string> keys();
  boost::json::array values();
  boost::json::array entries();  // [[key, value], …]
  std::size_t length();
  Status clear();
  // Writes the current contents again (every change already did).
  Status save();

  std::filesystem::path file() const { return folder_ / kPrefsFileName; }

 private:
  // The file is read at the first use, not at start-up: the interface may never ask.
  const boost::json::object& loaded();
  Status write(const boost::json::object& contents);
  // Writes `changed` and takes it as the contents only if that worked.
  Status commit(boost::json::object changed);

  const std::filesystem::path folder_;
  std::mutex mutex_;
  std::optional<boost::json::object> contents_;
};

}  // namespace lumra::shell
