#include "gateway/http_client.hpp"

#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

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
