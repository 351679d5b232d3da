/*
 * Extracts text from a Word 97-2003 upload by writing it to a private temporary file and running
 * antiword on that path as a child process, with its standard output on a pipe. The parent reads
 * the pipe under a deadline and a size cap, and kills the child when either is exceeded. The text
 * is accepted only when antiword exited with status 0 and its output is valid UTF-8; every other
 * outcome becomes an ExtractionError.
 */
#include "service/drafting/word97_text.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "service/drafting/material.hpp"
#include "service/drafting/text_decoding.hpp"

extern char** environ;

namespace lumra::service::drafting {

namespace {

constexpr auto kTimeLimit = std::chrono::seconds(30);
// This is checked before each read, so the text can pass 32 MiB by up to one 64 KiB buffer before
// reading stops.
constexpr std::size_t kMaxOutputBytes = 32 * 1024 * 1024;

// A private copy of the upload for the program to read; removed when done.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string_view bytes) {
    std::string pattern = (std::filesystem::temp_directory_path() / "lumra-doc-XXXXXX").string();
    // mkstemp replaces the trailing XXXXXX in place with a unique name and creates the file, so
    // pattern then holds the real path.
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) throw ExtractionError("Berkas Word ini tidak dapat dibaca saat ini.");
    path_ = pattern;
    std::size_t written = 0;
    // write may store fewer bytes than asked; the loop resumes at the offset reached until every
    // byte is written.
    while (written < bytes.size()) {
      ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
      if (n <= 0) {
        ::close(fd);
        throw ExtractionError("Berkas Word ini tidak dapat dibaca saat ini.");
      }
      written += static_cast<std::size_t>(n);
    }
    ::close(fd);
  }
  ~TemporaryFile() {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

std::string antiword_path() {
  // Returns the first of the two fixed paths that is executable, or an empty string when neither
  // is, which read_word97 turns into an error.
  for (const char* candidate : {"/usr/bin/antiword", "/usr/local/bin/antiword"}) {
    if (::access(candidate, X_OK) == 0) return candidate;
  }
  return {};
}

}  // namespace

std::string read_word97(std::string_view bytes) {
  std::string program = antiword_path();
  if (program.empty()) {
    throw ExtractionError(
        "Berkas Word lama (.doc) belum dapat dibaca di layanan ini. Simpan sebagai .docx atau PDF "
        "lalu unggah lagi.");
  }
  TemporaryFile file(bytes);

  int out[2];
  // O_CLOEXEC keeps both pipe ends out of the child; the child's only copy is the stdout made by
  // the dup2 action, which does not carry the flag.
  if (::pipe2(out, O_CLOEXEC) != 0)
    throw ExtractionError("Berkas Word ini tidak dapat dibaca saat ini.");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // An argument vector, no shell: the file's path is never read as a command. "-m UTF-8.txt"
  // makes antiword write UTF-8 whatever the locale; "-w 0" keeps paragraphs on one line.
  std::vector<std::string> args{program, "-m", "UTF-8.txt", "-w", "0", file.path()};
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (spawned != 0) {
    ::close(out[0]);
    throw ExtractionError("Berkas Word ini tidak dapat dibaca saat ini.");
  }

  std::string text;
  bool too_long = false;
  auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
  char buffer[64 * 1024];
  while (true) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || text.size() > kMaxOutputBytes) {
      too_long = true;
      break;
    }
    pollfd wait{out[0], POLLIN, 0};
    int ready = ::poll(&wait, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    // A poll timeout loops back so that the deadline check above ends the loop.
    if (ready <= 0) continue;
    ssize_t n = ::read(out[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // Zero bytes means antiword closed its output; any other read error also ends reading.
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(out[0]);
  if (too_long) ::kill(pid, SIGKILL);
  int status = 0;
  // Reaps the child in every case, after a SIGKILL when it overran, and retries only when
  // interrupted by a signal.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (too_long) throw ExtractionError("Berkas Word ini terlalu lama dibaca.");
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !is_valid_utf8(text)) {
    throw ExtractionError(
        "Berkas ini bukan dokumen Word yang dapat dibaca. Simpan sebagai .docx atau PDF lalu "
        "unggah lagi.");
  }
  return text;
}

}  // namespace lumra::service::drafting
