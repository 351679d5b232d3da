// Outside input stays data, secrets stay out of the log, private files stay private.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "service/testing/test_service.hpp"

namespace lumra::service {
namespace {

using testing::access_token_of;
using testing::bearer;
using testing::cookie_header;
using testing::json_body;
using testing::TestService;

// Masks the mode with 0777 to keep only the permission bits. If stat fails, the test records a
// failure and the zeroed mode 0 is returned.
mode_t mode_of(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 0777;
}

// The name, email and password carry quotes, backslashes, an SQL comment and LIKE wildcards; they
// must come back unchanged from "/auth/me".
TEST(Security, SqlMetacharactersInEveryTextFieldStayData) {
  TestService service;
  auto http = service.client();
  const std::string name = "Robert'); DROP TABLE users; -- \"x\" \\ %_";
  const std::string email = "o'brien+\"q\"@example.com";
  const std::string password = "' OR '1'='1' --";
  auto registered = http.post("/api/v1/auth/register",
                              json_body({{"name", name}, {"email", email}, {"password", password}}));
  ASSERT_EQ(registered.status, 201) << registered.body;

  auto login = http.post("/api/v1/auth/login", json_body({{"email", email}, {"password", password}}));
  ASSERT_EQ(login.status, 200) << login.body;
  auto me = http.get("/api/v1/auth/me", {bearer(access_token_of(login))});
  EXPECT_EQ(me.data().as_object().at("name"), name.c_str());
  EXPECT_EQ(me.data().as_object().at("email"), email.c_str());

  // Injection attempts in the sign-in fields match nothing.
  for (const char* probe : {"' OR '1'='1", "o'brien+\"q\"@example.com' --", "%@example.com"}) {
    auto reply = http.post("/api/v1/auth/login", json_body({{"email", probe}, {"password", "' OR '1'='1"}}));
    EXPECT_EQ(reply.status, 401) << probe;
  }
  EXPECT_EQ(http.post("/api/v1/auth/refresh", "{}", {cookie_header("' OR 1=1 --")}).status, 401);
  // Exactly one user row remains, so the probes neither added nor removed rows.
  EXPECT_EQ(service.services().database.query_one("SELECT COUNT(*) FROM users")->integer(0), 1);
}

// Secrets are sent in query strings, cookies, headers and bodies; the log must show each request
// line without any of them.
TEST(Security, NoSecretReachesTheLog) {
  TestService service;
  auto http = service.client();
  const std::string password = "SandiSangatRahasia";
  auto login = service.register_and_login("ani@example.com", password);
  std::string access = access_token_of(login);
  std::string refresh = *login.cookie("lumra_refresh");
  auto refreshed = http.post("/api/v1/auth/refresh?token=" + refresh, "{}", {cookie_header(refresh)});
  http.get("/api/v1/auth/me?access_token=" + access, {bearer(access)});
  http.post("/api/v1/account/deletion", json_body({{"password", password}, {"confirmation", "x"}}), {bearer(access)});
  service.stop();

  std::string log = service.log_text();
  EXPECT_NE(log.find("POST /api/v1/auth/login 200"), std::string::npos) << log;
  EXPECT_NE(log.find("GET /api/v1/auth/me 200"), std::string::npos) << log;
  // Also checks the token's last dot-separated segment, the word "Bearer" and the cookie name, so
  // no part of the auth headers reaches the log.
  for (const std::string& secret : {password, access, refresh, *refreshed.cookie("lumra_refresh"),
                                    access.substr(access.rfind('.') + 1), std::string("Bearer"),
                                    std::string("lumra_refresh")}) {
    EXPECT_EQ(log.find(secret), std::string::npos) << secret;
  }
}

TEST(Security, PrivateFilesAreOwnerOnly) {
  TestService service;
  service.register_and_login("ani@example.com");
  const auto& s = service.settings();
  EXPECT_EQ(mode_of(s.token_secret_file), 0600u);
  // A PostgreSQL backend has no local database file to check.
  if (!testing::postgres_backend_requested()) {
    EXPECT_EQ(mode_of(s.database), 0600u);
  }
  EXPECT_EQ(mode_of(s.data_dir), 0700u);
  EXPECT_EQ(mode_of(s.data_dir / "tls" / "ca-key.pem"), 0600u);
  EXPECT_EQ(mode_of(s.data_dir / "tls" / "server-key.pem"), 0600u);
  // Any write-ahead log file is checked only when it exists.
  if (std::filesystem::exists(s.database + "-wal")) {
    EXPECT_EQ(mode_of(s.database + "-wal"), 0600u);
  }
}

TEST(Security, AnExistingDataFolderIsMadeOwnerOnly) {
  testing::TempDir dir;
  auto folder = dir.path() / "data";
  std::filesystem::create_directories(folder);
  ::chmod(folder.c_str(), 0755);
  TestService service([&](Settings& s) { s.data_dir = folder; });
  EXPECT_EQ(mode_of(folder), 0700u);
}

TEST(Security, TokenSecretIsGeneratedPerInstallationAndKept) {
  testing::Installation shared;
  auto use_shared = [&](Settings& s) { shared.apply(s); };
  std::string token;
  std::string secret_before;
  {
    TestService first(use_shared);
    token = access_token_of(first.register_and_login("ani@example.com"));
    std::ifstream in(first.settings().token_secret_file);
    std::getline(in, secret_before);
  }
  // The generated secret's first line is at least 64 characters long.
  EXPECT_GE(secret_before.size(), 64u);
  {
    // Same data folder: the secret is reused, so tokens survive a restart.
    TestService again(use_shared);
    EXPECT_EQ(again.client().get("/api/v1/auth/me", {bearer(token)}).status, 200);
  }
  // Another installation has its own secret, so the token means nothing there.
  TestService elsewhere;
  elsewhere.register_and_login("ani@example.com");
  EXPECT_EQ(elsewhere.client().get("/api/v1/auth/me", {bearer(token)}).status, 401);
}

TEST(Security, ASecretFileOthersCanReadIsRefused) {
  testing::TempDir dir;
  auto file = dir.path() / "token-secret";
  {
    std::ofstream out(file);
    // The contents are a well-formed secret of 64 characters, so the refusal comes from the 0644
    // mode alone.
    out << std::string(64, 'a');
  }
  ::chmod(file.c_str(), 0644);
  EXPECT_THROW(TestService([&](Settings& s) { s.token_secret_file = file; }), std::runtime_error);
}

}  // namespace
}  // namespace lumra::service
