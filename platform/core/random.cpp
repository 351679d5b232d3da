#include "platform/core/random.hpp"

#include <sys/random.h>

#include <cerrno>

namespace lumra::platform {

Status fill_random(std::span<std::uint8_t> out) {
  std::size_t done = 0;
  while (done < out.size()) {
    // getrandom hands out at most 32 MiB per call and may be interrupted by a signal.
    const ssize_t got = getrandom(out.data() + done, out.size() - done, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return fail("Sumber angka acak sistem tidak tersedia.");
    }
    done += static_cast<std::size_t>(got);
  }
  return ok_status();
}

Result<Bytes> random_bytes(std::size_t count) {
  Bytes out(count);
  if (auto filled = fill_random(out); !filled) return fail(filled.error());
  return out;
}

}  // namespace lumra::platform
