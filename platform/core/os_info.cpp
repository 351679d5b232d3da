#include "platform/core/os_info.hpp"

#include <sys/utsname.h>

#include <cstdlib>

namespace lumra::platform {

OsInfo os_info() {
  OsInfo info{"linux", "Linux", "unix", "", "", ""};
  struct utsname names {};
  if (uname(&names) == 0) {
    info.version = names.release;
    info.arch = names.machine;
  }
  return info;
}

std::optional<std::string> locale_tag(const std::string& locale_name) {
  // language[_territory][.codeset][@modifier]: the codeset and modifier say nothing of language.
  const std::string name = locale_name.substr(0, locale_name.find_first_of(".@"));
  if (name.empty() || name == "C" || name == "POSIX") return std::nullopt;
  std::string tag = name;
  for (char& c : tag) {
    if (c == '_') c = '-';
  }
  return tag;
}

std::optional<std::string> os_locale() {
  // The order the C library itself consults for messages: the first one set wins.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return locale_tag(value);
  }
  return std::nullopt;
}

}  // namespace lumra::platform
