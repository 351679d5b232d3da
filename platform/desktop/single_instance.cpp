#include "platform/desktop/single_instance.hpp"

#include <errno.h>
#include <glib-unix.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace lumra::platform {
namespace {

constexpr char kActivate[] = "activate\n";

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
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 && credentials.uid == getuid();
}

// Tells a running instance to come forward. False when nobody (of ours) is listening.
bool hand_over(const sockaddr_un& address) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool delivered = false;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 && peer_is_same_user(fd)) {
    delivered = send(fd, kActivate, sizeof kActivate - 1, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof kActivate - 1);
  }
  close(fd);
  return delivered;
}

}  // namespace

std::filesystem::path SingleInstance::socket_path(const std::string& identifier) {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
    return std::filesystem::path(runtime) / (identifier + ".instance");
  return std::filesystem::path("/tmp") / (identifier + "-" + std::to_string(getuid()) + ".instance");
}

Result<std::unique_ptr<SingleInstance>> SingleInstance::acquire(const std::string& identifier,
                                                                std::function<void()> on_activate) {
  const std::filesystem::path path = socket_path(identifier);
  sockaddr_un address;
  if (!fill_address(path, address)) return fail("single-instance socket path too long: " + path.string());

  // Two tries: a socket file left by a crashed instance is removed once and bound afresh.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (hand_over(address))
      return std::unique_ptr<SingleInstance>(new SingleInstance(Role::handed_over, -1, path, nullptr));

    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return fail(std::string("single-instance socket: ") + std::strerror(errno));
    const mode_t old_mask = umask(0077);
    const int bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    umask(old_mask);
    if (bound == 0 && listen(fd, 8) == 0)
      return std::unique_ptr<SingleInstance>(new SingleInstance(Role::first, fd, path, std::move(on_activate)));
    const int error = errno;
    close(fd);
    if (error != EADDRINUSE) return fail(std::string("single-instance socket: ") + std::strerror(error));
    // The name is taken. A launch started at the same moment may have bound it and be about to
    // listen: give it a moment before calling the file stale.
    for (int wait = 0; wait < 5; ++wait) {
      g_usleep(20 * 1000);
      if (hand_over(address))
        return std::unique_ptr<SingleInstance>(new SingleInstance(Role::handed_over, -1, path, nullptr));
    }
    // Still nobody answers: a file left by a crashed instance. Never remove what is not a
    // socket of ours.
    struct stat info{};
    if (lstat(path.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode) || info.st_uid != getuid())
      return fail("single-instance socket is held by something else: " + path.string());
    unlink(path.c_str());
  }
  return fail("single-instance socket could not be taken: " + path.string());
}

SingleInstance::SingleInstance(Role role, int fd, std::filesystem::path path, std::function<void()> on_activate)
    : role_(role), fd_(fd), path_(std::move(path)), on_activate_(std::move(on_activate)) {
  if (fd_ >= 0)
    source_ = g_unix_fd_add(fd_, G_IO_IN, reinterpret_cast<GUnixFDSourceFunc>(&SingleInstance::on_readable), this);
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
