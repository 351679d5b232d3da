/*
 * Drives the sign-in commands end to end over real loopback sockets. begin's URL is parsed back
 * into its parameters, and a helper thread runs the wait while the test plays the browser by
 * sending a callback request to the advertised port. The results, error sentences and whether the
 * port still accepts connections are then checked. The cases cover replacement by a later begin,
 * one winner among competing waits, cancel before and during listening, an already passed
 * deadline, a declined consent, a slot put out of service by a throwing locked call, and
 * descriptor leaks under many threads.
 */
#include "signin/oauth.hpp"

#include <gtest/gtest.h>

#include <future>
#include <map>
#include <thread>

#include "platform/core/base64.hpp"
#include "signin/attempt_slot.hpp"
#include "signin/oauth_internal.hpp"
#include "signin/pkce.hpp"
#include "signin/test_support.hpp"
#include "signin/urlencoded.hpp"

namespace lumra::oauth {
namespace {

using namespace std::chrono_literals;

const std::string kClientId = "1234567890-abcdef.apps.googleusercontent.com";
// The sentence a wait gets when its attempt id no longer matches, whether replaced, cancelled or
// already taken.
const std::string kChanged = "Proses masuk Google sudah berubah. Coba masuk lagi.";
// The sentence every command gets once the slot is out of service.
const std::string kUnavailable = "Proses masuk Google tidak tersedia.";

// What the browser would be told: the authorization URL split into its parts.
struct OpenedUrl {
  std::string base;
  FormPairs params;
  std::map<std::string, std::string> by_name;
  std::uint16_t port = 0;
};

// Splits at the first question mark and decodes the rest; by_name keeps the last value for a
// repeated name. The port is parsed from the redirect URI and stays zero when the loopback prefix
// is missing.
OpenedUrl open(const std::string& auth_url) {
  OpenedUrl opened;
  std::size_t question = auth_url.find('?');
  opened.base = auth_url.substr(0, question);
  opened.params = form_urldecode(auth_url.substr(question + 1));
  for (const auto& [name, value] : opened.params) opened.by_name[name] = value;
  const std::string prefix = "http://127.0.0.1:";
  const std::string& redirect = opened.by_name["redirect_uri"];
  if (redirect.starts_with(prefix)) opened.port = std::stoi(redirect.substr(prefix.size()));
  return opened;
}

// A complete request head ending in a blank line; the code goes in unescaped, so callers pass
// codes that need no encoding.
std::string callback_request(const OpenedUrl& url, const std::string& code) {
  return "GET /?state=" + url.by_name.at("state") + "&code=" + code +
         "&scope=email+profile+openid HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

// Returns once a wait has moved the attempt out of the slot (without taking it itself).
void until_taken(AttemptSlot& slot) {
  // Polls every millisecond for up to five seconds; an empty slot means the wait has moved the
  // attempt out of it.
  for (auto give_up = Clock::now() + 5s; Clock::now() < give_up;) {
    bool empty = false;
    (void)slot.run_locked([&](std::optional<PendingOAuth>& pending) { empty = !pending; });
    if (empty) return;
    std::this_thread::sleep_for(1ms);
  }
  ADD_FAILURE() << "the wait never took the attempt";
}

std::future<Result<OAuthWaitResult>> wait_async(AttemptSlot& slot, std::string id) {
  // The slot is captured by reference and must outlive the future, while the id is copied into the
  // thread.
  return std::async(std::launch::async, [&slot, id] { return wait(slot, id); });
}

TEST(SignIn, BeginBuildsTheAuthorizationUrl) {
  auto slot = make_attempt_slot();
  auto begun = begin(*slot, kClientId);
  ASSERT_TRUE(begun) << begun.error();
  OpenedUrl url = open(begun->auth_url);

  EXPECT_EQ(url.base, "https://accounts.google.com/o/oauth2/v2/auth");
  std::vector<std::string> names;
  for (const auto& [name, value] : url.params) names.push_back(name);
  // The names are compared in order, so the parameter order of the URL is part of what begin
  // promises.
  EXPECT_EQ(names, (std::vector<std::string>{"client_id", "redirect_uri", "response_type", "scope",
                                             "code_challenge", "code_challenge_method", "state",
                                             "prompt"}));
  EXPECT_EQ(url.by_name["client_id"], kClientId);
  EXPECT_EQ(url.by_name["redirect_uri"], "http://127.0.0.1:" + std::to_string(url.port) + "/");
  EXPECT_NE(url.port, 0);
  EXPECT_EQ(url.by_name["response_type"], "code");
  EXPECT_EQ(url.by_name["scope"], "openid email profile");
  // An S256 challenge is a 32-byte SHA-256 digest, which is 43 characters in unpadded base64url.
  EXPECT_EQ(url.by_name["code_challenge"].size(), 43u);
  EXPECT_EQ(url.by_name["code_challenge_method"], "S256");
  // 32 unpadded base64url characters carry 24 bytes.
  EXPECT_EQ(url.by_name["state"].size(), 32u);
  EXPECT_TRUE(is_base64url(url.by_name["state"]));
  EXPECT_EQ(url.by_name["prompt"], "select_account");
  // The wire form: spaces as plus signs, the redirect URI's colons and slashes escaped.
  EXPECT_NE(begun->auth_url.find("&scope=openid+email+profile&"), std::string::npos);
  EXPECT_NE(begun->auth_url.find("redirect_uri=http%3A%2F%2F127.0.0.1%3A"), std::string::npos);

  EXPECT_EQ(begun->attempt_id.size(), 32u);
  EXPECT_TRUE(is_base64url(begun->attempt_id));
  // State and attempt id come from separate draws, so equal values would mean one was reused.
  EXPECT_NE(begun->attempt_id, url.by_name["state"]);
  // Drops the prepared attempt so its listener does not outlive the test.
  cancel(*slot, begun->attempt_id);
}

TEST(SignIn, TheBrowsersCallbackCompletesTheWait) {
  auto slot = make_attempt_slot();
  auto begun = begin(*slot, kClientId);
  ASSERT_TRUE(begun) << begun.error();
  OpenedUrl url = open(begun->auth_url);
  auto waiting = wait_async(*slot, begun->attempt_id);

  // The test acts as the browser: the listener answers 200 to the callback, and the wait then
  // returns its code.
  HttpAnswer answer = split_answer(round_trip(url.port, callback_request(url, "4/0AY0e-g7")));
  EXPECT_EQ(answer.status_line, "HTTP/1.1 200 OK");
  ASSERT_EQ(waiting.wait_for(10s), std::future_status::ready);
  auto result = waiting.get();
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(result->client_id, kClientId);
  EXPECT_EQ(result->code, "4/0AY0e-g7");
  EXPECT_EQ(result->redirect_uri, url.by_name["redirect_uri"]);
  // The verifier is 64 random bytes and is the one the challenge was made from.
  EXPECT_EQ(result->code_verifier.size(), 86u);
  EXPECT_TRUE(is_base64url(result->code_verifier));
  // 64 bytes are 21 groups of three, giving 84 characters, plus one byte giving 2 more, for 86 in
  // all; decoding confirms the byte count.
  auto verifier_bytes = platform::base64url_decode(result->code_verifier);
  ASSERT_TRUE(verifier_bytes);
  EXPECT_EQ(verifier_bytes->size(), 64u);
  // Recomputing the challenge from the returned verifier ties the wait's result to the URL this
  // begin produced.
  EXPECT_EQ(code_challenge(result->code_verifier), url.by_name["code_challenge"]);

  // Once a wait completes, the port refuses connections, so its listener has been closed.
  EXPECT_EQ(connect_loopback(url.port), -1);
  EXPECT_EQ(errno, ECONNREFUSED);
  cancel(*slot, begun->attempt_id);  // what the interface does after every flow: a no-op
}

TEST(SignIn, ClientIdFormIsChecked) {
  auto slot = make_attempt_slot();
  // Refused in turn: an empty id, one with no suffix, an underscore in the prefix, and a
  // 257-character id made of 230 letters plus the 27-character suffix.
  for (const std::string& bad :
       {std::string(), std::string("abc"), std::string("a_b.apps.googleusercontent.com"),
        std::string(230, 'a') + ".apps.googleusercontent.com"}) {
    auto begun = begin(*slot, bad);
    ASSERT_FALSE(begun) << bad;
    EXPECT_EQ(begun.error(), "Konfigurasi login Google desktop tidak sah.");
  }
}

TEST(SignIn, ASecondBeginReplacesTheFirstAttempt) {
  auto slot = make_attempt_slot();
  auto first = begin(*slot, kClientId);
  ASSERT_TRUE(first);
  std::uint16_t first_port = open(first->auth_url).port;
  int probe = connect_loopback(first_port);
  ASSERT_GE(probe, 0) << "the prepared attempt listens from begin on";
  ::close(probe);

  auto second = begin(*slot, kClientId);
  ASSERT_TRUE(second);
  EXPECT_NE(second->attempt_id, first->attempt_id);
  // The replaced attempt's listener is already closed, so its port refuses connections.
  EXPECT_EQ(connect_loopback(first_port), -1);
  EXPECT_EQ(errno, ECONNREFUSED);

  auto stale = wait(*slot, first->attempt_id);
  ASSERT_FALSE(stale);
  EXPECT_EQ(stale.error(), kChanged);

  OpenedUrl url = open(second->auth_url);
  auto waiting = wait_async(*slot, second->attempt_id);
  round_trip(url.port, callback_request(url, "second"));
  auto result = waiting.get();
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(result->code, "second");
}

TEST(SignIn, OnlyOneWaitGetsTheAttempt) {
  auto slot = make_attempt_slot();
  auto begun = begin(*slot, kClientId);
  ASSERT_TRUE(begun);
  OpenedUrl url = open(begun->auth_url);
  auto first = wait_async(*slot, begun->attempt_id);
  // Ensures the first wait already holds the attempt, so the second cannot win a race for it.
  until_taken(*slot);
  auto second = wait(*slot, begun->attempt_id);
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error(), kChanged);
  // The refused second wait must not disturb the first, which is still blocked 200 ms later.
  EXPECT_EQ(first.wait_for(200ms), std::future_status::timeout) << "the first wait must go on";

  round_trip(url.port, callback_request(url, "first"));
  auto result = first.get();
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(result->code, "first");
}

TEST(SignIn, CancelOnlyDropsTheMatchingPreparedAttempt) {
  auto slot = make_attempt_slot();
  auto begun = begin(*slot, kClientId);
  ASSERT_TRUE(begun);
  OpenedUrl url = open(begun->auth_url);

  // Empty, unknown, one character short and one trailing space: none matches exactly, so none may
  // drop the attempt, and cancel_checked reports each as success.
  for (const std::string& other : {std::string(), std::string("unknown"),
                                   begun->attempt_id.substr(1), begun->attempt_id + " "}) {
    cancel(*slot, other);
    EXPECT_TRUE(cancel_checked(*slot, other));
  }
  int probe = connect_loopback(url.port);
  EXPECT_GE(probe, 0) << "an unmatched cancel must leave the attempt listening";
  ::close(probe);

  cancel(*slot, begun->attempt_id);
  // The exact id drops the prepared attempt, and its port closes at once.
  EXPECT_EQ(connect_loopback(url.port), -1);
  auto gone = wait(*slot, begun->attempt_id);
  ASSERT_FALSE(gone);
  EXPECT_EQ(gone.error(), kChanged);
}

TEST(SignIn, CancelEndsAListeningWaitAtOnce) {
  auto slot = make_attempt_slot();
  auto begun = begin(*slot, kClientId);
  ASSERT_TRUE(begun);
  OpenedUrl url = open(begun->auth_url);
  auto waiting = wait_async(*slot, begun->attempt_id);
  until_taken(*slot);
  // A browser that connected and says nothing holds the listener in its read; the cancel still
  // ends the wait without waiting out the connection's seconds or the attempt's minutes.
  int silent = connect_loopback(url.port);
  ASSERT_GE(silent, 0);
  // Gives the listener time to accept the silent connection and block in its read before the
  // cancel arrives.
  std::this_thread::sleep_for(50ms);

  cancel(*slot, begun->attempt_id);
  // A ready future within two seconds shows the cancel ended the wait rather than a timeout.
  ASSERT_EQ(waiting.wait_for(2s), std::future_status::ready) << "the listener outlived the cancel";
  auto result = waiting.get();
  ASSERT_FALSE(result);
  // A cancelled wait reports the same sentence as a replaced attempt.
  EXPECT_EQ(result.error(), kChanged);
  EXPECT_EQ(connect_loopback(url.port), -1);
  EXPECT_EQ(errno, ECONNREFUSED);
  ::close(silent);

  // A cancel after the wait has ended (what the page does after every flow) changes nothing.
  cancel(*slot, begun->attempt_id);
  EXPECT_TRUE(cancel_checked(*slot, begun->attempt_id));
}

TEST(SignIn, AFailedBeginLeavesTheEarlierAttempt) {
  auto slot = make_attempt_slot();
  auto begun = begin(*slot, kClientId);
  ASSERT_TRUE(begun);
  OpenedUrl url = open(begun->auth_url);
  // Refused at the form check, this begin must leave the earlier attempt and its listener as they
  // were.
  ASSERT_FALSE(begin(*slot, "not-a-client-id"));

  auto waiting = wait_async(*slot, begun->attempt_id);
  round_trip(url.port, callback_request(url, "survived"));
  auto result = waiting.get();
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(result->code, "survived");
}

TEST(SignIn, AWaitStartedAfterTheDeadlineEndsAtOnce) {
  auto slot = make_attempt_slot();
  // A negative lifetime puts the deadline in the past before any wait starts.
  auto begun = begin_with_lifetime(*slot, kClientId, -1ms);
  ASSERT_TRUE(begun);
  std::uint16_t port = open(begun->auth_url).port;
  auto started = Clock::now();
  auto result = wait(*slot, begun->attempt_id);
  // The wait ends within a second instead of listening, and afterwards the port refuses
  // connections.
  EXPECT_LE(Clock::now() - started, 1s);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "Menunggu login Google terlalu lama. Coba lagi.");
  EXPECT_EQ(connect_loopback(port), -1);
}

TEST(SignIn, GoogleDecliningEndsTheWaitWithItsSentence) {
  auto slot = make_attempt_slot();
  auto begun = begin(*slot, kClientId);
  ASSERT_TRUE(begun);
  OpenedUrl url = open(begun->auth_url);
  auto waiting = wait_async(*slot, begun->attempt_id);
  // error with the right state and no code counts as a denial, so the wait ends with its own
  // sentence instead of waiting on.
  round_trip(url.port,
             "GET /?error=access_denied&state=" + url.by_name["state"] + " HTTP/1.1\r\n\r\n");
  auto result = waiting.get();
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "Google tidak menyelesaikan izin masuk. Coba masuk lagi.");
}

