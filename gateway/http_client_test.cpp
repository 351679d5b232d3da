#include "gateway/http_client.hpp"

#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "gateway/testing/gateway_fixture.hpp"

namespace lumra::network {
namespace {

using testing::ReceivedRequest;
using testing::ScriptedReply;

// The total time limit, shortened here from its 90 seconds: before the head it means no
// response at all; the gateway maps that to its connection sentence.
TEST(HttpClient, TotalTimeLimitBeforeTheHeadIsNoResponse) {
  testing::TestServer server(testing::shared_pki(), [](const ReceivedRequest&) {
    ScriptedReply reply;
    reply.delay = std::chrono::milliseconds(1500);
    return reply;
  });
  auto client = HttpClient::create({.trust_anchor_pem = testing::shared_pki().ca_pem,
                                    .connect_timeout = std::chrono::seconds(15),
                                    .total_timeout = std::chrono::milliseconds(300)});
  ASSERT_TRUE(client);
  HttpExchange exchange;
  exchange.method = "GET";
  exchange.url = server.api_base() + "/slow";
  exchange.body_limit = 1024;
  bool head_seen = false;
  exchange.on_head = [&](const ResponseHead&) { return head_seen = true; };
  const ExchangeResult result = (*client)->exchange(exchange);
  EXPECT_EQ(result.outcome, ExchangeOutcome::no_response);
  EXPECT_FALSE(head_seen);
}

// What a client told of the certificates its connections verified.
struct CertificateLog {
  std::mutex mutex;
  std::vector<std::pair<std::string, platform::Bytes>> told;

  VerifiedCertificateSink sink() {
    return [this](const std::string& host, platform::ByteView der) {
      std::lock_guard lock(mutex);
      told.emplace_back(host, platform::Bytes(der.begin(), der.end()));
    };
  }
};

platform::Bytes der_of(const std::string& pem) {
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  X509* certificate = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  unsigned char* der = nullptr;
  const int length = i2d_X509(certificate, &der);
  platform::Bytes bytes(der, der + length);
  OPENSSL_free(der);
  X509_free(certificate);
  return bytes;
}

ExchangeResult get(HttpClient& client, const std::string& url) {
  HttpExchange exchange;
  exchange.method = "GET";
  exchange.url = url;
  exchange.body_limit = 1024;
  return client.exchange(exchange);
}

// Others may come to trust exactly what the client verified: it tells the server's certificate
// once for each connection it opens (a kept connection says nothing new), with the host asked.
TEST(HttpClient, TellsTheVerifiedCertificateOfEachNewConnection) {
  testing::TestServer server(testing::shared_pki(), [](const ReceivedRequest& request) {
    ScriptedReply reply;
    reply.close = request.target.ends_with("/last-on-this-connection");
    return reply;
  });
  CertificateLog log;
  auto client = HttpClient::create(
      {.trust_anchor_pem = testing::shared_pki().ca_pem, .on_verified_certificate = log.sink()});
  ASSERT_TRUE(client);
  for (const char* path : {"/a", "/last-on-this-connection", "/b"})
    ASSERT_EQ(get(**client, server.api_base() + path).outcome, ExchangeOutcome::complete) << path;

  ASSERT_EQ(server.connections(), 2u);
  const platform::Bytes expected = der_of(testing::shared_pki().server_certificate_pem);
  ASSERT_EQ(log.told.size(), 2u);
  for (const auto& [host, der] : log.told) {
    EXPECT_EQ(host, "127.0.0.1");
    EXPECT_EQ(der, expected);
  }
}

// A server whose certificate the trust store does not vouch for is never reported.
TEST(HttpClient, TellsNothingOfACertificateItCouldNotVerify) {
  testing::TestServer server(testing::shared_pki(),
                             [](const ReceivedRequest&) { return ScriptedReply{}; });
  CertificateLog log;
  auto client = HttpClient::create(
      {.trust_anchor_pem = testing::make_test_pki().ca_pem, .on_verified_certificate = log.sink()});
  ASSERT_TRUE(client);
  EXPECT_EQ(get(**client, server.api_base() + "/a").outcome, ExchangeOutcome::no_response);
  EXPECT_TRUE(log.told.empty());
  EXPECT_TRUE(server.received().empty());
}

// The name OpenSSL looks a CA up by in a hashed folder: its subject's hash, ".0".
std::string hashed_name(const std::string& pem) {
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  char name[16];
  std::snprintf(name, sizeof name, "%08lx.0", X509_subject_name_hash(cert));
  X509_free(cert);
  return name;
}

// The system store is read from the hashed CA folder when there is one (a certificate at a time,
// as chains need them) and from the bundle file otherwise; a CA in neither is not trusted.
TEST(HttpClient, SystemCasComeFromTheHashedFolderOrElseTheBundleFile) {
  const std::string ca = testing::shared_pki().ca_pem;
  const auto root =
      std::filesystem::temp_directory_path() / ("lumra-system-cas-" + std::to_string(::getpid()));
  struct Case {
    const char* name;
    bool hashed_in_folder;  // the CA under its hash name in the folder
    bool in_file;           // the CA in the bundle file
    ExchangeOutcome expected;
  };
  const Case cases[] = {
      {"hashed folder only", true, false, ExchangeOutcome::complete},
      {"folder without hash names, bundle file", false, true, ExchangeOutcome::complete},
      {"folder without hash names, no bundle", false, false, ExchangeOutcome::no_response},
  };
  testing::TestServer server(testing::shared_pki(),
                             [](const ReceivedRequest&) { return ScriptedReply{}; });
  for (const Case& c : cases) {
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "certs");
    // Without the hash name the certificate sits in the folder where no lookup finds it.
    std::ofstream(root / "certs" / (c.hashed_in_folder ? hashed_name(ca) : std::string("ca.pem")))
        << ca;
    if (c.in_file) std::ofstream(root / "bundle.crt") << ca;
    auto client = HttpClient::create({.trust_anchor_pem = "",
                                      .system_ca_folder = (root / "certs").string(),
                                      .system_ca_file = (root / "bundle.crt").string()});
    ASSERT_TRUE(client) << c.name;
    HttpExchange exchange;
    exchange.method = "GET";
    exchange.url = server.api_base() + "/anything";
    exchange.body_limit = 1024;
    EXPECT_EQ((*client)->exchange(exchange).outcome, c.expected) << c.name;
  }
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace lumra::network
