// The headless host as a separate process: the replies it writes, and what a later process of
// the same user finds in the saved session.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gateway/testing/test_pki.hpp"
#include "gateway/testing/test_server.hpp"
#include "platform/core/data_protection.hpp"
#include "platform/core/files.hpp"
#include "platform/core/testing/temporary_folder.hpp"
#include "shell/commands/testing/host_process.hpp"

namespace lumra::shell {
namespace {

namespace json = boost::json;
using network::testing::ReceivedRequest;
using network::testing::ScriptedReply;
using network::testing::TestServer;

// Built once on first use and shared by every test in the process, so each server and each CA file
// come from the same PKI.
const network::testing::TestPki& pki() {
  static const auto made = network::testing::make_test_pki();
  return made;
}

using testing::HostRun;

// The host runs as a separate process; what one run leaves for a later run lives only in the data
// folder.
HostRun run_host(const std::filesystem::path& data_dir, const std::string& api_base, const std::string& ca_file,
                 const std::vector<std::string>& lines) {
  testing::HostSettings settings;
  settings.data_dir = data_dir;
  settings.api_base = api_base;
  settings.ca_file = ca_file;
  return testing::run_host(settings, lines);
}

std::string call(int id, const std::string& url, const std::string& method = "GET") {
  return testing::api_call(id, url, method);
}

class CommandHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ca_file_ = folder_.path() / "ca.pem";
    ASSERT_TRUE(platform::write_file(ca_file_, platform::as_bytes(pki().ca_pem)));
    server_ = std::make_unique<TestServer>(pki(), [this](const ReceivedRequest& request) { return answer(request); });
  }

  // Every request succeeds with the same body; only the login reply sets the refresh cookie, and
  // only /slow is held back, by 1.5 s, so a reply order can be forced.
  ScriptedReply answer(const ReceivedRequest& request) {
    ScriptedReply reply;
    reply.body = R"({"success":true,"data":null,"message":"ok"})";
    if (request.target.ends_with("/auth/login")) {
      reply.headers.emplace_back("Set-Cookie",
                                 "lumra_refresh=token-1; Max-Age=3600; Path=/api/v1/auth; Secure; HttpOnly; SameSite=Strict");
    } else if (request.target.ends_with("/slow")) {
      reply.delay = std::chrono::milliseconds(1500);
    }
    return reply;
  }

  // Every run in a test talks to the same server, so received() collects the requests of all its
  // processes.
  HostRun run(const std::filesystem::path& data_dir, const std::vector<std::string>& lines) {
    return run_host(data_dir, server_->api_base(), ca_file_.string(), lines);
  }
  HostRun run(const std::vector<std::string>& lines) { return run(data_dir(), lines); }

  std::filesystem::path data_dir() const { return folder_.path() / "data"; }
  std::string url(const std::string& path) const { return server_->api_base() + path; }

  // The Cookie header of the last request the server saw for `path`.
  std::optional<std::string> cookie_sent_to(const std::string& path) const {
    std::optional<std::string> cookie;
    // Keeps overwriting, so the result comes from the last match and an earlier run that sent a
    // cookie cannot mask a later one that did not.
    for (const auto& request : server_->received()) {
      if (request.target.ends_with(path)) cookie = request.header("cookie");
    }
    return cookie;
  }

  // Signs in through its own host process; later runs see the session only through what this one
  // saved in the data folder.
  void sign_in() {
    const HostRun login = run({call(1, url("/auth/login"), "POST")});
    ASSERT_EQ(login.exit_status, 0) << login.errors;
    ASSERT_TRUE(login.reply(1).contains("ok")) << json::serialize(login.reply(1));
  }

  platform::testing::TemporaryFolder folder_;
  std::filesystem::path ca_file_;
  std::unique_ptr<TestServer> server_;
};

