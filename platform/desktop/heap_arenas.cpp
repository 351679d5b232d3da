#include "platform/desktop/heap_arenas.hpp"

#include <malloc.h>

#include <cstdlib>
#include <string>

namespace lumra::platform {

void limit_heap_arenas() {
  const char* set = std::getenv("MALLOC_ARENA_MAX");
  // glibc has already read the user's own limit at start-up; only the default is changed here.
  if (set && *set) return;
  mallopt(M_ARENA_MAX, kHeapArenas);
  setenv("MALLOC_ARENA_MAX", std::to_string(kHeapArenas).c_str(), 1);
}

}  // namespace lumra::platform
