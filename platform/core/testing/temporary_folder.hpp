// A fresh temporary folder per test, removed afterwards (tests only).
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace lumra::platform::testing {

class TemporaryFolder {
 public:
  // mkdtemp replaces the XXXXXX in the writable buffer in place and creates the folder under that
  // unique name.
  TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lumra-test-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  // Removal errors are swallowed, so cleanup cannot fail a test.
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // Not copyable, so only one object removes the folder.
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace lumra::platform::testing
