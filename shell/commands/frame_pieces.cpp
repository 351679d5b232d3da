#include "shell/commands/frame_pieces.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace lumra::shell {

namespace {

struct PieceName {
  std::string_view upload;
  std::uint32_t part = 0;
  bool last = false;
};

std::optional<PieceName> parse_piece_name(std::string_view query) {
  PieceName name;
  bool has_upload = false, has_part = false, has_last = false;
  while (!query.empty()) {
    const std::string_view pair = query.substr(0, query.find('&'));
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
      const auto [end, error] =
          std::from_chars(value.data(), value.data() + value.size(), name.part);
      if (error != std::errc() || end != value.data() + value.size()) return std::nullopt;
      has_part = true;
    } else if (key == "last") {
      if (value != "0" && value != "1") return std::nullopt;
      name.last = value == "1";
      has_last = true;
    }
  }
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
    if (name->part != 0) return fail("malformed IPC message");
    if (uploads_.size() >= kMaxUploads) return fail("Ukuran permintaan terlalu besar.");
    found = uploads_.emplace(std::string(name->upload), Upload{}).first;
  }
  Upload& upload = found->second;
  auto drop = [&] {
    held_bytes_ -= upload.bytes.size();
    uploads_.erase(found);
  };
  if (name->part != upload.next_part) {
    drop();
    return fail("malformed IPC message");
  }
  if (held_bytes_ + piece.size() > kMaxHeldBytes) {
    drop();
    return fail("Ukuran permintaan terlalu besar.");
  }
  ++upload.next_part;
  held_bytes_ += piece.size();
  if (upload.bytes.empty())
    upload.bytes = std::move(piece);
  else
    upload.bytes.insert(upload.bytes.end(), piece.begin(), piece.end());
  if (!name->last) return std::optional<std::vector<std::uint8_t>>();
  std::vector<std::uint8_t> frame = std::move(upload.bytes);
  held_bytes_ -= frame.size();
  uploads_.erase(found);
  return std::optional<std::vector<std::uint8_t>>(std::move(frame));
}

void FramePieces::forget_all() {
  std::lock_guard lock(mutex_);
  uploads_.clear();
  held_bytes_ = 0;
}

}  // namespace lumra::shell
