/*
 * Makes sure a folder holds a local certificate authority and a server certificate it signed,
 * reusing whatever is already there. The CA is loaded when both its certificate and key exist;
 * otherwise a new one is made and written, and any old chain is deleted. The server certificate is
 * kept while it has more than kRenewDays left and is otherwise remade from that CA. Every file
 * goes through write_file, so it is replaced whole or not at all.
 */
#include "service/server/local_ca.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/core/certificates.hpp"

namespace lumra::service::server {

namespace {

// CA validity in days, about ten years, far longer than any server certificate it signs.
constexpr long kCaDays = 3650;
constexpr long kServerDays = 825;  // the longest validity clients accept for a server certificate
// Renewed at the first start within this many days of its end, so it never lapses in use.
constexpr long kRenewDays = 30;

// Writes to path plus ".tmp", flushes it with fsync, then renames it over path, so a reader sees
// either the old file or the complete new one. A single write call must take every byte, and a
// short write counts as failure. `mode` only applies when the temporary file is newly created.
bool write_file(const std::filesystem::path& path, const std::string& content, mode_t mode) {
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return false;
  bool ok = ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size()) &&
            ::fsync(fd) == 0;
  ::close(fd);
  return ok && ::rename(temporary.c_str(), path.c_str()) == 0;
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

}  // namespace

Result<TlsFiles> ensure_local_certificates(const std::filesystem::path& folder, std::time_t now) {
  std::error_code ec;
  // Errors here are ignored on purpose; a folder that cannot be made shows up later as a failed
  // write. The folder is then limited to its owner.
  std::filesystem::create_directories(folder, ec);
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
  TlsFiles files{folder / "server.pem", folder / "server-key.pem", folder / "ca.pem"};
  auto ca_key_path = folder / "ca-key.pem";
  // Built once and returned by every write failure below.
  const auto failed = fail("Sertifikat TLS lokal tidak dapat dibuat di " + folder.string() + ".");

  platform::PemPair ca;
  // The CA is reused only when both files exist; if either is missing, a new pair replaces both.
  if (std::filesystem::exists(files.ca_certificate) && std::filesystem::exists(ca_key_path)) {
    ca = {read_file(files.ca_certificate), read_file(ca_key_path)};
    // A CA that exists but cannot be parsed fails outright rather than being silently remade,
    // because clients pin this certificate.
    if (!platform::certificate_end(ca.certificate))
      return fail("CA lokal di " + folder.string() + " tidak dapat dibaca.");
  } else {
    auto made = platform::make_certificate_authority("Lumra Local CA", kCaDays);
    if (!made) return failed;
    ca = std::move(*made);
    if (!write_file(ca_key_path, ca.private_key, 0600) ||
        !write_file(files.ca_certificate, ca.certificate, 0644)) {
      return failed;
    }
    // The old leaf was signed by the previous CA, so deleting the chain forces the remake below.
    std::filesystem::remove(files.certificate_chain, ec);  // a new CA invalidates the old leaf
  }

  if (std::filesystem::exists(files.certificate_chain) &&
      std::filesystem::exists(files.private_key)) {
    auto end = platform::certificate_end(read_file(files.certificate_chain));
    // Kept only when its end lies more than 30 × 86400 = 2,592,000 seconds after `now`. A chain
    // that is missing, has no key, or cannot be parsed falls through and is remade.
    if (end && *end > now + kRenewDays * 24 * 60 * 60) return files;
  }
  auto leaf = platform::make_server_certificate(ca, kServerDays);
  if (!leaf) return fail("CA lokal di " + folder.string() + " tidak dapat dibaca.");
  if (!write_file(files.private_key, leaf->private_key, 0600) ||
      !write_file(files.certificate_chain, leaf->certificate + ca.certificate, 0644)) {
    return failed;
  }
  return files;
}

}  // namespace lumra::service::server
