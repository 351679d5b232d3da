// Tests only: preloaded into a child process, it stands for a system whose random generator
// has failed.
#include <sys/random.h>

#include <cerrno>

extern "C" ssize_t getrandom(void*, size_t, unsigned int) {
  errno = ENOSYS;
  return -1;
}
