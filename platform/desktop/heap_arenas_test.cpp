#include "platform/desktop/heap_arenas.hpp"

#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace lumra::platform {
namespace {

// What a child process started afterwards finds in its environment (each case runs in a child of
// its own, so the test process keeps its own heaps and environment).
std::string limit_seen_after(const char* before) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_fds[0]);
    if (before)
      setenv("MALLOC_ARENA_MAX", before, 1);
    else
      unsetenv("MALLOC_ARENA_MAX");
    limit_heap_arenas();
    const char* seen = std::getenv("MALLOC_ARENA_MAX");
    const std::string text = seen ? seen : "(none)";
    (void)!write(pipe_fds[1], text.data(), text.size());
    _exit(0);
  }
  close(pipe_fds[1]);
  std::string text;
  char buffer[64];
  for (ssize_t got; (got = read(pipe_fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, got);
  close(pipe_fds[0]);
  waitpid(child, nullptr, 0);
  return text;
}

TEST(HeapArenas, ChildProcessesInheritTheLimitUnlessTheUserSetOne) {
  struct Case {
    const char* before;
    std::string after;
  };
  const Case cases[] = {
      {nullptr, std::to_string(kHeapArenas)},
      {"", std::to_string(kHeapArenas)},
      {"8", "8"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(limit_seen_after(c.before), c.after) << (c.before ? c.before : "unset");
}

// Threads that allocate at the same time share the limited heaps instead of one each.
TEST(HeapArenas, ThreadsShareTheLimitedHeaps) {
  const pid_t child = fork();
  if (child == 0) {
    unsetenv("MALLOC_ARENA_MAX");
    limit_heap_arenas();
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
      threads.emplace_back([] {
        std::vector<void*> blocks;
        for (int n = 0; n < 64; ++n) blocks.push_back(std::malloc(4096));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // all of them at once
        for (void* block : blocks) std::free(block);
      });
    for (auto& thread : threads) thread.join();
    char* report = nullptr;
    std::size_t size = 0;
    FILE* out = open_memstream(&report, &size);
    malloc_info(0, out);
    std::fclose(out);
    int heaps = 0;
    for (const char* at = report; (at = std::strstr(at, "<heap nr=")); ++at) ++heaps;
    _exit(heaps >= 1 && heaps <= kHeapArenas ? 0 : 10 + heaps);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "heaps: " << WEXITSTATUS(status) - 10;
}

}  // namespace
}  // namespace lumra::platform
