#include "service/media/media_library.hpp"

#include <fstream>
#include <iterator>
#include <vector>

#include "service/auth/crypto.hpp"

namespace lumra::service::media {

namespace fs = std::filesystem;

namespace {

// A file sits in the folder or one folder down (the image sets); the routes match no deeper.
constexpr std::size_t kMaxSegments = 2;

std::optional<std::string> content_type_of(std::string_view name) {
  auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  std::string_view extension = name.substr(dot + 1);
  if (extension == "png") return "image/png";
  if (extension == "jpg" || extension == "jpeg") return "image/jpeg";
  return std::nullopt;
}

// A segment starts with a letter or digit and holds only letters, digits, '.', '_' and '-'.
// That leaves out "." and "..", hidden files, percent-encoded forms of either, and the
// backslash a Windows-minded client may send as a separator: no request can leave the folder.
bool plain_segment(std::string_view segment) {
  if (segment.empty() || segment.size() > 128) return false;
  auto alnum = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  };
  if (!alnum(segment.front())) return false;
  for (char c : segment) {
    if (!alnum(c) && c != '.' && c != '_' && c != '-') return false;
  }
  return true;
}

std::optional<std::vector<std::string_view>> plain_segments(std::string_view path) {
  std::vector<std::string_view> segments;
  while (true) {
    auto slash = path.find('/');
    std::string_view segment = path.substr(0, slash);
    if (!plain_segment(segment) || segments.size() == kMaxSegments) return std::nullopt;
    segments.push_back(segment);
    if (slash == std::string_view::npos) return segments;
    path.remove_prefix(slash + 1);
  }
}

bool is_media_key(std::string_view path) {
  auto dot = path.find('.');
  if (dot != 64 || !content_type_of(path)) return false;
  for (char c : path.substr(0, 64)) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace

std::string media_key(std::string_view relative_path) {
  auto dot = relative_path.rfind('.');
  std::string extension =
      dot == std::string_view::npos ? "" : std::string(relative_path.substr(dot));
  return crypto::hex(crypto::sha256(relative_path)) + extension;
}

MediaLibrary::MediaLibrary(fs::path root) : root_(std::move(root)) {
  std::error_code ec;
  if (!fs::is_directory(root_, ec)) return;
  // Links are not followed, so the index holds only files that really sit in the folder.
  for (auto it = fs::recursive_directory_iterator(root_, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
    std::string relative = it->path().lexically_relative(root_).generic_string();
    if (relative_path_of(relative)) keys_.emplace(media_key(relative), relative);
  }
}

std::optional<std::string> MediaLibrary::relative_path_of(std::string_view path) const {
  if (is_media_key(path)) {
    auto found = keys_.find(std::string(path));
    if (found == keys_.end()) return std::nullopt;
    return found->second;
  }
  auto segments = plain_segments(path);
  if (!segments || !content_type_of(segments->back())) return std::nullopt;
  return std::string(path);
}

std::optional<MediaFile> MediaLibrary::find(std::string_view path) const {
  auto relative = relative_path_of(path);
  if (!relative) return std::nullopt;
  return read(*relative);
}

std::optional<MediaFile> MediaLibrary::read(const std::string& relative_path) const {
  fs::path file = root_ / relative_path;
  std::error_code ec;
  // A link planted in the folder could point anywhere; only plain files are served.
  auto status = fs::symlink_status(file, ec);
  if (ec || !fs::is_regular_file(status)) return std::nullopt;
  for (fs::path parent = file.parent_path(); parent != root_ && parent.has_relative_path();
       parent = parent.parent_path()) {
    if (fs::is_symlink(fs::symlink_status(parent, ec))) return std::nullopt;
  }
  auto modified = fs::last_write_time(file, ec);
  if (ec) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  MediaFile media;
  media.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  media.content_type = *content_type_of(relative_path);
  // From the content, so every instance behind a load balancer gives the same validator.
  media.etag = "\"" + crypto::hex(crypto::sha256(media.bytes)).substr(0, 32) + "\"";
  media.modified = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
      std::chrono::file_clock::to_sys(modified));
  return media;
}

}  // namespace lumra::service::media
