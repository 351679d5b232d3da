// Shared set-up for gateway tests: a fresh data folder, a data protection keyed from files in
// it, and a scripted HTTPS server whose CA the gateway trusts (tests only).
#pragma once

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>

#include "gateway/gateway.hpp"
#include "gateway/gateway_state.hpp"
#include "gateway/testing/test_pki.hpp"
#include "gateway/testing/test_server.hpp"
#include "platform/core/data_protection.hpp"
#include "platform/core/files.hpp"
#include "platform/core/testing/temporary_folder.hpp"

namespace lumra::network::testing {

inline const TestPki& shared_pki() {
  static const TestPki pki = make_test_pki();
  return pki;
}

class GatewayFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    data_dir_ = folder_.path() / "data";
    ASSERT_TRUE(platform::write_file(folder_.path() / "machine-id",
                                     platform::as_bytes("3d1219c7c4c5404aaa1f6d2a48adfda4\n")));
    protection_ = protection_for("user.key");
    server_ = std::make_unique<TestServer>(shared_pki(), [this](const ReceivedRequest& request) {
      return script_ ? script_(request) : ScriptedReply{};
    });
  }

  std::shared_ptr<platform::DataProtection> protection_for(const std::string& key_name) {
    return platform::make_data_protection({.keyring_application = "",
                                           .keyring_timeout = std::chrono::milliseconds(100),
                                           .key_file = folder_.path() / key_name,
                                           .machine_id_file = folder_.path() / "machine-id"});
  }

  GatewaySettings settings() const {
    GatewaySettings s;
    s.api_base = server_->api_base();
    s.data_dir = data_dir_;
    s.trust_anchor_pem = shared_pki().ca_pem;
    s.protection = protection_;
    return s;
  }

  // One start-up of the gateway, as a new process would do it.
  std::shared_ptr<GatewayState> start() {
    auto state = initialise_gateway(settings());
    EXPECT_TRUE(state) << state.error();
    return state ? state.value() : nullptr;
  }

  std::string url(const std::string& path) const { return server_->api_base() + path; }

  static ApiRequest request(std::string url, std::string method = "GET") {
    return ApiRequest{std::move(url), std::move(method), {}, {}};
  }

  std::filesystem::path session_file() const { return data_dir_ / "session.dpapi"; }

  // The saved jar's JSON text, opened with this user's key.
  std::string saved_json() {
    auto blob = platform::read_file(session_file());
    if (!blob) return "(no file)";
    auto plain = protection_->unprotect(*blob);
    return plain ? platform::to_string(*plain) : "(unreadable)";
  }

  platform::testing::TemporaryFolder folder_;
  std::filesystem::path data_dir_;
  std::shared_ptr<platform::DataProtection> protection_;
  std::function<ScriptedReply(const ReceivedRequest&)> script_;
  std::unique_ptr<TestServer> server_;
};

}  // namespace lumra::network::testing
