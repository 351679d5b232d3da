#include "signin/stop_signal.hpp"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace lumra::oauth {

Result<StopSignal> StopSignal::create() {
  platform::UniqueFd fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  if (!fd.valid()) return fail("Respons Google belum dapat diterima.");
  return StopSignal(std::move(fd));
}

void StopSignal::raise() const {
  const std::uint64_t one = 1;
  // A full counter is already raised; nothing else can go wrong with an eventfd write.
  (void)!::write(fd_.get(), &one, sizeof one);
}

bool StopSignal::raised() const {
  pollfd entry{fd_.get(), POLLIN, 0};
  return ::poll(&entry, 1, 0) > 0;
}

}  // namespace lumra::oauth
