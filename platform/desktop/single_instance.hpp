// One running copy per user and application: the launch that holds the lock file listens on a
// Unix-domain socket in the user's runtime folder; a later launch finds it, asks it to come
// forward and leaves.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/result.hpp"
#include "platform/core/unique_fd.hpp"

namespace lumra::platform {

class SingleInstance {
 public:
  enum class Role { first, handed_over };

  // Must run on the main thread with the default GLib main context; on_activate runs there
  // for every later launch.
  static Result<std::unique_ptr<SingleInstance>> acquire(const std::string& identifier,
                                                         std::function<void()> on_activate);
  ~SingleInstance();

  Role role() const { return role_; }

  // $XDG_RUNTIME_DIR/<identifier>.instance, or a per-user name under /tmp without one; the lock
  // file sits beside it with the extension .lock.
  static std::filesystem::path socket_path(const std::string& identifier);

 private:
  SingleInstance(Role role, int fd, UniqueFd lock, std::filesystem::path path,
                 std::function<void()> on_activate);
  static int on_readable(int fd, unsigned condition, void* self);

  Role role_;
  int fd_ = -1;
  unsigned source_ = 0;
  std::filesystem::path path_;
  std::function<void()> on_activate_;
  // Declared last so it is released last: a launch that takes the lock next must not see its
  // new socket removed by us.
  UniqueFd lock_;
};

}  // namespace lumra::platform
