/*
 * Runs the real listener on a loopback socket in a background thread and talks to it over TCP.
 * Refused requests must get a complete answer and leave it waiting, while a valid callback or a
 * denial must end it and close its port. Silent, trickling and hanging-up peers must be bounded by
 * the per-connection time-out and the deadline. A descriptor that cannot accept must end it with
 * the receive failure, and no run may leave a descriptor open. RunningListener owns one run;
 * round_trip and split_answer send a request and break the answer into status, headers and body.
 */
#include "signin/callback_listener.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "signin/loopback_socket.hpp"
#include "signin/test_support.hpp"

namespace lumra::oauth {
namespace {

using namespace std::chrono_literals;

// The state every run expects; the requests below either carry it exactly or alter it.
const std::string kState = "c3RhdGVzdGF0ZXN0YXRlc3RhdGVzdGF0";

// A listener running on its own thread, as the blocking pool would run it.
struct RunningListener {
  std::uint16_t port = 0;
  std::future<Result<std::string>> result;

  // The default 20-second lifetime outlasts every exchange here. Tests pass a short or negative
  // lifetime to reach the deadline paths.
  explicit RunningListener(Clock::duration lifetime = 20s) {
    auto listener = bind_loopback_listener();
    EXPECT_TRUE(listener);
    auto bound = listener_port(*listener);
    EXPECT_TRUE(bound);
    port = *bound;
    // launch::async puts the listener on its own thread. The future's destructor then waits for
    // that thread, so a scope cannot end while its listener is still running.
    result = std::async(std::launch::async,
                        [fd = std::move(*listener), deadline = Clock::now() + lifetime]() mutable {
                          // The listener descriptor is moved into the lambda, so the thread owns
                          // it and listen_for_callback closes it on return.
                          return listen_for_callback(std::move(fd), kState, deadline);
                        });
  }