TEST(SignIn, ABrokenSlotRefusesEveryCommandForGood) {
  auto slot = make_attempt_slot();
  auto begun = begin(*slot, kClientId);
  ASSERT_TRUE(begun);
  std::uint16_t port = open(begun->auth_url).port;

  // A throwing locked call puts the slot out of service; every later command, begin included, gets
  // kUnavailable.
  Status faulted = slot->run_locked([](auto&) { throw std::runtime_error("internal fault"); });
  ASSERT_FALSE(faulted);
  EXPECT_EQ(faulted.error(), kUnavailable);

  // This begin binds a listener before reaching the slot, so the refusal can only come from the
  // store.
  auto again = begin(*slot, kClientId);
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error(), kUnavailable);
  auto waited = wait(*slot, begun->attempt_id);
  ASSERT_FALSE(waited);
  EXPECT_EQ(waited.error(), kUnavailable);
  auto cancelled = cancel_checked(*slot, begun->attempt_id);
  ASSERT_FALSE(cancelled);
  EXPECT_EQ(cancelled.error(), kUnavailable);
  EXPECT_FALSE(slot->run_locked([](auto&) {})) << "the mark is never cleared";

  // The attempt stuck in the slot is left as it was; the new one's listener was closed.
  int probe = connect_loopback(port);
  EXPECT_GE(probe, 0);
  ::close(probe);
}

