#include "signin/callback_listener.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <algorithm>
#include <cerrno>

#include "signin/callback_request.hpp"
#include "signin/request_head.hpp"
#include "signin/result_page.hpp"

namespace lumra::oauth {
namespace {

using std::chrono::milliseconds;

bool set_nonblocking(int fd, bool on) {
  int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0) return false;
  flags = on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
  return ::fcntl(fd, F_SETFL, flags) == 0;
}

void set_timeouts(int fd, milliseconds timeout) {
  timeval tv{};
  tv.tv_sec = static_cast<time_t>(timeout.count() / 1000);
  tv.tv_usec = static_cast<suseconds_t>((timeout.count() % 1000) * 1000);
  // Failing to set either leaves the connection budget below as the bound; nothing to report.
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

// Errors Linux's accept reports for a connection that died while queued: the listener itself
// is fine, so they count as "nothing pending".
bool is_transient_accept_error(int error) {
  switch (error) {
    case EINTR:
    case ECONNABORTED:
    case EPROTO:
    case ENETDOWN:
    case ENOPROTOOPT:
    case EHOSTDOWN:
    case ENONET:
    case EHOSTUNREACH:
    case EOPNOTSUPP:
    case ENETUNREACH:
      return true;
    default:
      return false;
  }
}

// Reads from the connection against one budget for the whole head, so that a client trickling
// a byte at a time cannot stretch the per-read time-out into minutes.
class ConnectionSource : public ByteSource {
 public:
  ConnectionSource(int fd, Clock::time_point until, const StopSignal* stop)
      : fd_(fd), until_(until), stop_(stop) {}

  long read_some(char* buffer, std::size_t capacity) override {
    for (;;) {
      auto left = std::chrono::ceil<milliseconds>(until_ - Clock::now());
      if (left.count() <= 0) return -1;
      // A cancel in the middle of a slow request ends the read like a time-out would.
      pollfd entries[2] = {{fd_, POLLIN, 0}, {stop_ ? stop_->fd() : -1, POLLIN, 0}};
      int ready = ::poll(entries, 2, static_cast<int>(left.count()));
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0 || entries[1].revents != 0) return -1;
      ssize_t got = ::recv(fd_, buffer, capacity, 0);
      if (got < 0 && errno == EINTR) continue;
      return got < 0 ? -1 : static_cast<long>(got);
    }
  }

 private:
  int fd_;
  Clock::time_point until_;
  const StopSignal* stop_;
};

// Closing a socket with unread input makes Linux send a reset, which can make the browser
// drop the answer it was just sent. Whatever has already arrived is read away first, without
// waiting for more.
void close_gently(platform::UniqueFd& connection) {
  ::shutdown(connection.get(), SHUT_WR);
  char sink[4096];
  for (int round = 0; round < 16; ++round) {
    if (::recv(connection.get(), sink, sizeof sink, MSG_DONTWAIT) <= 0) break;
  }
  connection.reset();
}

// Reads, judges and answers one connection.
Verdict serve(platform::UniqueFd& connection, std::string_view expected_state, milliseconds timeout,
              const StopSignal* stop) {
  set_timeouts(connection.get(), timeout);
  ConnectionSource source(connection.get(), Clock::now() + timeout, stop);
  auto request_line = read_request_head(source);
  Verdict verdict = request_line ? judge_callback(*request_line, expected_state) : Verdict{};
  send_all(connection.get(), result_page(verdict.reply));
  close_gently(connection);
  return verdict;
}

}  // namespace

Result<std::string> listen_for_callback(platform::UniqueFd listener,
                                        std::string_view expected_state, Clock::time_point deadline,
                                        const StopSignal* stop) {
  auto finish = [&](Result<std::string> outcome) {
    listener.reset();
    return outcome;
  };
  if (!set_nonblocking(listener.get(), true)) return finish(fail(std::string(kReceiveFailed)));

  for (;;) {
    if (stop && stop->raised()) return finish(fail(std::string(kAttemptChanged)));
    if (Clock::now() >= deadline) return finish(fail(std::string(kTimedOut)));

    platform::UniqueFd connection(::accept4(listener.get(), nullptr, nullptr, SOCK_CLOEXEC));
    if (!connection.valid()) {
      int error = errno;
      if (error == EAGAIN || error == EWOULDBLOCK) {
        // The pause between accepts, cut short by a connection or by a cancel.
        auto left = std::chrono::ceil<milliseconds>(deadline - Clock::now());
        pollfd entries[2] = {{listener.get(), POLLIN, 0}, {stop ? stop->fd() : -1, POLLIN, 0}};
        ::poll(entries, 2,
               static_cast<int>(std::clamp(left, milliseconds(0), kAcceptPause).count()));
        continue;
      }
      if (is_transient_accept_error(error)) continue;
      return finish(fail(std::string(kReceiveFailed)));
    }

    auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero()) continue;  // closed unanswered; the deadline ends it
    if (!set_nonblocking(connection.get(), false)) continue;
    milliseconds timeout = std::min(std::chrono::ceil<milliseconds>(left), kConnectionTimeout);

    Verdict verdict = serve(connection, expected_state, timeout, stop);
    switch (verdict.outcome) {
      case Verdict::Outcome::kCode:
        return finish(std::move(verdict.code));
      case Verdict::Outcome::kDenied:
        return finish(fail(std::string(kDenied)));
      case Verdict::Outcome::kKeepWaiting:
        break;
    }
  }
}

}  // namespace lumra::oauth
