#include "shell/commands/runtime.hpp"

#include <algorithm>
#include <thread>

namespace lumra::shell {

namespace {
// The gateway's HTTP calls hold a worker for the whole exchange, so the pool is sized for
// concurrent requests rather than for cores; idle threads cost next to nothing.
std::size_t worker_count() {
  return std::max<std::size_t>(16, 4 * std::thread::hardware_concurrency());
}
constexpr std::size_t kBlockingThreads = 4;
}  // namespace

Runtime::Runtime() : workers_(worker_count()), blocking_(kBlockingThreads) {}

Runtime::~Runtime() { shutdown(); }

void Runtime::shutdown() {
  workers_.join();
  blocking_.join();
}

}  // namespace lumra::shell