TEST(SignIn, ANewerBeginLeavesAListeningAttemptAlone) {
  auto slot = make_attempt_slot();
  auto older = begin(*slot, kClientId);
  ASSERT_TRUE(older);
  OpenedUrl older_url = open(older->auth_url);
  auto waiting = wait_async(*slot, older->attempt_id);
  until_taken(*slot);

  // With the older attempt out of the slot and listening, this begin only fills the empty slot,
  // and the older wait still gets its code.
  auto newer = begin(*slot, kClientId);
  ASSERT_TRUE(newer);
  round_trip(older_url.port, callback_request(older_url, "older"));
  auto result = waiting.get();
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(result->code, "older");
  // Drops the newer attempt so its listener is not left open.
  cancel(*slot, newer->attempt_id);
}

TEST(SignIn, CommandsFromManyThreadsKeepTheSlotWhole) {
  // Descriptors are counted before and after the scope, so any listener left open shows up as a
  // difference.
  std::size_t before = open_descriptor_count();
  {
    auto slot = make_attempt_slot();
    std::vector<std::jthread> threads;
    for (int t = 0; t < 4; ++t) {
      // Four threads run 25 begins each, 100 in all. Every other begin is cancelled, and a take
      // finds the attempt only if no other thread's begin or cancel got there first.
      threads.emplace_back([&slot] {
        for (int i = 0; i < 25; ++i) {
          auto begun = begin(*slot, kClientId);
          ASSERT_TRUE(begun) << begun.error();
          if (i % 2 == 0) cancel(*slot, begun->attempt_id);
          // Whoever still finds it takes it; its listener closes with it.
          auto taken = slot->take(begun->attempt_id, nullptr);
          if (taken) {
            EXPECT_EQ(taken->attempt_id, begun->attempt_id);
          }
        }
      });
    }
  }
  // The jthreads, declared after the slot, join first, and then the slot is released, so every
  // descriptor must be closed by this point.
  EXPECT_EQ(open_descriptor_count(), before);
}

TEST(SignIn, LeavesNoDescriptorBehind) {
  std::size_t before = open_descriptor_count();
  {
    auto slot = make_attempt_slot();
    auto a = begin(*slot, kClientId);
    auto b = begin(*slot, kClientId);  // replaces a
    ASSERT_TRUE(a && b);
    cancel(*slot, b->attempt_id);
    // A zero lifetime makes the deadline pass at once, so the wait below fails immediately.
    auto c = begin_with_lifetime(*slot, kClientId, 0s);
    ASSERT_TRUE(c);
    EXPECT_FALSE(wait(*slot, c->attempt_id));
    // Left pending on purpose, to show that releasing the slot also closes a listener no one
    // waited on.
    ASSERT_TRUE(begin(*slot, kClientId));  // left in the slot, closed with it
  }
  EXPECT_EQ(open_descriptor_count(), before);
}

}  // namespace
}  // namespace lumra::oauth
