// How many malloc heaps the program and the web view's processes keep. glibc gives each thread
// that allocates a heap of its own, up to eight per core; a heap that served one burst of
// requests keeps its pages long after. With the command workers, the HTTP client and WebKit's
// own threads, that is tens of MiB held for nothing, growing the longer the window is used.
#pragma once

namespace lumra::platform {

inline constexpr int kHeapArenas = 2;

// Limits this process to kHeapArenas heaps and, through the environment they inherit, the web
// view's processes started after this call; a limit the user set in MALLOC_ARENA_MAX is kept.
// Call first thing on the main thread, before other threads exist.
void limit_heap_arenas();

}  // namespace lumra::platform
