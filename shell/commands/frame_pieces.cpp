/*
 * Reassembles a frame sent as numbered pieces. add parses the query into upload id, part, last
 * flag and optional total, then, under one mutex, appends the piece to that upload's buffer in a
 * map keyed by id. held_bytes_ counts every byte the unfinished uploads hold: it rises as pieces
 * or a told total arrive, and falls when an upload finishes or is dropped. forget_all clears both.
 * Once the upload is found or made, any refusal drops it, so its later pieces fail for want of a
 * fresh part 0.
 */
#include "shell/commands/frame_pieces.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace lumra::shell {

namespace {

// upload views into the caller's query string, so a PieceName lives no longer than that query; add
// copies the id when it makes a new map entry.
struct PieceName {
  std::string_view upload;
  std::uint32_t part = 0;
  bool last = false;
  std::size_t total = 0;  // 0: not told
};

// Unknown keys are ignored, a pair without '=' fails, and a repeated key overwrites the earlier
// one. For example, "upload=a&part=0&last=1" gives upload "a", part 0, last true and total 0.
std::optional<PieceName> parse_piece_name(std::string_view query) {
  PieceName name;
  bool has_upload = false, has_part = false, has_last = false;
  while (!query.empty()) {
    const std::string_view pair = query.substr(0, query.find('&'));
    // min keeps the last pair, which has no '&' after it, from removing past the end.
    query.remove_prefix(std::min(query.size(), pair.size() + 1));
    const auto equals = pair.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    const std::string_view key = pair.substr(0, equals), value = pair.substr(equals + 1);
    if (key == "upload") {
      if (value.empty() || value.size() > 64) return std::nullopt;
      for (char c : value)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-')) return std::nullopt;
      name.upload = value;
      has_upload = true;
    } else if (key == "part") {
      // from_chars into an unsigned rejects a leading '-' and overflow, and the end check rejects
      // trailing text such as "0x".
      const auto [end, error] =
          std::from_chars(value.data(), value.data() + value.size(), name.part);
      if (error != std::errc() || end != value.data() + value.size()) return std::nullopt;
      has_part = true;
    } else if (key == "total") {
      const auto [end, error] =
          std::from_chars(value.data(), value.data() + value.size(), name.total);
      if (error != std::errc() || end != value.data() + value.size()) return std::nullopt;
    } else if (key == "last") {
      if (value != "0" && value != "1") return std::nullopt;
      name.last = value == "1";
      has_last = true;
    }
  }
  // total may be absent; it then stays 0, and the size check in add skips it.
  if (!has_upload || !has_part || !has_last) return std::nullopt;
  return name;
}

}  // namespace

Result<std::optional<std::vector<std::uint8_t>>> FramePieces::add(std::string_view query,
                                                                  std::vector<std::uint8_t> piece) {
  const auto name = parse_piece_name(query);
  if (!name) return fail("malformed IPC message");
  std::lock_guard lock(mutex_);
  auto found = uploads_.find(name->upload);
  if (found == uploads_.end()) {
    // A new id must start at part 0. The kMaxUploads limit counts only unfinished uploads, because
    // finished ones are erased.
    if (name->part != 0) return fail("malformed IPC message");
    if (uploads_.size() >= kMaxUploads) return fail("Ukuran permintaan terlalu besar.");
    found = uploads_.emplace(std::string(name->upload), Upload{}).first;
  }
  Upload& upload = found->second;
  // After drop runs, found and upload no longer refer to anything.
  auto drop = [&] {
    held_bytes_ -= upload.held;
    uploads_.erase(found);
  };
  // Pieces must come exactly in sequence; a gap or a repeat drops the whole upload.
  if (name->part != upload.next_part) {
    drop();
    return fail("malformed IPC message");
  }
  // A told total is taken at once, so the frame is never held twice while it grows; without
  // one, each piece counts as it comes.
  if (name->part == 0 && name->total > piece.size()) {
    // Written as a subtraction so the sum cannot overflow; held_bytes_ never exceeds
    // kMaxHeldBytes, so the subtraction cannot wrap.
    if (name->total > kMaxHeldBytes - held_bytes_) {
      drop();
      return fail("Ukuran permintaan terlalu besar.");
    }
    upload.bytes.reserve(name->total);
    upload.held = name->total;
    held_bytes_ += name->total;
  }
  const std::size_t size = upload.bytes.size() + piece.size();
  if (size > upload.held) {
    // held equals the bytes received only when no told total has room left. For example, total=3
    // after "ab" holds 3; "cd" would make 4 while 2 bytes have come, so the upload is refused.
    if (upload.held != upload.bytes.size() || piece.size() > kMaxHeldBytes - held_bytes_) {
      drop();
      return fail("Ukuran permintaan terlalu besar.");
    }
    upload.held = size;
    held_bytes_ += piece.size();
  }
  ++upload.next_part;
  upload.bytes.insert(upload.bytes.end(), piece.begin(), piece.end());
  // An empty optional means the piece was accepted and more are to come.
  if (!name->last) return std::optional<std::vector<std::uint8_t>>();
  std::vector<std::uint8_t> frame = std::move(upload.bytes);
  // Its count is released before the entry is erased; upload is unusable after the erase.
  held_bytes_ -= upload.held;
  uploads_.erase(found);
  return std::optional<std::vector<std::uint8_t>>(std::move(frame));
}

void FramePieces::forget_all() {
  std::lock_guard lock(mutex_);
  uploads_.clear();
  held_bytes_ = 0;
}

}  // namespace lumra::shell
