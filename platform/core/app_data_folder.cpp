#include "platform/core/app_data_folder.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace lumra::platform {
namespace {

std::filesystem::path home_folder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
  // Services started without a login environment still have a password-database entry.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && found->pw_dir[0] == '/') {
    return found->pw_dir;
  }
  return {};
}

}  // namespace

Result<std::filesystem::path> app_data_folder(std::string_view identifier) {
  if (identifier.empty() || identifier == "." || identifier == ".." ||
      identifier.find('/') != std::string_view::npos) {
    return fail("Nama folder data aplikasi tidak sah.");
  }
  std::filesystem::path base;
  // The XDG rules say a relative value is to be ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    base = xdg;
  } else {
    const std::filesystem::path home = home_folder();
    if (home.empty()) return fail("Folder data aplikasi tidak dapat ditentukan.");
    base = home / ".local" / "share";
  }
  return base / std::filesystem::path(identifier);
}

}  // namespace lumra::platform
