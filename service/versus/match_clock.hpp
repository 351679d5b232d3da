// The thread that moves matches on when their stage ends. It sleeps until the earliest
// deadline it knows of, but never longer than a second, so a match started by another
// instance or from the command line is picked up promptly. Every instance runs one; the
// match rows decide which of them actually moves a given match.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "service/background_loop.hpp"
#include "service/versus/matches.hpp"

namespace lumra::service::versus {

class MatchClock {
 public:
  MatchClock(Matches& matches, std::function<void(const std::string&)> report)
      : matches_(matches), report_(std::move(report)) {}

  void start() { loop_.start(); }
  void stop() { loop_.stop(); }

 private:
  std::chrono::milliseconds move_due_matches();

  Matches& matches_;
  std::function<void(const std::string&)> report_;
  BackgroundLoop loop_{[this] { return move_due_matches(); }};  // last: its thread uses the others
};

}  // namespace lumra::service::versus
