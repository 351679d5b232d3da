// The saved session against a real Secret Service: gnome-keyring-daemon, unlocked, on a
// private session bus of this test, which it freezes (slow), stops (absent) and restarts (back)
// between starts of the program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "gateway/testing/test_pki.hpp"
#include "gateway/testing/test_server.hpp"
#include "platform/core/files.hpp"
#include "platform/core/testing/temporary_folder.hpp"
#include "shell/commands/testing/host_process.hpp"

namespace lumra::shell {
namespace {

using namespace std::chrono_literals;
using network::testing::ReceivedRequest;
using network::testing::ScriptedReply;
using network::testing::TestServer;
using testing::api_call;
using testing::HostRun;

const network::testing::TestPki& pki() {
  static const auto made = network::testing::make_test_pki();
  return made;
}

// Starts a helper with `input` on its standard input and its chatter sent nowhere.
pid_t spawn(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
            const std::string& input = {}) {
  int in_pipe[2];
  if (::pipe(in_pipe) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // no bus or keyring outlives a test that crashed
    ::dup2(in_pipe[0], 0);
    ::close(in_pipe[0]);
    ::close(in_pipe[1]);
    const int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, 1);
    ::dup2(quiet, 2);
    for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  ::close(in_pipe[0]);
  if (!input.empty()) (void)!::write(in_pipe[1], input.data(), input.size());
  ::close(in_pipe[1]);
  return pid;
}

void end_process(pid_t& pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGCONT);
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
  pid = -1;
}

bool command_succeeds(const std::vector<std::string>& argv,
                      const std::map<std::string, std::string>& env) {
  const pid_t pid = spawn(argv, env);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class KeyringSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bus_socket_ = folder_.path() / "bus";
    // A bus of its own with no service files: nothing is started behind the test's back, so
    // a stopped keyring is really absent.
    const std::string config =
        R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig><type>session</type><listen>unix:path=)" +
        bus_socket_.string() + R"(</listen>
<policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/>
<allow own="*"/></policy></busconfig>)";
    ASSERT_TRUE(platform::write_file(folder_.path() / "bus.conf", platform::as_bytes(config)));
    bus_ = spawn(
        {"dbus-daemon", "--nofork", "--config-file=" + (folder_.path() / "bus.conf").string()}, {});
    ASSERT_GT(bus_, 0);
    for (auto until = std::chrono::steady_clock::now() + 10s;
         !std::filesystem::exists(bus_socket_) && std::chrono::steady_clock::now() < until;) {
      std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(std::filesystem::exists(bus_socket_)) << "dbus-daemon did not start";

    ca_file_ = folder_.path() / "ca.pem";
    ASSERT_TRUE(platform::write_file(ca_file_, platform::as_bytes(pki().ca_pem)));
    server_ = std::make_unique<TestServer>(pki(), [this](const ReceivedRequest& request) {
      ScriptedReply reply;
      // Every sign-in, and every refresh of a session, hands out a new refresh token, as the
      // service does; a refresh without a cookie is refused and sets nothing.
      const bool refresh = request.target.ends_with("/auth/refresh") && request.header("cookie");
      if (request.target.ends_with("/auth/login") || refresh) {
        reply.headers.emplace_back("Set-Cookie",
                                   "lumra_refresh=token-" + std::to_string(++tokens_) +
                                       "; Max-Age=3600; Path=/api/v1/auth; Secure; HttpOnly");
      }
      return reply;
    });
  }

  void TearDown() override {
    end_process(keyring_);
    end_process(bus_);
  }

  std::map<std::string, std::string> environment() const {
    const auto home = folder_.path() / "home";
    return {{"DBUS_SESSION_BUS_ADDRESS", bus_address()},
            {"HOME", home.string()},
            {"XDG_DATA_HOME", (home / "data").string()},
            {"XDG_CONFIG_HOME", (home / "config").string()},
            {"XDG_RUNTIME_DIR", folder_.path().string()}};
  }

  std::string bus_address() const { return "unix:path=" + bus_socket_.string(); }

  // Unlocked with a password read from its input; the login keyring (the default collection)
  // is kept under the test's home, so a restarted daemon holds the same items.
  void start_keyring() {
    keyring_ = spawn({"gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"},
                     environment(), "lumra-test");
    ASSERT_GT(keyring_, 0);
    auto env = environment();
    for (auto until = std::chrono::steady_clock::now() + 10s;
         std::chrono::steady_clock::now() < until;) {
      if (command_succeeds({"dbus-send", "--bus=" + bus_address(), "--print-reply",
                            "--dest=org.freedesktop.secrets", "/org/freedesktop/secrets",
                            "org.freedesktop.DBus.Peer.Ping"},
                           env)) {
        return;
      }
      std::this_thread::sleep_for(50ms);
    }
    FAIL() << "gnome-keyring-daemon did not come up";
  }
  void freeze_keyring() { ::kill(keyring_, SIGSTOP); }
  void thaw_keyring() { ::kill(keyring_, SIGCONT); }
  void stop_keyring() { end_process(keyring_); }

  HostRun run(const std::string& path) {
    return testing::run_host({.data_dir = data_dir(),
                              .api_base = server_->api_base(),
                              .ca_file = ca_file_.string(),
                              .session_bus = bus_address(),
                              .extra_environment = {{"HOME", (folder_.path() / "home").string()}}},
                             {api_call(1, server_->api_base() + path, "POST")});
  }

  // The refresh cookie the program sends at start, as the page's first call does.
  std::optional<std::string> cookie_at_start() {
    const HostRun host = run("/auth/refresh");
    EXPECT_EQ(host.exit_status, 0) << host.errors;
    EXPECT_TRUE(host.reply(1).contains("ok")) << boost::json::serialize(host.reply(1));
    return server_->received().back().header("cookie");
  }

  void sign_in() {
    const HostRun host = run("/auth/login");
    ASSERT_EQ(host.exit_status, 0) << host.errors;
    ASSERT_TRUE(host.reply(1).contains("ok")) << boost::json::serialize(host.reply(1));
  }

  std::filesystem::path data_dir() const { return folder_.path() / "data"; }
  std::filesystem::path key_file() const { return data_dir() / "session.key"; }

  platform::testing::TemporaryFolder folder_;
  std::filesystem::path bus_socket_, ca_file_;
  pid_t bus_ = -1, keyring_ = -1;
  std::atomic<int> tokens_{0};
  std::unique_ptr<TestServer> server_;
};

