/*
 * Provides the fixtures service tests need: a global environment that skips the run when
 * PostgreSQL is requested but absent, a self-deleting temporary folder, and TestService, which
 * builds test settings, opens and starts the App on an ephemeral loopback port, and stops it on
 * destruction. Helpers register and log in an account over HTTPS and read the access token from
 * the response.
 */
#include "service/testing/test_service.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

namespace lumra::service::testing {

namespace json = boost::json;

namespace {
// A suite run for PostgreSQL on a machine without it says so and skips, rather than failing.
class PostgresRequirement : public ::testing::Environment {
 public:
  void SetUp() override {
    if (postgres_backend_requested() && !postgres_socket_dir()) {
      // A skip in a global environment's SetUp skips every test in the program.
      GTEST_SKIP() << "PostgreSQL is not installed; tools/install-deps.sh installs it";
    }
  }
};
const auto* const kPostgresRequirement = ::testing::AddGlobalTestEnvironment(new PostgresRequirement);
}  // namespace

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "lumra-service-test-XXXXXX").string();
  // mkdtemp replaces the trailing XXXXXX in place, so pattern then holds the created folder's
  // path.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

Installation::Installation() : data_dir_(folder_.path() / "data") {
  if (postgres_backend_requested()) postgres_ = std::make_shared<PostgresTestDatabase>();
}

void Installation::apply(Settings& settings) const {
  settings.data_dir = data_dir_;
  if (postgres_) settings.database = postgres_->url();
}

TestService::TestService(const std::function<void(Settings&)>& adjust,
                         const std::function<void(App&)>& before_start) {
  settings_.listen_host = "127.0.0.1";
  // Port 0 lets the system choose; the real port comes from start's result and goes into
  // base_url_.
  settings_.listen_port = 0;
  settings_.data_dir = data_.path() / "data";
  settings_.bcrypt_cost = 4;  // the cheapest cost keeps the suite fast; production uses 12
  settings_.threads = 2;
  if (postgres_backend_requested()) {
    postgres_ = std::make_unique<PostgresTestDatabase>();
    settings_.database = postgres_->url();
    settings_.database_pool = 4;
  }
  if (adjust) adjust(settings_);
  // Runs after adjust, so defaults are resolved against the test's own changes.
  settings_.resolve_defaults();
  auto app = App::open(settings_, clock_, log_, console_);
  if (!app) throw std::runtime_error("service did not open: " + app.error());
  app_ = std::move(*app);
  // Gets the opened App before start is called, so tests can change it before any request arrives.
  if (before_start) before_start(*app_);
  auto bound = app_->start();
  if (!bound) throw std::runtime_error("service did not start: " + bound.error());
  base_url_ = "https://127.0.0.1:" + std::to_string(bound->port());
}

TestService::~TestService() { stop(); }

void TestService::stop() {
  app_->stop();
  app_->wait();
}

std::string TestService::log_text() { return log_.text(); }

HttpResult TestService::register_and_login(const std::string& email, const std::string& password,
                                           const std::string& name) {
  auto http = client();
  auto registered = http.post("/api/v1/auth/register",
                              json_body({{"name", name}, {"email", email}, {"password", password}}));
  // EXPECT rather than ASSERT, so a failed step is reported and the login result is still
  // returned.
  EXPECT_EQ(registered.status, 201) << registered.body;
  auto login = http.post("/api/v1/auth/login", json_body({{"email", email}, {"password", password}}));
  EXPECT_EQ(login.status, 200) << login.body;
  return login;
}

std::string access_token_of(const HttpResult& login) {
  auto data = login.data();
  // Gives an empty string when the response has no data.access_token, as after a failed login.
  if (!data.is_object() || !data.as_object().contains("access_token")) return {};
  return std::string(data.as_object().at("access_token").as_string());
}

std::string json_body(const json::object& object) { return json::serialize(object); }

}  // namespace lumra::service::testing
