/*
 * Whole-file operations over POSIX calls, each turning a failing call into a Failure that names
 * the path and the strerror text. Descriptor owns an open descriptor so every early return closes
 * it; only write_file closes it by hand, to see the result of close. Reads and writes loop until
 * done and retry calls interrupted by a signal.
 */
#include "platform/core/files.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace lumra::platform {
namespace {

Failure system_failure(const char* what, const std::filesystem::path& path, int error) {
  return fail(std::string(what) + " " + path.string() + ": " + std::strerror(error));
}

// Closes the descriptor on every path out of a function.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Marks the descriptor as gone so the destructor does not close it a second time; the caller
  // gets the return value of close.
  int release_and_close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

}  // namespace

Result<Bytes> read_file(const std::filesystem::path& path) {
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return system_failure("Berkas tidak dapat dibuka:", path, errno);
  Bytes content;
  std::uint8_t chunk[65536];
  for (;;) {
    const ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
    if (got < 0) {
      // A signal interrupted the read before any data arrived; retry rather than fail.
      if (errno == EINTR) continue;
      return system_failure("Berkas tidak dapat dibaca:", path, errno);
    }
    // Zero bytes read means end of file; an empty file gives an empty buffer.
    if (got == 0) break;
    content.insert(content.end(), chunk, chunk + got);
  }
  return content;
}

Status write_file(const std::filesystem::path& path, ByteView content, mode_t mode) {
  Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode));
  if (fd.get() < 0) return system_failure("Berkas tidak dapat dibuat:", path, errno);
  std::size_t done = 0;
  while (done < content.size()) {
    // write may take fewer bytes than offered, so the loop resumes after the last byte written.
    const ssize_t put = ::write(fd.get(), content.data() + done, content.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      return system_failure("Berkas tidak dapat ditulis:", path, errno);
    }
    done += static_cast<std::size_t>(put);
  }
  // A failing close can be the first report of a full disk.
  if (fd.release_and_close() != 0)
    return system_failure("Berkas tidak dapat ditulis:", path, errno);
  return ok_status();
}

Status replace_file(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) {
    return system_failure("Berkas tidak dapat diganti:", to, errno);
  }
  return ok_status();
}

Status create_folders(const std::filesystem::path& path) {
  std::error_code error;
  // No error is reported when the folder already exists; a regular file along the path is an
  // error.
  std::filesystem::create_directories(path, error);
  if (error) return system_failure("Folder tidak dapat dibuat:", path, error.value());
  return ok_status();
}

Status remove_file(const std::filesystem::path& path) {
  // unlink(2) needs write access to the folder only, so a read-only file goes too.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    return system_failure("Berkas tidak dapat dihapus:", path, errno);
  }
  return ok_status();
}

}  // namespace lumra::platform
