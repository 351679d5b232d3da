/*
 * Produces the token-signing secret. It tries to create the file exclusively, with owner-only
 * mode, and writes hex-encoded fresh random bytes to it. Whether it created the file or found one
 * already there, it then reads the file back and checks it.
 */
#include "service/auth/secret_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "service/auth/crypto.hpp"

namespace lumra::service::auth {

Result<std::string> load_or_create_secret(const std::filesystem::path& file) {
  std::string fresh = crypto::hex(crypto::random_bytes(32)) + "\n";
  // O_EXCL: two processes starting together cannot both write, and an existing file is kept.
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) {
    bool written = ::write(fd, fresh.data(), fresh.size()) == static_cast<ssize_t>(fresh.size());
    bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!written || !synced) return fail("Rahasia token tidak dapat ditulis ke " + file.string() + ".");
  } else if (errno != EEXIST) {
    return fail("Berkas rahasia token " + file.string() + " tidak dapat dibuat.");
  }

  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return fail("Berkas rahasia token " + file.string() + " tidak terbaca.");
  // Any group or other permission bit is refused, including on a file this call did not create.
  if (info.st_mode & (S_IRWXG | S_IRWXO)) {
    return fail("Berkas rahasia token " + file.string() + " dapat dibaca pengguna lain; ubah izinnya menjadi 0600.");
  }
  std::ifstream in(file);
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::string secret = buffer.str();
  // Trimming drops the newline written at creation, along with any trailing CR or space.
  while (!secret.empty() && (secret.back() == '\n' || secret.back() == '\r' || secret.back() == ' ')) {
    secret.pop_back();
  }
  if (secret.size() < 32) return fail("Rahasia token di " + file.string() + " terlalu pendek (minimal 32 karakter).");
  return secret;
}

}  // namespace lumra::service::auth
