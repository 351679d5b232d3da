/*
 * Exercises SingleInstance::acquire against a real lock file and socket, in a fresh runtime folder
 * for each test. SetUp points XDG_RUNTIME_DIR at a new temporary folder so that socket_path
 * resolves there, and TearDown removes the folder. The cases cover several launches: one handing
 * over and triggering on_activate through the main context, separate identifiers, cleanup on
 * destruction, a leftover socket, several processes racing, a first instance that holds the lock
 * before it listens, and a foreign file at the socket name.
 */
#include "platform/desktop/single_instance.hpp"

#include <fcntl.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace lumra::platform {
namespace {

class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/lumra-instance-XXXXXX";
    // mkdtemp fills in the X's in place and returns the folder it created.
    runtime_dir_ = mkdtemp(pattern);
    // This must happen before any acquire call, because socket_path reads the variable on every
    // call.
    setenv("XDG_RUNTIME_DIR", runtime_dir_.c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(runtime_dir_); }

  // Runs the default main context until the condition holds or a second has passed.
  static bool spin_until(const std::function<bool()>& done) {
    // The handed-over launch only sends its word. on_activate runs when the main context
    // dispatches the first instance's listener, so the test turns the loop itself, without
    // blocking and for at most one second.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (!done() && std::chrono::steady_clock::now() < deadline)
      g_main_context_iteration(nullptr, FALSE);
    return done();
  }

  std::filesystem::path runtime_dir_;
};

TEST_F(SingleInstanceTest, LaterLaunchActivatesTheFirstAndStepsAside) {
  int activations = 0;
  // The first instance lives until the end of the test, and its listener stays registered with the
  // default main context.
  auto first = SingleInstance::acquire("id.lumra.test", [&] { ++activations; });
  ASSERT_TRUE(first.ok()) << first.error();
  EXPECT_EQ((*first)->role(), SingleInstance::Role::first);

  for (int launch = 1; launch <= 2; ++launch) {
    // acquire drops the callback when it hands over, so this FAIL could only fire if this launch
    // had wrongly become the first and been activated.
    auto later = SingleInstance::acquire("id.lumra.test",
                                         [] { FAIL() << "a later launch never activates"; });
    ASSERT_TRUE(later.ok()) << later.error();
    EXPECT_EQ((*later)->role(), SingleInstance::Role::handed_over);
    // Each launch adds exactly one activation: after launch 1 the count is 1, after launch 2 it is
    // 2.
    EXPECT_TRUE(spin_until([&] { return activations == launch; })) << "launch " << launch;
  }
}

TEST_F(SingleInstanceTest, OtherIdentifiersDoNotCollide) {
  // Different identifiers give different socket and lock names, so both calls become first, even
  // within one process.
  auto a = SingleInstance::acquire("id.lumra.a", [] {});
  auto b = SingleInstance::acquire("id.lumra.b", [] {});
  ASSERT_TRUE(a.ok() && b.ok());
  EXPECT_EQ((*a)->role(), SingleInstance::Role::first);
  EXPECT_EQ((*b)->role(), SingleInstance::Role::first);
}

TEST_F(SingleInstanceTest, ClosingTheFirstFreesTheNameAndAStaleSocketIsReplaced) {
  {
    auto first = SingleInstance::acquire("id.lumra.test", [] {});
    ASSERT_TRUE(first.ok());
  }
  // Destroying the first instance closes its socket and unlinks it, which frees the name.
  EXPECT_FALSE(std::filesystem::exists(SingleInstance::socket_path("id.lumra.test")));

  // A crashed instance leaves its socket file behind with nobody listening.
  const auto path = SingleInstance::socket_path("id.lumra.test");
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, path.c_str());
  // Binding creates the socket file. Closing the descriptor next leaves the file with nobody
  // listening on it.
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(fd);
  ASSERT_TRUE(std::filesystem::exists(path));

  // Nobody holds the lock, so this launch takes it. It then finds a socket owned by the same user
  // at the name, removes it and listens in its place.
  auto next = SingleInstance::acquire("id.lumra.test", [] {});
  ASSERT_TRUE(next.ok()) << next.error();
  EXPECT_EQ((*next)->role(), SingleInstance::Role::first);
}

