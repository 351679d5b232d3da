#include "service/server/local_ca.hpp"

#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "service/testing/test_service.hpp"

namespace lumra::service::server {
namespace {

std::string read(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// Parses only the first PEM certificate, so for the chain file it returns the leaf. It returns
// null when nothing parses.
X509* first_certificate(const std::filesystem::path& path) {
  std::string pem = read(path);
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  X509* certificate = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  return certificate;
}

// Verifies the leaf against the CA alone, for the given host name or IP address.
bool verifies_for(const TlsFiles& files, const char* host, bool is_ip) {
  X509* ca = first_certificate(files.ca_certificate);
  X509* leaf = first_certificate(files.certificate_chain);
  X509_STORE* store = X509_STORE_new();
  X509_STORE_add_cert(store, ca);
  X509_STORE_CTX* context = X509_STORE_CTX_new();
  // No untrusted intermediates are given, so the leaf must chain directly to the one CA in the
  // store.
  X509_STORE_CTX_init(context, store, leaf, nullptr);
  X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(context);
  // An IP host is matched against the certificate's IP address entries and a name against its DNS
  // names, so the two cases must be set differently.
  if (is_ip) {
    X509_VERIFY_PARAM_set1_ip_asc(param, host);
  } else {
    X509_VERIFY_PARAM_set1_host(param, host, 0);
  }
  // Also requires the leaf to be usable for TLS server authentication.
  X509_VERIFY_PARAM_set_purpose(param, X509_PURPOSE_SSL_SERVER);
  // X509_verify_cert returns 1 only on success; 0 and negative values both count as failure.
  bool ok = X509_verify_cert(context) == 1;
  X509_STORE_CTX_free(context);
  X509_STORE_free(store);
  X509_free(leaf);
  X509_free(ca);
  return ok;
}

TEST(LocalCa, ServerCertificateIsTrustedThroughTheCaForLocalNamesOnly) {
  testing::TempDir dir;
  auto files = ensure_local_certificates(dir.path() / "tls");
  ASSERT_TRUE(files) << files.error();
  EXPECT_TRUE(verifies_for(*files, "localhost", false));
  EXPECT_TRUE(verifies_for(*files, "127.0.0.1", true));
  // A name and an address the certificate does not list must fail, so the check is not accepting
  // any host.
  EXPECT_FALSE(verifies_for(*files, "lumra.id", false));
  EXPECT_FALSE(verifies_for(*files, "10.0.0.1", true));

  struct stat info {};
  ASSERT_EQ(::stat(files->private_key.c_str(), &info), 0);
  // The 0777 mask drops the file-type bits from st_mode, leaving only the permissions.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat((dir.path() / "tls" / "ca-key.pem").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// A start in the last month of the server certificate remakes it from the same CA, so a
// service left running for years never presents an expired certificate after a restart.
TEST(LocalCa, TheServerCertificateIsRenewedBeforeItExpires) {
  testing::TempDir dir;
  std::time_t now = std::time(nullptr);
  auto first = ensure_local_certificates(dir.path() / "tls", now);
  ASSERT_TRUE(first);
  std::string ca = read(first->ca_certificate);
  std::string leaf = read(first->certificate_chain);
  constexpr std::time_t kDay = 24 * 60 * 60;

  // The leaf lasts 825 days from about `now`, so 825 − 790 = 35 days remain, more than the 30-day
  // window, and the file must be untouched.
  auto within = ensure_local_certificates(dir.path() / "tls", now + 790 * kDay);
  ASSERT_TRUE(within);
  EXPECT_EQ(read(within->certificate_chain), leaf) << "two months left: kept";

  // 825 − 800 = 25 days remain, inside the window, so the leaf is remade.
  auto late = ensure_local_certificates(dir.path() / "tls", now + 800 * kDay);
  ASSERT_TRUE(late);
  EXPECT_NE(read(late->certificate_chain), leaf) << "25 days left: renewed";
  EXPECT_EQ(read(late->ca_certificate), ca) << "the pinned CA stays";
  // The renewed leaf must still chain to the unchanged CA.
  EXPECT_TRUE(verifies_for(*late, "localhost", false));
}

TEST(LocalCa, IsKeptAcrossStartsAndTheLeafIsRemadeFromTheSameCa) {
  testing::TempDir dir;
  auto first = ensure_local_certificates(dir.path() / "tls");
  ASSERT_TRUE(first);
  std::string ca = read(first->ca_certificate);
  std::string leaf = read(first->certificate_chain);

  auto second = ensure_local_certificates(dir.path() / "tls");
  ASSERT_TRUE(second);
  EXPECT_EQ(read(second->ca_certificate), ca) << "a pinned CA must survive a restart";
  EXPECT_EQ(read(second->certificate_chain), leaf);

  // Only the chain is removed, so the CA is reused and just the leaf is remade.
  std::filesystem::remove(first->certificate_chain);
  auto third = ensure_local_certificates(dir.path() / "tls");
  ASSERT_TRUE(third);
  EXPECT_EQ(read(third->ca_certificate), ca);
  EXPECT_NE(read(third->certificate_chain), leaf);
  EXPECT_TRUE(verifies_for(*third, "localhost", false));
}

}  // namespace
}  // namespace lumra::service::server
