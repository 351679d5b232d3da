// What the page may know of the system it runs on: enough to name it, nothing that identifies
// the machine. A Windows build fills the same record from its own version calls.
#pragma once

#include <string>

namespace lumra::platform {

struct OsInfo {
  std::string platform;       // "linux", "windows", "macos"
  std::string type;           // "Linux", "Windows_NT", "Darwin"
  std::string family;         // "unix" or "windows"
  std::string version;        // the kernel or system release
  std::string arch;           // "x86_64", "aarch64", …
  std::string exe_extension;  // "" here, "exe" on Windows
};

OsInfo os_info();

}  // namespace lumra::platform
