// What the page may know of the system it runs on: enough to name it, nothing that identifies
// the machine. A Windows build fills the same record from its own version calls.
#pragma once

#include <optional>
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

// The user's language as a BCP 47 tag ("id-ID"), from the locale variables; none for the
// neutral C/POSIX locale. Read on every call, as a Windows build would ask the system.
std::optional<std::string> os_locale();

// The tag of one locale name as the variables spell it ("id_ID.UTF-8@euro" gives "id-ID").
std::optional<std::string> locale_tag(const std::string& locale_name);

}  // namespace lumra::platform
