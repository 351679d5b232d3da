// Ends a listening attempt from another thread at once: the listener sleeps on this descriptor
// beside its socket, so a cancel wakes it instead of waiting out the attempt's minutes.
#pragma once

#include "platform/core/result.hpp"
#include "platform/core/unique_fd.hpp"

namespace lumra::oauth {

class StopSignal {
 public:
  static Result<StopSignal> create();

  void raise() const;
  bool raised() const;
  // Readable once raised; for poll(2).
  int fd() const { return fd_.get(); }

 private:
  explicit StopSignal(platform::UniqueFd fd) : fd_(std::move(fd)) {}
  platform::UniqueFd fd_;
};

}  // namespace lumra::oauth