  Result<std::string> outcome() {
    // The ten-second cap turns a hung listener into a failed result with this message instead of a
    // stuck test.
    if (result.wait_for(10s) != std::future_status::ready) return fail("listener still running");
    return result.get();
  }
  // A zero wait only polls: `timeout` means the thread has not returned yet.
  bool running() { return result.wait_for(0s) == std::future_status::timeout; }
};

std::string get(const std::string& target, const std::string& version = "HTTP/1.1") {
  return "GET " + target + " " + version + "\r\nHost: 127.0.0.1\r\nUser-Agent: test\r\n\r\n";
}

std::string callback(const std::string& code) { return get("/?state=" + kState + "&code=" + code); }

std::string status_of(const std::string& raw) { return split_answer(raw).status_line; }

void expect_port_closed(std::uint16_t port) {
  // Once the listener has returned, its socket is closed, so a fresh connect must be refused with
  // ECONNREFUSED rather than accepted.
  int fd = connect_loopback(port);
  EXPECT_EQ(fd, -1) << "port " << port << " still accepts";
  if (fd >= 0)
    ::close(fd);
  else
    EXPECT_EQ(errno, ECONNREFUSED);
}

TEST(CallbackListener, RefusedRequestsLeaveTheAttemptWaiting) {
  RunningListener run;
  // The head alone decides the 400. The 20000 unread body bytes are left for close_gently to drain
  // before the socket closes.
  std::string post_with_body = "POST /?state=" + kState +
                               "&code=c HTTP/1.1\r\nContent-Length: 20000\r\n\r\n" +
                               std::string(20000, 'b');
  struct Case {
    const char* name;
    std::string request;
    std::string status;
  };
  // Each of these is answered in full, and the listener is still running after every one.
  const Case cases[] = {
      {"favicon", get("/favicon.ico"), "HTTP/1.1 404 Not Found"},
      {"wrong state", get("/?state=x" + kState.substr(1) + "&code=c"), "HTTP/1.1 400 Bad Request"},
      {"state twice", get("/?state=" + kState + "&state=" + kState + "&code=c"),
       "HTTP/1.1 400 Bad Request"},
      {"error without state", get("/?error=access_denied"), "HTTP/1.1 400 Bad Request"},
      {"foreign issuer", get("/?state=" + kState + "&iss=evil&code=c"), "HTTP/1.1 400 Bad Request"},
      {"POST", "POST /?state=" + kState + "&code=c HTTP/1.1\r\n\r\n", "HTTP/1.1 400 Bad Request"},
      {"POST with a body", post_with_body, "HTTP/1.1 400 Bad Request"},
      {"lower-case method", "get /?state=" + kState + "&code=c HTTP/1.1\r\n\r\n",
       "HTTP/1.1 400 Bad Request"},
      {"HTTP/2.0", get("/?state=" + kState + "&code=c", "HTTP/2.0"), "HTTP/1.1 400 Bad Request"},
      {"scheme-relative target", get("//x/?state=" + kState + "&code=c"),
       "HTTP/1.1 400 Bad Request"},
      {"code of 4097 bytes", callback(std::string(4097, 'c')), "HTTP/1.1 400 Bad Request"},
      {"request line of 8193 bytes", std::string(8193, 'G'), "HTTP/1.1 400 Bad Request"},
      {"invalid UTF-8", get("/\xFF?state=" + kState + "&code=c"), "HTTP/1.1 400 Bad Request"},
      {"HTTP/1.0 favicon", get("/favicon.ico", "HTTP/1.0"), "HTTP/1.1 404 Not Found"},
  };
  for (const auto& c : cases) {
    std::string raw = round_trip(run.port, c.request);
    HttpAnswer answer = split_answer(raw);
    EXPECT_EQ(answer.status_line, c.status) << c.name;
    // Every page carries eight header lines, and the second must give the body's exact length.
    ASSERT_EQ(answer.header_lines.size(), 8u) << c.name;
    EXPECT_EQ(answer.header_lines[1], "Content-Length: " + std::to_string(answer.body.size()))
        << c.name;
    EXPECT_NE(answer.body.find("Masuk belum selesai"), std::string::npos) << c.name;
    EXPECT_TRUE(run.running()) << c.name;
  }

  // Only after all the refused cases does a valid callback end the run, and the code comes back
  // exactly as sent.
  EXPECT_EQ(status_of(round_trip(run.port, callback("4/0AbC"))), "HTTP/1.1 200 OK");
  auto code = run.outcome();
  ASSERT_TRUE(code) << code.error();
  EXPECT_EQ(*code, "4/0AbC");
  expect_port_closed(run.port);
}

TEST(CallbackListener, RequestsThatEndTheWait) {
  const std::string long_line_target = "/?state=" + kState + "&code=c&pad=";
  const std::string tail = " HTTP/1.1\r\n";
  // The line, with its CRLF, must total exactly 8192 bytes. The target prefix is 52 bytes, so 8192
  // − 4 (`GET `) − 52 − 11 (` HTTP/1.1\r\n`) leaves 8125 padding bytes.
  const std::string line_of_8192 =
      "GET " + long_line_target +
      std::string(8192 - 4 - long_line_target.size() - tail.size(), 'p') + tail;
  ASSERT_EQ(line_of_8192.size(), 8192u);
  struct Case {
    const char* name;
    std::string request;
    std::string status;
    bool success;
    std::string value;  // the code, or the failure sentence
  };
  const Case cases[] = {
      {"valid callback", callback("4/0AbC-_"), "HTTP/1.1 200 OK", true, "4/0AbC-_"},
      {"answered as HTTP/1.1", get("/?state=" + kState + "&code=x", "HTTP/1.0"), "HTTP/1.1 200 OK",
       true, "x"},
      {"code of 4096 bytes", callback(std::string(4096, 'k')), "HTTP/1.1 200 OK", true,
       std::string(4096, 'k')},
      {"request line of 8192 bytes", line_of_8192 + "\r\n", "HTTP/1.1 200 OK", true, "c"},
      {"bare issuer", get("/?iss=accounts.google.com&state=" + kState + "&code=c"),
       "HTTP/1.1 200 OK", true, "c"},
      {"user declined", get("/?state=" + kState + "&error=access_denied"),
       "HTTP/1.1 400 Bad Request", false,
       "Google tidak menyelesaikan izin masuk. Coba masuk lagi."},
  };
  for (const auto& c : cases) {
    // A fresh listener is needed for each case because every case ends the run.
    RunningListener run;
    HttpAnswer answer = split_answer(round_trip(run.port, c.request));
    EXPECT_EQ(answer.status_line, c.status) << c.name;
    EXPECT_NE(answer.body.find(c.success ? "Respons Google diterima" : "Masuk belum selesai"),
              std::string::npos)
        << c.name;
    auto outcome = run.outcome();
    ASSERT_EQ(outcome.ok(), c.success) << c.name << ": " << outcome.error();
    EXPECT_EQ(c.success ? *outcome : outcome.error(), c.value) << c.name;
    expect_port_closed(run.port);
  }
}

// read_to_end returns only when the listener answers, which happens after its 3000 ms connection
// time-out. The 2500–4000 ms window allows for scheduling slack.
TEST(CallbackListener, ASilentConnectionIsAnsweredWithin3Seconds) {
  RunningListener run;
  int silent = connect_loopback(run.port);
  ASSERT_GE(silent, 0);
  auto started = Clock::now();
  std::string raw = read_to_end(silent);
  auto waited = Clock::now() - started;
  ::close(silent);
  EXPECT_EQ(status_of(raw), "HTTP/1.1 400 Bad Request");
  EXPECT_GE(waited, 2500ms);
  EXPECT_LE(waited, 4000ms);

  EXPECT_EQ(status_of(round_trip(run.port, callback("after"))), "HTTP/1.1 200 OK");
  auto code = run.outcome();
  ASSERT_TRUE(code);
  EXPECT_EQ(*code, "after");
}

// A byte every 200 ms would keep a per-read time-out alive forever. The whole-head budget still
// ends the connection within about 3 s, and the run keeps waiting.
TEST(CallbackListener, ATricklingClientGetsNoMoreTimeThanASilentOne) {
  RunningListener run;
  int slow = connect_loopback(run.port);
  ASSERT_GE(slow, 0);
  auto started = Clock::now();
  std::jthread trickle([slow](std::stop_token stop) {
    send_bytes(slow, "GET / HTTP/1.1\r\nX-Slow: ");
    while (!stop.stop_requested()) {
      // MSG_NOSIGNAL turns a send on the closed connection into an error rather than SIGPIPE, and
      // that failed send ends the thread.
      if (::send(slow, "a", 1, MSG_NOSIGNAL) != 1) return;
      std::this_thread::sleep_for(200ms);
    }
  });
  std::string raw = read_to_end(slow);
  auto waited = Clock::now() - started;
  trickle.request_stop();
  trickle.join();
  ::close(slow);
  EXPECT_EQ(status_of(raw), "HTTP/1.1 400 Bad Request");
  EXPECT_LE(waited, 4000ms);
  EXPECT_TRUE(run.running());

  EXPECT_EQ(status_of(round_trip(run.port, callback("c"))), "HTTP/1.1 200 OK");
  EXPECT_TRUE(run.outcome());
}

TEST(CallbackListener, ANearDeadlineShortensTheConnectionTimeout) {
  // With a 1 s lifetime, the connection time-out is the remaining time rather than 3000 ms, so the
  // silent peer is answered within about 1 s. After that the run hits its deadline.
  RunningListener run(1s);
  int silent = connect_loopback(run.port);
  ASSERT_GE(silent, 0);
  auto started = Clock::now();
  std::string raw = read_to_end(silent);
  auto waited = Clock::now() - started;
  ::close(silent);
  EXPECT_EQ(status_of(raw), "HTTP/1.1 400 Bad Request");
  EXPECT_LE(waited, 2000ms);

  auto outcome = run.outcome();
  ASSERT_FALSE(outcome);
  EXPECT_EQ(outcome.error(), "Menunggu login Google terlalu lama. Coba lagi.");
  expect_port_closed(run.port);
}

TEST(CallbackListener, ADeadlineAlreadyPassedEndsAtOnce) {
  auto started = Clock::now();
  // A negative lifetime puts the deadline in the past, so the first loop check returns the
  // time-out without accepting anything.
  RunningListener run(-1s);
  auto outcome = run.outcome();
  EXPECT_LE(Clock::now() - started, 1s);
  ASSERT_FALSE(outcome);
  EXPECT_EQ(outcome.error(), "Menunggu login Google terlalu lama. Coba lagi.");
  expect_port_closed(run.port);
}

TEST(CallbackListener, PeersThatHangUpDoNotDisturbIt) {
  RunningListener run;
  for (int i = 0; i < 3; ++i) {
    int fd = connect_loopback(run.port);
    ASSERT_GE(fd, 0);
    // Three kinds of hang-up: a plain close, a close after half a request line, and a reset forced
    // by a zero linger. None of them may end the run.
    if (i == 1) send_bytes(fd, "GET /?state=" + kState);
    if (i == 2) {  // reset instead of an orderly close
      linger hard{1, 0};
      ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    }
    ::close(fd);
  }
  EXPECT_EQ(status_of(round_trip(run.port, callback("still"))), "HTTP/1.1 200 OK");
  auto code = run.outcome();
  ASSERT_TRUE(code) << code.error();
  EXPECT_EQ(*code, "still");
}

TEST(CallbackListener, ASocketThatCannotListenEndsWithTheReceiveFailure) {
  int pipe_ends[2];
  // The write end is closed, and the read end is a valid descriptor that is not a socket.
  ASSERT_EQ(::pipe(pipe_ends), 0);
  ::close(pipe_ends[1]);
  struct Case {
    const char* name;
    platform::UniqueFd fd;
  };
  Case cases[] = {
      {"no descriptor", platform::UniqueFd()},
      {"socket not listening", platform::UniqueFd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))},
      {"not a socket", platform::UniqueFd(pipe_ends[0])},
  };
  for (auto& c : cases) {
    auto outcome = listen_for_callback(std::move(c.fd), kState, Clock::now() + 5s);
    ASSERT_FALSE(outcome) << c.name;
    EXPECT_EQ(outcome.error(), "Respons Google belum dapat diterima.") << c.name;
  }
  // F_GETFD failing on the read end shows that the listener closed the descriptor it was handed.
  EXPECT_EQ(::fcntl(pipe_ends[0], F_GETFD), -1) << "the listener closes what it was given";
}

TEST(CallbackListener, LeavesNoDescriptorBehind) {
  // Compares the open-descriptor count across two runs. One ends with a code after a 404 and a
  // dropped connection; the other ends at its 300 ms deadline.
  std::size_t before = open_descriptor_count();
  {
    RunningListener run;
    round_trip(run.port, get("/favicon.ico"));
    close(connect_loopback(run.port));
    round_trip(run.port, callback("c"));
    ASSERT_TRUE(run.outcome());
  }
  {
    RunningListener run(300ms);
    EXPECT_FALSE(run.outcome());
  }
  EXPECT_EQ(open_descriptor_count(), before);
}

}  // namespace
}  // namespace lumra::oauth
