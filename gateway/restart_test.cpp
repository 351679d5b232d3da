// Two start-ups on one data folder stand for two runs of the program.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <future>
#include <mutex>

#include "gateway/cookie_jar.hpp"
#include "gateway/testing/gateway_fixture.hpp"

namespace lumra::network {
namespace {

using testing::GatewayFixture;
using testing::ReceivedRequest;
using testing::ScriptedReply;

// Each start() on the same data_dir_ stands for a new run. The script answers a sign-in with a
// refresh cookie whose Max-Age gives it an expiry, which is what makes the jar write it to disk.
class RestartTest : public GatewayFixture {
 protected:
  void SetUp() override {
    GatewayFixture::SetUp();
    script_ = [](const ReceivedRequest& r) {
      ScriptedReply reply;
      if (r.target == "/api/v1/auth/login") {
        reply.headers.emplace_back(
            "Set-Cookie", "lumra_refresh=kept; HttpOnly; Secure; Path=/api/v1/auth; Max-Age=86400");
      }
      return reply;
    };
  }

  // The state from start() dies when this helper returns, so a later start() cannot reuse its
  // in-memory jar. The file check shows the sign-in answer was saved.
  void sign_in_in_a_first_run() {
    auto first = start();
    ASSERT_TRUE(api_request(*first, request(url("/auth/login"), "POST")));
    ASSERT_TRUE(std::filesystem::exists(session_file()));
  }

  // Gives the Cookie header the server saw on a refresh from a fresh start, or nullopt when the
  // loaded jar was empty. A failed start returns a non-empty marker, so EXPECT_FALSE callers fail
  // instead of passing.
  std::optional<std::string> cookie_sent_by_a_new_run() {
    auto next = start();
    if (!next) return "(no start)";
    auto result = api_request(*next, request(url("/auth/refresh"), "POST"));
    EXPECT_TRUE(result) << result.error();
    return server_->received().back().header("cookie");
  }

  // A missing file gives a marker text, which keeps it apart from an existing empty file.
  std::string file_bytes(const std::filesystem::path& path) {
    auto bytes = platform::read_file(path);
    return bytes ? platform::to_string(*bytes) : "(missing)";
  }
};

TEST_F(RestartTest, SignInSurvivesARestart) {
  sign_in_in_a_first_run();
  EXPECT_EQ(cookie_sent_by_a_new_run(), "lumra_refresh=kept");
}

TEST_F(RestartTest, BadSessionFilesStartSignedOutAndStayInPlace) {
  sign_in_in_a_first_run();
  const std::string good = file_bytes(session_file());

  struct Case {
    const char* what;
    std::string content;
  };
  // Sealed under another key, the file is well-formed protection output that protection_ cannot
  // open.
  auto other_key = protection_for("other-user.key");
  auto seal = [&](platform::DataProtection& p, const std::string& text) {
    return platform::to_string(p.protect(platform::as_bytes(text)).value());
  };
  // This unseals and parses as JSON but uses a domain form that HostOnly records do not have, so
  // only the record check can reject it.
  const std::string unknown_domain =
      R"([{"raw_cookie":"lumra_refresh=x; Path=/api/v1/auth","path":["/api/v1/auth",true],)"
      R"("domain":{"Subdomains":"127.0.0.1"},"expires":{"AtUtc":"2099-01-01T00:00:00Z"}}])";
  const Case cases[] = {
      {"truncated by one byte", good.substr(0, good.size() - 1)},
      {"sealed under another user's key", seal(*other_key, saved_json())},
      {"a record with an unknown domain form", seal(*protection_, unknown_domain)},
      {"not JSON", seal(*protection_, "lumra_refresh=kept")},
      {"empty", ""},
  };
  // Each case overwrites the file the first run saved. The next run must send no cookie and must
  // leave the file byte for byte.
  for (const auto& c : cases) {
    ASSERT_TRUE(platform::write_file(session_file(), platform::as_bytes(c.content)));
    EXPECT_FALSE(cookie_sent_by_a_new_run()) << c.what;
    EXPECT_EQ(file_bytes(session_file()), c.content) << c.what << ": left as it was";
  }
}

// Of two records for one cookie name, the expired one is skipped at load and the live one is sent.
// The refresh brings no Set-Cookie, so nothing is saved and the file still holds both records.
TEST_F(RestartTest, ExpiredRecordIsDroppedAtLoadButStaysInTheFile) {
  const std::string saved =
      R"([{"raw_cookie":"lumra_refresh=old; Path=/api/v1/auth","path":["/api/v1/auth",true],)"
      R"("domain":{"HostOnly":"127.0.0.1"},"expires":{"AtUtc":"2001-01-01T00:00:00Z"}},)"
      R"({"raw_cookie":"lumra_refresh=new; Path=/api/v1/auth","path":["/api/v1/auth",true],)"
      R"("domain":{"HostOnly":"127.0.0.1"},"expires":{"AtUtc":"2099-01-01T00:00:00Z"}}])";
  // No first run made the folder here, so it is created by hand before the file is written.
  ASSERT_TRUE(platform::create_folders(data_dir_));
  ASSERT_TRUE(platform::write_file(session_file(),
                                   protection_->protect(platform::as_bytes(saved)).value()));
  EXPECT_EQ(cookie_sent_by_a_new_run(), "lumra_refresh=new");
  EXPECT_EQ(saved_json(), saved);
}

TEST_F(RestartTest, LeftoverTemporaryFileIsHarmless) {
  sign_in_in_a_first_run();
  ASSERT_TRUE(
      platform::write_file(data_dir_ / "session.dpapi.tmp", platform::as_bytes("half a save")));
  // A stray staging file from a half-done save must not stop the saved jar from loading.
  auto state = start();
  ASSERT_TRUE(api_request(*state, request(url("/auth/refresh"), "POST")));
  EXPECT_EQ(server_->received().back().header("cookie"), "lumra_refresh=kept");
  // The next save writes over it and moves it into place.
  ASSERT_TRUE(api_request(*state, request(url("/auth/logout"), "POST")));
  EXPECT_FALSE(std::filesystem::exists(data_dir_ / "session.dpapi.tmp"));
  // The sign-out empties the jar, so the file now holds the empty list.
  EXPECT_EQ(saved_json(), "[]");
}

// This user's real protection behind a keyring that answers only when the test says so. Like the
// real one, it finds its keys at the first call that needs them.
class HeldKeyring : public platform::DataProtection {
 public:
  explicit HeldKeyring(std::shared_ptr<platform::DataProtection> real) : real_(std::move(real)) {}