TEST_F(SingleInstanceTest, LaunchesStartedTogetherElectExactlyOneFirst) {
  // Each launch is its own process; the socket is all they share.
  constexpr int kLaunches = 6;
  std::vector<pid_t> children;
  int pipes[2];
  ASSERT_EQ(pipe(pipes), 0);
  for (int i = 0; i < kLaunches; ++i) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipes[0]);
      // Each child runs its own acquire and reports 'e' for an error, 'f' for first or 'h' for
      // handed over.
      auto guard = SingleInstance::acquire("id.lumra.race", [] {});
      const char role = !guard.ok()                                       ? 'e'
                        : (*guard)->role() == SingleInstance::Role::first ? 'f'
                                                                          : 'h';
      (void)!write(pipes[1], &role, 1);
      // The first child stays up for 1.5 seconds so that the others, which retry for up to five
      // seconds, find it listening.
      if (role == 'f') g_usleep(1500 * 1000);  // stay up while the others look for it
      _exit(0);
    }
    children.push_back(child);
  }
  // The parent closes its write end so that the reads below see end of file once every child has
  // exited.
  close(pipes[1]);
  std::string roles;
  char role;
  while (read(pipes[0], &role, 1) == 1) roles += role;
  close(pipes[0]);
  for (pid_t child : children) waitpid(child, nullptr, 0);
  // After sorting, the single 'f' comes before the five 'h's. Any 'e' or a second 'f' fails the
  // check.
  std::sort(roles.begin(), roles.end());
  EXPECT_EQ(roles, "fhhhhh");
}

TEST_F(SingleInstanceTest, ALaunchWaitsForAFirstThatHoldsTheLockButIsNotListeningYet) {
  const auto path = SingleInstance::socket_path("id.lumra.test");
  auto lock_path = path;
  lock_path.replace_extension(".lock");
  int pipes[2];
  ASSERT_EQ(pipe(pipes), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A first instance still busy starting: the lock is taken well before its socket listens.
    const int lock = open(lock_path.c_str(), O_RDWR | O_CREAT, 0600);
    if (lock < 0 || flock(lock, LOCK_EX) != 0) _exit(1);
    (void)!write(pipes[1], "L", 1);
    // During this 300 ms gap, acquire in the parent finds the lock held and nobody listening, so
    // it keeps retrying every 10 ms.
    g_usleep(300 * 1000);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 1) != 0)
      _exit(1);
    const int client = accept(fd, nullptr, nullptr);
    char word[16] = {};
    // hand_over sends nine bytes and closes. The recv therefore returns at the close, with fewer
    // bytes than the buffer holds.
    const ssize_t got = recv(client, word, sizeof word - 1, MSG_WAITALL);
    (void)!write(pipes[1], word, got > 0 ? std::size_t(got) : 0);
    _exit(0);
  }
  close(pipes[1]);
  char locked = 0;
  // Waiting for 'L' makes acquire start only while the child holds the lock.
  ASSERT_EQ(read(pipes[0], &locked, 1), 1);

  auto later = SingleInstance::acquire("id.lumra.test", [] {});
  ASSERT_TRUE(later.ok()) << later.error();
  EXPECT_EQ((*later)->role(), SingleInstance::Role::handed_over);
  std::string received;
  char c;
  while (read(pipes[0], &c, 1) == 1) received += c;
  close(pipes[0]);
  waitpid(child, nullptr, 0);
  EXPECT_EQ(received, "activate\n");
}

TEST_F(SingleInstanceTest, NeverRemovesAFileThatIsNotASocket) {
  const auto path = SingleInstance::socket_path("id.lumra.test");
  // A plain file of our own user sits at the socket name. acquire takes the free lock, then
  // refuses to unlink this file and fails.
  std::ofstream(path) << "not a socket";
  auto guard = SingleInstance::acquire("id.lumra.test", [] {});
  EXPECT_FALSE(guard.ok());
  EXPECT_TRUE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace lumra::platform
