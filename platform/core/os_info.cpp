#include "platform/core/os_info.hpp"

#include <sys/utsname.h>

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

}  // namespace lumra::platform
