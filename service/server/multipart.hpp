// multipart/form-data (RFC 7578) read as it arrives: text fields are kept in memory within a
// small bound, a file part is written straight to a temporary file, its size bounded while
// reading, so an upload is never held in memory whole, let alone twice.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lumra::service::server {

// A file removed when the object goes.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::filesystem::path& folder);
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  bool write(std::string_view bytes);
  const std::filesystem::path& path() const { return path_; }
  bool ok() const { return fd_ >= 0; }
  // Reads the whole file (for the caller that keeps it).
  std::optional<std::string> read_all() const;

 private:
  std::filesystem::path path_;
  int fd_ = -1;
};

struct UploadedFile {
  std::string file_name;  // as the client named it (never used as a path)
  std::string content_type;
  std::uint64_t size = 0;
  std::unique_ptr<TemporaryFile> content;
};

class MultipartForm {
 public:
  struct Limits {
    std::uint64_t max_file_bytes = 0;
    std::size_t max_field_bytes = 4096;
    std::size_t max_parts = 16;
    std::size_t max_header_bytes = 8192;
  };
  enum class Failure { none, malformed, file_too_large, field_too_large, too_many_parts, storage };

  MultipartForm(std::string boundary, Limits limits, std::filesystem::path temp_folder);

  // Takes the next piece of the body. Once a failure is found the rest is ignored.
  void feed(std::string_view bytes);
  // The body ended: a form without its closing boundary is malformed.
  void finish();

  Failure failure() const { return failure_; }
  const std::map<std::string, std::string>& fields() const { return fields_; }
  // The first file part of that name; nothing when none was sent.
  UploadedFile* file(const std::string& name);

 private:
  enum class State { preamble, after_boundary, headers, data, done };
  void fail(Failure failure);
  bool start_part(std::string_view headers);
  void take_data(std::string_view bytes);
  void end_part();

  std::string delimiter_;  // CRLF "--" boundary
  Limits limits_;
  std::filesystem::path temp_folder_;
  State state_ = State::preamble;
  Failure failure_ = Failure::none;
  std::string pending_;
  std::size_t parts_ = 0;
  // The part being read.
  std::string part_name_;
  bool part_is_file_ = false;
  bool part_kept_ = false;
  std::string field_value_;
  std::map<std::string, std::string> fields_;
  std::map<std::string, UploadedFile> files_;
};

// The boundary of a "multipart/form-data; boundary=…" content type; nothing for anything else.
std::optional<std::string> multipart_boundary(std::string_view content_type);

}  // namespace lumra::service::server
