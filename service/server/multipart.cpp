/*
 * Parses multipart/form-data bodies incrementally. feed accepts chunks of any size and keeps
 * unconsumed bytes in pending_, which a state machine walks through: preamble, then
 * after_boundary, headers and data for each part, until done. Text fields accumulate in memory,
 * while file parts stream into a TemporaryFile that is removed along with it. The first failure is
 * recorded, drops the buffer and all files, and turns later feed calls into no-ops. finish must be
 * called after the last chunk so that a body ending before its closing delimiter is rejected.
 */
#include "service/server/multipart.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace lumra::service::server {

namespace {

// ASCII lowercasing; the unsigned char cast keeps std::tolower defined for bytes above 127.
std::string lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Strips only spaces and tabs, the whitespace allowed around header values.
std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// A header parameter: `name=value` or `name="value"` (with backslash escapes), after a `;`.
std::optional<std::string> parameter(std::string_view header, std::string_view wanted) {
  // Scanning starts at the first ';', so the leading media type or disposition is never read as a
  // parameter. For `form-data; name="a\"b"; filename=x` with wanted "name", the result is `a"b`.
  std::size_t i = header.find(';');
  while (i != std::string_view::npos && i < header.size()) {
    ++i;
    while (i < header.size() && (header[i] == ' ' || header[i] == '\t')) ++i;
    std::size_t equals = header.find('=', i);
    // A parameter without '=' ends the search empty, even if the wanted one comes later.
    if (equals == std::string_view::npos) return std::nullopt;
    std::string name = lowered(trim(header.substr(i, equals - i)));
    std::size_t j = equals + 1;
    std::string value;
    if (j < header.size() && header[j] == '"') {
      ++j;
      while (j < header.size() && header[j] != '"') {
        // A backslash makes the next character literal; a backslash in the last position is kept
        // as is.
        if (header[j] == '\\' && j + 1 < header.size()) ++j;
        value += header[j++];
      }
      if (j >= header.size()) return std::nullopt;  // unterminated quote
      ++j;
    } else {
      std::size_t end = header.find(';', j);
      value = std::string(trim(header.substr(j, end == std::string_view::npos ? end : end - j)));
      j = end == std::string_view::npos ? header.size() : end;
    }
    // The first match wins. Names are compared lowercased, so `wanted` must be given in lowercase.
    if (name == wanted) return value;
    i = header.find(';', j);
  }
  return std::nullopt;
}

}  // namespace

TemporaryFile::TemporaryFile(const std::filesystem::path& folder) {
  std::string pattern = (folder / "lumra-upload-XXXXXX").string();
  // mkstemp replaces the XXXXXX, creating and opening the file exclusively. On failure fd_ is
  // negative and path_ stays empty, so the destructor does nothing.
  fd_ = ::mkstemp(pattern.data());
  if (fd_ >= 0) path_ = pattern;
}

// Closing and deleting here means dropping an UploadedFile also deletes its data from disk.
TemporaryFile::~TemporaryFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!path_.empty()) {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
}