  void answer() { answered_.set_value(); }
  bool first_asked_by_a_seal() const { return first_asked_by_a_seal_; }

  void prepare() override { find_keys(false); }
  Result<platform::Bytes> protect(platform::ByteView plain) override {
    find_keys(true);
    return real_->protect(plain);
  }
  Result<platform::Bytes> unprotect(platform::ByteView blob) override {
    find_keys(false);
    return real_->unprotect(blob);
  }

 private:
  // call_once blocks only the first caller of prepare, protect or unprotect until answer().
  // Concurrent callers wait on the once_flag and later ones pass straight through. The first
  // caller's kind is recorded.
  void find_keys(bool sealing) {
    std::call_once(found_, [&] {
      first_asked_by_a_seal_ = sealing;
      answer_.wait();
    });
  }

  std::shared_ptr<platform::DataProtection> real_;
  std::promise<void> answered_;
  // Declared after answered_ so the promise exists when its future is taken, since members are
  // built in declaration order.
  std::shared_future<void> answer_ = answered_.get_future().share();
  std::once_flag found_;
  std::atomic<bool> first_asked_by_a_seal_{false};
};

// Start-up must finish within ten seconds while the keyring is held, which shows it does not
// unseal the jar itself. If it does wait, the keyring is released so the test can still end.
TEST_F(RestartTest, StartUpLeavesTheKeyringToTheRequests) {
  sign_in_in_a_first_run();
  auto keyring = std::make_shared<HeldKeyring>(protection_);
  auto held = settings();
  held.protection = keyring;

  auto starting = std::async(std::launch::async, [&] { return initialise_gateway(held); });
  const bool started = starting.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  EXPECT_TRUE(started) << "start-up waited for the keyring";
  if (!started) keyring->answer();
  auto state = starting.get();
  ASSERT_TRUE(state) << state.error();

  // The first request waits for the saved jar instead of going out without its cookie.
  auto refresh = std::async(std::launch::async, [&] {
    return api_request(**state, request(url("/auth/refresh"), "POST"));
  });
  // The promise accepts set_value only once, and a second call would throw. This is why the
  // release here depends on started.
  if (started) keyring->answer();
  ASSERT_TRUE(refresh.get());
  EXPECT_EQ(server_->received().back().header("cookie"), "lumra_refresh=kept");
}

TEST_F(RestartTest, SavingNeverWaitsForTheKeyring) {
  auto keyring = std::make_shared<HeldKeyring>(protection_);
  auto held = settings();
  held.protection = keyring;
  keyring->answer();
  auto state = initialise_gateway(held);
  ASSERT_TRUE(state) << state.error();
  // The first save of a fresh install: its keys were found before the jar lock was ever free.
  ASSERT_TRUE(api_request(**state, request(url("/auth/login"), "POST")));
  // False means the first lookup came from prepare or unprotect and not from the seal done under
  // the jar lock.
  EXPECT_FALSE(keyring->first_asked_by_a_seal());
  EXPECT_NE(saved_json().find("lumra_refresh=kept"), std::string::npos);
}

// The nested data path does not exist yet and must be created. A read-only .cookies file from the
// plain format must be deleted by the next start.
TEST_F(RestartTest, StartUpCreatesTheFolderAndDeletesLegacyCookies) {
  data_dir_ = folder_.path() / "deep" / "er" / "data";
  auto state = start();
  ASSERT_TRUE(state);
  EXPECT_TRUE(std::filesystem::is_directory(data_dir_));

  const auto legacy = data_dir_ / ".cookies";
  ASSERT_TRUE(platform::write_file(legacy, platform::as_bytes("lumra_refresh=plain"), 0444));
  ::chmod(legacy.c_str(), 0444);
  ASSERT_TRUE(start());
  EXPECT_FALSE(std::filesystem::exists(legacy));
}

// A non-empty folder named .cookies cannot be deleted, so start-up fails and its error names the
// file.
TEST_F(RestartTest, UndeletableLegacyCookiesFailStartUp) {
  std::filesystem::create_directories(data_dir_ / ".cookies" / "busy");
  auto state = initialise_gateway(settings());
  EXPECT_FALSE(state);
  EXPECT_NE(state.error().find(".cookies"), std::string::npos);
}

// A regular file in the path means the data folder cannot be created under it.
TEST_F(RestartTest, StartUpFailsOnAFolderThatCannotBeMade) {
  ASSERT_TRUE(platform::write_file(folder_.path() / "file", platform::as_bytes("x")));
  data_dir_ = folder_.path() / "file" / "data";
  EXPECT_FALSE(initialise_gateway(settings()));
}

}  // namespace
}  // namespace lumra::network