TEST_F(CommandHostTest, ConcurrentRequestsReplyInCompletionOrder) {
  // /slow (id 1) is held for 1.5 s, so /fast (id 2) finishes first and its reply must come first,
  // although its line was sent second.
  const HostRun host = run({call(1, url("/slow")), call(2, url("/fast"))});
  ASSERT_EQ(host.exit_status, 0) << host.errors;
  ASSERT_EQ(host.replies.size(), 2u);
  EXPECT_EQ(host.replies[0].at("id").as_int64(), 2);
  EXPECT_EQ(host.replies[1].at("id").as_int64(), 1);
  for (const auto& reply : host.replies) EXPECT_EQ(reply.at("ok").at("status").as_int64(), 200);
}

TEST_F(CommandHostTest, TheNextProcessSendsTheSignInCookieUntilSignOut) {
  sign_in();
  // A new process, with nothing but the saved session, must send the cookie the login process
  // received.
  ASSERT_EQ(run({call(1, url("/auth/refresh"), "POST")}).exit_status, 0);
  EXPECT_EQ(cookie_sent_to("/auth/refresh"), "lumra_refresh=token-1");

  // Logout still carries the cookie, and the refresh after it must carry none, so signing out must
  // reach the saved session.
  ASSERT_EQ(run({call(1, url("/auth/logout"), "POST")}).exit_status, 0);
  EXPECT_EQ(cookie_sent_to("/auth/logout"), "lumra_refresh=token-1");  // the service still learns which session ends
  ASSERT_EQ(run({call(1, url("/auth/refresh"), "POST")}).exit_status, 0);
  EXPECT_EQ(cookie_sent_to("/auth/refresh"), std::nullopt);
}

