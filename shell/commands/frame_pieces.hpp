// A large call's frame as the page's bridge sends it: in pieces of a mebibyte, one after the
// other, each POSTed with "upload=<id>&part=<n>&last=<0|1>". WebKit copies every POST body on
// the main thread into memory it has just allocated; a piece at a time it reuses the same
// memory, which costs the main thread a quarter of what one 12 MiB body does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.hpp"

namespace lumra::shell {

class FramePieces {
 public:
  // Held for all unfinished uploads together: a 12 MiB body several times over, never more.
  static constexpr std::size_t kMaxHeldBytes = 64u << 20;
  static constexpr std::size_t kMaxUploads = 16;

  // The joined frame once the last piece is in, nothing before that, or a refusal (the
  // upload is then dropped). Pieces must come in order, starting at 0.
  Result<std::optional<std::vector<std::uint8_t>>> add(std::string_view query,
                                                       std::vector<std::uint8_t> piece);

  // A new page: what the old one left half-sent is gone.
  void forget_all();

 private:
  struct Upload {
    std::uint32_t next_part = 0;
    std::vector<std::uint8_t> bytes;
    std::size_t held = 0;  // counted against the limit: the told total, or what came
  };

  std::mutex mutex_;
  std::map<std::string, Upload, std::less<>> uploads_;
  std::size_t held_bytes_ = 0;
};

}  // namespace lumra::shell
