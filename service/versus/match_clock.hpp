// The thread that moves matches on when their stage ends. It sleeps until the earliest
// deadline it knows of, but never longer than a second, so a match started by another
// instance or from the command line is picked up promptly. Every instance runs one; the
// match rows decide which of them actually moves a given match.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "service/versus/matches.hpp"

namespace lumra::service::versus {

class MatchClock {
 public:
  MatchClock(Matches& matches, std::function<void(const std::string&)> report)
      : matches_(matches), report_(std::move(report)) {}
  ~MatchClock() { stop(); }

  void start();
  void stop();

 private:
  void run();

  Matches& matches_;
  std::function<void(const std::string&)> report_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace lumra::service::versus
