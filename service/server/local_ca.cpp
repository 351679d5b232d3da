#include "service/server/local_ca.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

namespace lumra::service::server {

namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Certificate = std::unique_ptr<X509, decltype(&X509_free)>;
using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;

constexpr long kCaDays = 3650;
constexpr long kServerDays = 825;  // the longest validity clients accept for a server certificate
// Renewed at the first start within this many days of its end, so it never lapses in use.
constexpr long kRenewDays = 30;

bool write_file(const std::filesystem::path& path, const std::string& content, mode_t mode) {
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return false;
  bool ok = ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size()) && ::fsync(fd) == 0;
  ::close(fd);
  return ok && ::rename(temporary.c_str(), path.c_str()) == 0;
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

std::string pem_of(const std::function<int(BIO*)>& writer) {
  Bio bio(BIO_new(BIO_s_mem()), BIO_free);
  if (!bio || writer(bio.get()) != 1) return {};
  char* data = nullptr;
  long size = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<std::size_t>(size));
}

Key new_key() { return Key(EVP_EC_gen("P-256"), EVP_PKEY_free); }

bool add_extension(X509* certificate, X509* issuer, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  if (!extension) return false;
  int ok = X509_add_ext(certificate, extension, -1);
  X509_EXTENSION_free(extension);
  return ok == 1;
}

Certificate new_certificate(EVP_PKEY* key, const char* common_name, long days) {
  Certificate certificate(X509_new(), X509_free);
  unsigned char serial[16];
  RAND_bytes(serial, sizeof serial);
  serial[0] &= 0x7F;  // serial numbers must be positive
  BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
  BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate.get()));
  BN_free(number);
  X509_set_version(certificate.get(), 2);
  X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -60 * 60);
  X509_gmtime_adj(X509_getm_notAfter(certificate.get()), days * 24 * 60 * 60);
  X509_set_pubkey(certificate.get(), key);
  X509_NAME* name = X509_get_subject_name(certificate.get());
  X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("Lumra (lokal)"), -1, -1,
                             0);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(common_name), -1, -1,
                             0);
  return certificate;
}

Key load_key(const std::filesystem::path& path) {
  std::string pem = read_file(path);
  Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
  return Key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr), EVP_PKEY_free);
}

Certificate load_certificate(const std::filesystem::path& path) {
  std::string pem = read_file(path);
  Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
  return Certificate(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr), X509_free);
}

// True when the certificate in `path` is readable and still valid a renewal period after `now`.
bool lasts(const std::filesystem::path& path, std::time_t now) {
  auto certificate = load_certificate(path);
  if (!certificate) return false;
  std::time_t renew_at = now + kRenewDays * 24 * 60 * 60;
  return X509_cmp_time(X509_get0_notAfter(certificate.get()), &renew_at) > 0;
}

}  // namespace

Result<TlsFiles> ensure_local_certificates(const std::filesystem::path& folder, std::time_t now) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
  TlsFiles files{folder / "server.pem", folder / "server-key.pem", folder / "ca.pem"};
  auto ca_key_path = folder / "ca-key.pem";
  const auto failed = fail("Sertifikat TLS lokal tidak dapat dibuat di " + folder.string() + ".");

  Key ca_key(nullptr, EVP_PKEY_free);
  Certificate ca(nullptr, X509_free);
  if (std::filesystem::exists(files.ca_certificate) && std::filesystem::exists(ca_key_path)) {
    ca_key = load_key(ca_key_path);
    ca = load_certificate(files.ca_certificate);
    if (!ca_key || !ca) return fail("CA lokal di " + folder.string() + " tidak dapat dibaca.");
  } else {
    ca_key = new_key();
    if (!ca_key) return failed;
    ca = new_certificate(ca_key.get(), "Lumra Local CA", kCaDays);
    X509_set_issuer_name(ca.get(), X509_get_subject_name(ca.get()));
    if (!add_extension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE,pathlen:0") ||
        !add_extension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign") ||
        !add_extension(ca.get(), ca.get(), NID_subject_key_identifier, "hash") ||
        X509_sign(ca.get(), ca_key.get(), EVP_sha256()) == 0) {
      return failed;
    }
    std::string key_pem = pem_of([&](BIO* b) {
      return PEM_write_bio_PrivateKey(b, ca_key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
    std::string ca_pem = pem_of([&](BIO* b) { return PEM_write_bio_X509(b, ca.get()); });
    if (!write_file(ca_key_path, key_pem, 0600) || !write_file(files.ca_certificate, ca_pem, 0644)) return failed;
    std::filesystem::remove(files.certificate_chain, ec);  // a new CA invalidates the old leaf
  }

  if (std::filesystem::exists(files.certificate_chain) &&
      std::filesystem::exists(files.private_key) && lasts(files.certificate_chain, now)) {
    return files;
  }

  Key key = new_key();
  if (!key) return failed;
  Certificate leaf = new_certificate(key.get(), "localhost", kServerDays);
  X509_set_issuer_name(leaf.get(), X509_get_subject_name(ca.get()));
  if (!add_extension(leaf.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE") ||
      !add_extension(leaf.get(), ca.get(), NID_key_usage, "critical,digitalSignature") ||
      !add_extension(leaf.get(), ca.get(), NID_ext_key_usage, "serverAuth") ||
      !add_extension(leaf.get(), ca.get(), NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1,IP:::1") ||
      !add_extension(leaf.get(), ca.get(), NID_subject_key_identifier, "hash") ||
      !add_extension(leaf.get(), ca.get(), NID_authority_key_identifier, "keyid:always") ||
      X509_sign(leaf.get(), ca_key.get(), EVP_sha256()) == 0) {
    return failed;
  }
  std::string key_pem =
      pem_of([&](BIO* b) { return PEM_write_bio_PrivateKey(b, key.get(), nullptr, nullptr, 0, nullptr, nullptr); });
  std::string chain = pem_of([&](BIO* b) { return PEM_write_bio_X509(b, leaf.get()); }) +
                      pem_of([&](BIO* b) { return PEM_write_bio_X509(b, ca.get()); });
  if (!write_file(files.private_key, key_pem, 0600) || !write_file(files.certificate_chain, chain, 0644)) {
    return failed;
  }
  return files;
}

}  // namespace lumra::service::server
