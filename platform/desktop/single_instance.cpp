#include "platform/desktop/single_instance.hpp"

#include <errno.h>
#include <fcntl.h>
#include <glib-unix.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace lumra::platform {
namespace {

constexpr char kActivate[] = "activate\n";
// How long a later launch waits for a running (or just starting) instance to take its call.
constexpr std::chrono::seconds kAnswerDeadline{5};

bool fill_address(const std::filesystem::path& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  const std::string text = path.string();
  if (text.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
  return true;
}

// A socket under a shared /tmp could belong to someone else; only our own user may hand over
// to us or take our launches.
bool peer_is_same_user(int fd) {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
         credentials.uid == getuid();
}

// Tells a running instance to come forward. False when nobody (of ours) is listening.
bool hand_over(const sockaddr_un& address) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool delivered = false;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
      peer_is_same_user(fd)) {
    delivered = send(fd, kActivate, sizeof kActivate - 1, MSG_NOSIGNAL) ==
                static_cast<ssize_t>(sizeof kActivate - 1);
  }
  close(fd);
  return delivered;
}

// Never follows a link and accepts only a plain file of our own: under a shared /tmp another
// user could have put something at the name first.
Result<UniqueFd> open_lock(const std::filesystem::path& path) {
  UniqueFd fd(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!fd.valid())
    return fail("single-instance lock " + path.string() + ": " + std::strerror(errno));
  struct stat info {};
  if (fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != getuid())
    return fail("single-instance lock is held by something else: " + path.string());
  return fd;
}

// Only the lock holder gets here, so a socket file at the name is a leftover of ours (from a
// crash); anything else there is left alone.
Result<int> listen_at(const std::filesystem::path& path, const sockaddr_un& address) {
  struct stat info {};
  if (lstat(path.c_str(), &info) == 0) {
    if (!S_ISSOCK(info.st_mode) || info.st_uid != getuid())
      return fail("single-instance socket is held by something else: " + path.string());
    unlink(path.c_str());
  }
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return fail(std::string("single-instance socket: ") + std::strerror(errno));
  const mode_t old_mask = umask(0077);
  const bool listening =
      bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
      listen(fd, 8) == 0;
  umask(old_mask);
  if (!listening) {
    const int error = errno;
    close(fd);
    return fail(std::string("single-instance socket: ") + std::strerror(error));
  }
  return fd;
}

}  // namespace

std::filesystem::path SingleInstance::socket_path(const std::string& identifier) {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
    return std::filesystem::path(runtime) / (identifier + ".instance");
  return std::filesystem::path("/tmp") /
         (identifier + "-" + std::to_string(getuid()) + ".instance");
}

Result<std::unique_ptr<SingleInstance>> SingleInstance::acquire(const std::string& identifier,
                                                                std::function<void()> on_activate) {
  const std::filesystem::path path = socket_path(identifier);
  sockaddr_un address;
  if (!fill_address(path, address))
    return fail("single-instance socket path too long: " + path.string());
  std::filesystem::path lock_path = path;
  lock_path.replace_extension(".lock");

  // The lock says who is first. The kernel drops it with its holder, so a socket file left by a
  // crashed instance is never taken for a running one, and no launch waits to find that out.
  auto lock = open_lock(lock_path);
  if (!lock) return fail(lock.error());
  const auto deadline = std::chrono::steady_clock::now() + kAnswerDeadline;
  for (;;) {
    if (flock(lock->get(), LOCK_EX | LOCK_NB) == 0) {
      auto listener = listen_at(path, address);
      if (!listener) return fail(listener.error());
      return std::unique_ptr<SingleInstance>(new SingleInstance(
          Role::first, *listener, std::move(*lock), path, std::move(on_activate)));
    }
    if (errno != EWOULDBLOCK)
      return fail(std::string("single-instance lock: ") + std::strerror(errno));
    // Held: the first instance is running, or has just started and is about to listen, or is
    // closing (then the lock comes free and this launch becomes the first).
    if (hand_over(address))
      return std::unique_ptr<SingleInstance>(
          new SingleInstance(Role::handed_over, -1, UniqueFd(), path, nullptr));
    if (std::chrono::steady_clock::now() >= deadline)
      return fail("the running instance does not answer on " + path.string());
    g_usleep(10 * 1000);
  }
}

SingleInstance::SingleInstance(Role role, int fd, UniqueFd lock, std::filesystem::path path,
                               std::function<void()> on_activate)
    : role_(role),
      fd_(fd),
      path_(std::move(path)),
      on_activate_(std::move(on_activate)),
      lock_(std::move(lock)) {
  if (fd_ >= 0)
    source_ = g_unix_fd_add(
        fd_, G_IO_IN, reinterpret_cast<GUnixFDSourceFunc>(&SingleInstance::on_readable), this);
}

SingleInstance::~SingleInstance() {
  if (source_) g_source_remove(source_);
  if (fd_ >= 0) {
    close(fd_);
    unlink(path_.c_str());
  }
}

int SingleInstance::on_readable(int fd, unsigned, void* data) {
  auto* self = static_cast<SingleInstance*>(data);
  while (true) {
    const int client = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) break;
    if (!peer_is_same_user(client)) {
      close(client);
      continue;
    }
    // The later launch sends a fixed word and closes; anything else on the socket is ignored.
    char buffer[sizeof kActivate] = {};
    timeval timeout{1, 0};
    setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    const ssize_t got = recv(client, buffer, sizeof buffer - 1, MSG_WAITALL);
    const bool wanted = got == static_cast<ssize_t>(sizeof kActivate - 1) &&
                        std::memcmp(buffer, kActivate, sizeof kActivate - 1) == 0;
    close(client);
    if (wanted && self->on_activate_) self->on_activate_();
  }
  return G_SOURCE_CONTINUE;
}

}  // namespace lumra::platform
