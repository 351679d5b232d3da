// The practice images and other files the service hands out under /media/, read from one
// folder on disk (the generator's output). A file is found either by its path inside that
// folder (`spasial-baru-20260908/baru_q0008.png`) or by its media key: the SHA-256 of that
// path in lower-case hex plus the file's extension, the form question cards carry.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace lumra::service::media {

struct MediaFile {
  std::string bytes;
  std::string content_type;
  std::string etag;  // quoted, strong
  std::chrono::system_clock::time_point modified;
};

// The key a card stores for the file at `relative_path` inside the media folder.
std::string media_key(std::string_view relative_path);

class MediaLibrary {
 public:
  // The folder may be missing or empty: the service then simply has no media to serve.
  explicit MediaLibrary(std::filesystem::path root);

  // `path` is what follows `/media/` in the request. Nothing for anything that is not a
  // file of a served type inside the folder: dot segments, encoded characters, folders.
  std::optional<MediaFile> find(std::string_view path) const;

  std::size_t key_count() const { return keys_.size(); }

 private:
  std::optional<std::string> relative_path_of(std::string_view path) const;
  std::optional<MediaFile> read(const std::string& relative_path) const;

  std::filesystem::path root_;
  std::unordered_map<std::string, std::string> keys_;  // media key -> relative path
};

}  // namespace lumra::service::media