TEST_F(KeyringSessionTest, TheSessionSurvivesASlowAndAnAbsentKeyring) {
  start_keyring();
  sign_in();  // token-1, sealed with a key the keyring made
  EXPECT_FALSE(std::filesystem::exists(key_file()))
      << "with a keyring the key stays out of the data folder";

  // Slow: the keyring misses its deadline. The session cannot be opened in this run, and no
  // second key is made for it.
  freeze_keyring();
  EXPECT_EQ(cookie_at_start(), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(key_file())) << "a run that only opens made a key";
  thaw_keyring();
  EXPECT_EQ(cookie_at_start(), "lumra_refresh=token-1");  // and saves token-2

  // Absent: the keyring's key cannot be had, so a sign-in in this run seals with a key file.
  stop_keyring();
  EXPECT_EQ(cookie_at_start(), std::nullopt);
  sign_in();  // token-3
  EXPECT_TRUE(std::filesystem::exists(key_file()));

  // Back: the keyring's key and the key file's are both tried; the session opens and its next
  // save seals it with the keyring's key again.
  start_keyring();
  EXPECT_EQ(cookie_at_start(), "lumra_refresh=token-3");  // saves token-4
  std::filesystem::remove(key_file());
  EXPECT_EQ(cookie_at_start(), "lumra_refresh=token-4");
}

}  // namespace
}  // namespace lumra::shell