TEST_F(CommandHostTest, AnUnusableSessionFileMeansSignedOutAndStaysUntilTheNextSave) {
  const std::filesystem::path session = data_dir() / "session.dpapi";
  // A sealed file of another user: the same sign-in in a folder with its own key.
  const std::filesystem::path other_user = folder_.path() / "other";
  // Signs in under a separate data folder with its own key, leaving a sealed session file that
  // this folder's key cannot open.
  ASSERT_EQ(run(other_user, {call(1, url("/auth/login"), "POST")}).exit_status, 0);

  struct Case {
    const char* name;
    std::function<void()> spoil;
  };
  // Each case damages the saved session differently: a cut blob, a blob sealed under another key,
  // and a properly sealed record whose content is not accepted.
  const Case cases[] = {
      {"truncated by one byte",
       [&] {
         auto blob = *platform::read_file(session);
         blob.pop_back();
         ASSERT_TRUE(platform::write_file(session, blob));
       }},
      {"sealed under another key", [&] { std::filesystem::copy_file(other_user / "session.dpapi", session,
                                                                    std::filesystem::copy_options::overwrite_existing); }},
      {"a record with an unknown domain form",
       [&] {
         auto protection = platform::make_data_protection(
             {.keyring_application = "", .key_file = data_dir() / "session.key"});
         const std::string text =
             R"([{"raw_cookie":"lumra_refresh=x; Path=/api/v1/auth","path":["/api/v1/auth",true],"domain":{"Wildcard":"127.0.0.1"},"expires":{"AtUtc":"2099-01-01T00:00:00Z"}}])";
         auto blob = protection->protect(platform::as_bytes(text));
         ASSERT_TRUE(blob.ok()) << blob.error();
         ASSERT_TRUE(platform::write_file(session, *blob));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh sign-in, which overwrites the file the previous case spoiled.
    sign_in();
    c.spoil();
    const auto spoiled = platform::read_file(session);
    ASSERT_TRUE(spoiled.ok());

    // With a spoiled session a refresh must still succeed and send no cookie, and the file must
    // stay byte for byte as spoiled: it is treated as signed out, neither rewritten nor deleted.
    const HostRun host = run({call(1, url("/auth/refresh"), "POST")});
    EXPECT_EQ(host.exit_status, 0) << host.errors;
    EXPECT_TRUE(host.reply(1).contains("ok"));
    EXPECT_EQ(cookie_sent_to("/auth/refresh"), std::nullopt);
    EXPECT_EQ(*platform::read_file(session), *spoiled);
  }
}

TEST_F(CommandHostTest, ALeftoverTemporaryFileIsHarmless) {
  ASSERT_TRUE(platform::create_folders(data_dir()));
  // A half-written temporary file beside the session must neither be read nor stop the next save
  // and load.
  ASSERT_TRUE(platform::write_file(data_dir() / "session.dpapi.tmp", platform::as_bytes("half a save")));
  sign_in();
  ASSERT_EQ(run({call(1, url("/auth/refresh"), "POST")}).exit_status, 0);
  EXPECT_EQ(cookie_sent_to("/auth/refresh"), "lumra_refresh=token-1");
}

TEST_F(CommandHostTest, ALegacyCookieFileIsDeletedUnreadEvenWhenReadOnly) {
  ASSERT_TRUE(platform::create_folders(data_dir()));
  // Mode 0444 makes the file read-only; the host must still remove it at start-up and must not
  // send the cookie it holds.
  ASSERT_TRUE(platform::write_file(data_dir() / ".cookies", platform::as_bytes("lumra_refresh=old"), 0444));
  const HostRun host = run({call(1, url("/auth/refresh"), "POST")});
  EXPECT_EQ(host.exit_status, 0) << host.errors;
  EXPECT_FALSE(std::filesystem::exists(data_dir() / ".cookies"));
  EXPECT_EQ(cookie_sent_to("/auth/refresh"), std::nullopt);
}

TEST_F(CommandHostTest, StartUpFailuresEndWithTheFatalTextAndStatus101) {
  // A failed start-up step must end the process with status 101 and the fatal text on the error
  // stream, before any reply.
  constexpr std::string_view kPrefix = "Failed to setup app: error encountered during setup hook: ";
  // A data folder that cannot be created: its parent is a plain file.
  ASSERT_TRUE(platform::write_file(folder_.path() / "plain", platform::as_bytes("x")));
  // The data folder lies under a plain file, so creating it fails.
  const HostRun unwritable = run(folder_.path() / "plain" / "data", {call(1, url("/x"))});
  EXPECT_EQ(unwritable.exit_status, 101);
  EXPECT_TRUE(unwritable.errors.starts_with(kPrefix)) << unwritable.errors;
  EXPECT_TRUE(unwritable.replies.empty());

  // A `.cookies` that cannot be deleted: a folder with content in its place.
  std::filesystem::create_directories(data_dir() / ".cookies" / "inside");
  // A non-empty folder named .cookies cannot be removed as the legacy file, which also fails
  // start-up.
  const HostRun undeletable = run({call(1, url("/x"))});
  EXPECT_EQ(undeletable.exit_status, 101);
  EXPECT_TRUE(undeletable.errors.starts_with(kPrefix)) << undeletable.errors;
}

TEST_F(CommandHostTest, AFailingRandomGeneratorEndsStartUpWith101) {
  testing::HostSettings settings;
  settings.data_dir = data_dir();
  settings.api_base = server_->api_base();
  settings.ca_file = ca_file_.string();
  // Preloads the library named by LUMRA_FAILING_RANDOM so the system random source fails; start-up
  // must stop with 101 and this exact text before any connection reaches the server.
  settings.extra_environment = {{"LD_PRELOAD", std::getenv("LUMRA_FAILING_RANDOM")}};
  const HostRun host = testing::run_host(settings, {call(1, url("/x"))});
  EXPECT_EQ(host.exit_status, 101);
  EXPECT_EQ(host.errors,
            "error while running Lumra Desktop: the system random generator is unavailable\n");
  EXPECT_TRUE(host.replies.empty());
  EXPECT_EQ(server_->connections(), 0u);
}

}  // namespace
}  // namespace lumra::shell