// Loops until every byte is written, retrying after EINTR. A write that returns 0 counts as
// failure, so the loop cannot spin forever.
bool TemporaryFile::write(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::optional<std::string> TemporaryFile::read_all() const {
  if (fd_ < 0) return std::nullopt;
  // The size comes from seeking to the end, and pread reads at explicit offsets, so the current
  // file position never matters. The whole file is loaded into memory.
  off_t size = ::lseek(fd_, 0, SEEK_END);
  if (size < 0) return std::nullopt;
  std::string data(static_cast<std::size_t>(size), '\0');
  std::size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::pread(fd_, data.data() + done, data.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    done += static_cast<std::size_t>(n);
  }
  return data;
}

std::optional<std::string> multipart_boundary(std::string_view content_type) {
  auto semicolon = content_type.find(';');
  // The media type is compared case-insensitively and without its parameters.
  if (lowered(trim(content_type.substr(0, semicolon))) != "multipart/form-data")
    return std::nullopt;
  auto boundary = parameter(content_type, "boundary");
  // RFC 2046: 1 to 70 characters.
  if (!boundary || boundary->empty() || boundary->size() > 70) return std::nullopt;
  return boundary;
}

// For boundary "xyz" the delimiter is "\r\n--xyz", 7 bytes. Every search below looks for this
// whole string.
MultipartForm::MultipartForm(std::string boundary, Limits limits, std::filesystem::path temp_folder)
    : delimiter_("\r\n--" + boundary), limits_(limits), temp_folder_(std::move(temp_folder)) {
  // The first boundary has no line end before it; pretending one keeps a single delimiter.
  pending_ = "\r\n";
}

void MultipartForm::fail(Failure failure) {
  // Only the first failure is kept, so a cascade of later errors cannot mask the cause.
  if (failure_ == Failure::none) failure_ = failure;
  pending_.clear();
  files_.clear();  // their temporary files go at once
}

UploadedFile* MultipartForm::file(const std::string& name) {
  auto found = files_.find(name);
  return found == files_.end() ? nullptr : &found->second;
}

void MultipartForm::feed(std::string_view bytes) {
  // Bytes after the closing delimiter (the epilogue) are ignored.
  if (failure_ != Failure::none || state_ == State::done) return;
  pending_.append(bytes);
  while (failure_ == Failure::none) {
    if (state_ == State::preamble) {
      auto at = pending_.find(delimiter_);
      if (at == std::string::npos) {
        // Keep only what may be the start of a delimiter.
        if (pending_.size() > delimiter_.size())
          pending_.erase(0, pending_.size() - delimiter_.size());
        return;
      }
      pending_.erase(0, at + delimiter_.size());
      state_ = State::after_boundary;
    } else if (state_ == State::after_boundary) {
      // Two bytes are needed to tell the closing "--" from a line end.
      if (pending_.size() < 2) return;
      if (pending_.starts_with("--")) {
        state_ = State::done;
        pending_.clear();
        return;
      }
      // Transport padding (spaces, tabs) may precede the line end.
      std::size_t i = 0;
      while (i < pending_.size() && (pending_[i] == ' ' || pending_[i] == '\t')) ++i;
      // Padding is awaited for up to 256 buffered bytes; beyond that the body is refused instead
      // of being buffered without limit.
      if (i + 2 > pending_.size()) {
        if (pending_.size() > 256) fail(Failure::malformed);
        return;
      }
      // Anything else after the boundary is malformed, for example "\r\n--xyzabc", where "xyz" is
      // only a prefix of other text.
      if (pending_.compare(i, 2, "\r\n") != 0) return fail(Failure::malformed);
      pending_.erase(0, i + 2);
      state_ = State::headers;
    } else if (state_ == State::headers) {
      auto end = pending_.find("\r\n\r\n");
      if (end == std::string::npos) {
        if (pending_.size() > limits_.max_header_bytes) fail(Failure::malformed);
        return;
      }
      // The blank line was found but lies past the limit: the header block is too large even
      // though it arrived in one chunk.
      if (end > limits_.max_header_bytes) return fail(Failure::malformed);
      // The headers are passed with their final CRLF so that every line ends in one. On failure,
      // start_part has already recorded it.
      if (!start_part(std::string_view(pending_).substr(0, end + 2))) return;
      pending_.erase(0, end + 4);
      state_ = State::data;
    } else if (state_ == State::data) {
      auto at = pending_.find(delimiter_);
      if (at == std::string::npos) {
        if (pending_.size() > delimiter_.size()) {
          // The last delimiter_.size() bytes are held back because they may begin a delimiter; the
          // rest is part data. With 100 buffered bytes and a 7-byte delimiter, 93 bytes are passed
          // on.
          std::size_t safe = pending_.size() - delimiter_.size();
          take_data(std::string_view(pending_).substr(0, safe));
          if (failure_ != Failure::none) return;
          pending_.erase(0, safe);
        }
        return;
      }
      // The CRLF before the boundary belongs to the delimiter, not to the part's content.
      take_data(std::string_view(pending_).substr(0, at));
      if (failure_ != Failure::none) return;
      end_part();
      pending_.erase(0, at + delimiter_.size());
      state_ = State::after_boundary;
    } else {
      return;
    }
  }
}

void MultipartForm::finish() {
  if (failure_ == Failure::none && state_ != State::done) fail(Failure::malformed);
}

bool MultipartForm::start_part(std::string_view headers) {
  // Every part counts toward the limit, including duplicate file parts that are read past.
  if (++parts_ > limits_.max_parts) {
    fail(Failure::too_many_parts);
    return false;
  }
  std::optional<std::string> name, file_name;
  std::string content_type;
  bool disposition = false;
  std::size_t start = 0;
  while (start < headers.size()) {
    auto end = headers.find("\r\n", start);
    if (end == std::string_view::npos) end = headers.size();
    std::string_view line = headers.substr(start, end - start);
    start = end + 2;
    auto colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string header = lowered(trim(line.substr(0, colon)));
    std::string_view value = trim(line.substr(colon + 1));
    if (header == "content-disposition") {
      auto semicolon = value.find(';');
      // A disposition other than form-data stops header parsing with `disposition` still false, so
      // the part fails as malformed.
      if (lowered(trim(value.substr(0, semicolon))) != "form-data") break;
      disposition = true;
      name = parameter(value, "name");
      file_name = parameter(value, "filename");
    } else if (header == "content-type") {
      content_type = std::string(value);
    }
  }
  if (!disposition || !name) {
    fail(Failure::malformed);
    return false;
  }
  part_name_ = *name;
  part_is_file_ = file_name.has_value();
  field_value_.clear();
  part_kept_ = false;
  // Only the first file under a name is stored; later ones have part_kept_ false and their bytes
  // are skipped.
  if (part_is_file_ && !files_.contains(part_name_)) {
    UploadedFile file;
    // Only the last path segment: some browsers of old sent the whole path.
    std::string base = *file_name;
    // Keeps only the last segment, so "C:\docs\a.txt" becomes "a.txt".
    if (auto slash = base.find_last_of("/\\"); slash != std::string::npos)
      base = base.substr(slash + 1);
    file.file_name = base;
    file.content_type = content_type;
    file.content = std::make_unique<TemporaryFile>(temp_folder_);
    if (!file.content->ok()) {
      fail(Failure::storage);
      return false;
    }
    files_.emplace(part_name_, std::move(file));
    part_kept_ = true;
  }
  return true;
}

void MultipartForm::take_data(std::string_view bytes) {
  if (bytes.empty()) return;
  if (part_is_file_) {
    if (!part_kept_) return;  // a second file under the same name is read past
    UploadedFile& file = files_.at(part_name_);
    // Checked before writing, so a stored file never exceeds max_file_bytes.
    if (file.size + bytes.size() > limits_.max_file_bytes) return fail(Failure::file_too_large);
    if (!file.content->write(bytes)) return fail(Failure::storage);
    file.size += bytes.size();
    return;
  }
  if (field_value_.size() + bytes.size() > limits_.max_field_bytes)
    return fail(Failure::field_too_large);
  field_value_.append(bytes);
}

void MultipartForm::end_part() {
  // try_emplace keeps the first field with a given name and drops later duplicates. The clear
  // afterward leaves field_value_ empty whether or not it was moved from.
  if (!part_is_file_) fields_.try_emplace(part_name_, std::move(field_value_));
  field_value_.clear();
}

}  // namespace lumra::service::server
