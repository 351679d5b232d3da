#include "shell/commands/runtime.hpp"

#include <algorithm>
#include <chrono>
#include <thread>

namespace lumra::shell {

namespace {
// The gateway's HTTP calls hold a worker for the whole exchange, so the pool is sized for
// concurrent requests rather than for cores; idle threads cost next to nothing.
std::size_t worker_count() {
  return std::max<std::size_t>(16, 4 * std::thread::hardware_concurrency());
}
// Long enough to bridge the gap between one reply and the page's next call in a burst.
constexpr std::chrono::microseconds kWorkerWatch{250};
}  // namespace

Runtime::Runtime() : workers_(worker_count(), kWorkerWatch) {}

Runtime::~Runtime() { shutdown(); }

void Runtime::shutdown() {
  workers_.join();
  blocking_.join();
}

}  // namespace lumra::shell
