// The lumra-service executable itself: start-up output, a real request, SIGTERM, and the
// administrator command.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "service/testing/https_client.hpp"
#include "service/testing/test_service.hpp"

namespace lumra::service {
namespace {

using testing::json_body;

// A spawned service process, with the read end of its standard output as a stdio stream.
struct Child {
  pid_t pid = -1;
  FILE* out = nullptr;
};

// Runs the binary with `args`; its stdin receives `input`, its stdout is readable. With
// `open_files`, the child may hold no more descriptors than that (as `ulimit -n` would).
Child spawn(const std::vector<std::string>& args, const std::string& input = {},
            rlim_t open_files = 0) {
  // in_pipe feeds the child's stdin; out_pipe carries its stdout back.
  int in_pipe[2], out_pipe[2];
  EXPECT_EQ(::pipe(in_pipe), 0);
  EXPECT_EQ(::pipe(out_pipe), 0);
  pid_t pid = ::fork();
  if (pid == 0) {
    // The limit is set in the child before execv, so it binds the service but not the test.
    if (open_files) {
      rlimit limit{open_files, open_files};
      ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    ::dup2(in_pipe[0], STDIN_FILENO);
    ::dup2(out_pipe[1], STDOUT_FILENO);
    ::close(in_pipe[1]);
    ::close(out_pipe[0]);
    // argv[0] is the binary path; the c_str pointers stay valid because args outlives execv in the
    // child.
    std::vector<char*> argv{const_cast<char*>(LUMRA_SERVICE_BINARY)};
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(LUMRA_SERVICE_BINARY, argv.data());
    ::_exit(127);
  }
  ::close(in_pipe[0]);
  ::close(out_pipe[1]);
  // The input is written whole before the write end is closed; closing it afterwards gives the
  // child end of file.
  if (!input.empty()) {
    EXPECT_EQ(::write(in_pipe[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
  }
  ::close(in_pipe[1]);
  return Child{pid, ::fdopen(out_pipe[0], "r")};
}

std::string read_line(FILE* out) {
  char line[1024];
  // Empty on end of file; otherwise the line keeps its newline, and a line longer than 1023 chars
  // comes back in pieces.
  if (!std::fgets(line, sizeof line, out)) return {};
  return line;
}

int exit_status(Child& child) {
  int status = 0;
  ::waitpid(child.pid, &status, 0);
  std::fclose(child.out);
  // Returns -1 when the child ended by a signal, as after the SIGKILL that ends a RunningService.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ServiceBinary, StartsServesAndStopsOnSigterm) {
  testing::TempDir dir;
  auto data = dir.path() / "data";
  // Port 0 lets the system choose; the chosen port is read from the second output line, after the
  // line that names the CA file.
  Child child = spawn({"--listen", "127.0.0.1:0", "--data-dir", data.string(), "--bcrypt-cost", "4"});
  std::string ca_line = read_line(child.out);
  EXPECT_NE(ca_line.find((data / "tls" / "ca.pem").string()), std::string::npos) << ca_line;
  std::string listen_line = read_line(child.out);
  std::smatch match;
  ASSERT_TRUE(std::regex_search(listen_line, match, std::regex("https://127\\.0\\.0\\.1:([0-9]+)"))) << listen_line;

  testing::HttpsClient http("https://127.0.0.1:" + match[1].str(), (data / "tls" / "ca.pem").string());
  EXPECT_EQ(http.get("/healthz").status, 200);

  ::kill(child.pid, SIGTERM);
  // Exit status 0 means main returned normally after SIGTERM, not that the signal killed the
  // process.
  EXPECT_EQ(exit_status(child), 0);
}

TEST(ServiceBinary, AdminCreateReadsThePasswordFromStandardInput) {
  testing::TempDir dir;
  auto data = dir.path() / "data";
  // The email is given in mixed case; the login below uses its lowercase form.
  Child create = spawn({"admin", "create", "--email", "Admin@Lumra.id", "--name", "Admin Lumra", "--data-dir",
                        data.string(), "--bcrypt-cost", "4"},
                       "sandi-admin-1\n");
  EXPECT_EQ(exit_status(create), 0);

  // Serves the same data directory, so the administrator created above can sign in.
  Child server = spawn({"--listen", "127.0.0.1:0", "--data-dir", data.string()});
  read_line(server.out);
  std::smatch match;
  std::string listen_line = read_line(server.out);
  ASSERT_TRUE(std::regex_search(listen_line, match, std::regex(":([0-9]+)\\s*$"))) << listen_line;
  testing::HttpsClient http("https://127.0.0.1:" + match[1].str(), (data / "tls" / "ca.pem").string());
  auto login = http.post("/api/v1/auth/login", json_body({{"email", "admin@lumra.id"}, {"password", "sandi-admin-1"}}));
  ASSERT_EQ(login.status, 200) << login.body;
  EXPECT_EQ(login.data().as_object().at("user").as_object().at("role"), "admin");
  ::kill(server.pid, SIGTERM);
  EXPECT_EQ(exit_status(server), 0);

  // A second create with the password 123 is expected to fail.
  Child weak = spawn({"admin", "create", "--email", "b@lumra.id", "--name", "B", "--data-dir", data.string()},
                     "123\n");
  EXPECT_NE(exit_status(weak), 0);
}

// A host without a screen: the code is printed, and the match it names can be started once.
TEST(ServiceBinary, VersusCreateAndStartFromTheCommandLine) {
  testing::TempDir dir;
  const std::string data = (dir.path() / "data").string();
  Child create =
      spawn({"versus", "create", "--title", "Kuis Pagi", "--subject-id", "1", "--total-questions",
             "2", "--question-time-limit-sec", "30", "--data-dir", data});
  // The code is read before exit_status, which closes the stream.
  std::string code = read_line(create.out);
  EXPECT_EQ(exit_status(create), 0);
  ASSERT_TRUE(std::regex_match(code, std::regex("VS-[0-9]{6}\\n"))) << code;
  code.pop_back();

  // 31 questions must be refused.
  Child too_many =
      spawn({"versus", "create", "--title", "Kuis", "--subject-id", "1", "--total-questions", "31",
             "--question-time-limit-sec", "30", "--data-dir", data});
  EXPECT_NE(exit_status(too_many), 0);
  // A code that names no match must fail too.
  Child unknown = spawn({"versus", "start", "VS-000000", "--data-dir", data});
  EXPECT_NE(exit_status(unknown), 0);

  Child start = spawn({"versus", "start", code, "--data-dir", data});
  EXPECT_EQ(exit_status(start), 0);
  // Starting the same match a second time must fail.
  Child again = spawn({"versus", "start", code, "--data-dir", data});
  EXPECT_NE(exit_status(again), 0) << "the first start was kept";
}

// CPU seconds the process has used so far.
double cpu_seconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The process name in parentheses may itself hold spaces, so fields are read after the last ')'
  // and the space after it, starting with field 3.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  unsigned long long user = 0, system = 0;
  // Fields 14 and 15 are user and system time in clock ticks.
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) user = std::stoull(field);
    if (i == 15) system = std::stoull(field);
  }
  // Ticks become seconds through the ticks-per-second value from sysconf.
  return static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// Plain TCP connections that never start TLS, each holding one of the service's descriptors.
std::vector<int> open_idle_connections(int port, int count) {
  // Stops at the first socket or connect failure, so fewer than count may come back; callers check
  // the size.
  std::vector<int> sockets;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  for (int i = 0; i < count; ++i) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) break;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      ::close(fd);
      break;
    }
    sockets.push_back(fd);
  }
  return sockets;
}

struct RunningService {
  testing::TempDir dir;
  Child child;
  int port = 0;
  std::string ca;

  RunningService(std::vector<std::string> extra, rlim_t open_files) {
    auto data = dir.path() / "data";
    std::vector<std::string> args{"--listen",    "127.0.0.1:0", "--data-dir",
                                  data.string(), "--threads",   "2"};
    args.insert(args.end(), extra.begin(), extra.end());
    child = spawn(args, {}, open_files);
    // The first line names the CA file; the second carries the port, which stays 0 if it cannot be
    // parsed.
    read_line(child.out);
    std::smatch match;
    std::string listen_line = read_line(child.out);
    if (std::regex_search(listen_line, match, std::regex(":([0-9]+)\\s*$")))
      port = std::stoi(match[1].str());
    ca = (data / "tls" / "ca.pem").string();
  }
  // SIGKILL ends the child without waiting for its shutdown; exit_status then reaps it and closes
  // its stream.
  ~RunningService() {
    ::kill(child.pid, SIGKILL);
    exit_status(child);
  }
  testing::HttpsClient client() const {
    return testing::HttpsClient("https://127.0.0.1:" + std::to_string(port), ca);
  }
};

// With its descriptors used up the service neither spins nor stops: it waits for descriptors
// to come free and then serves again. `ulimit -n 128` for the service; three times as many
// connections waiting.
TEST(ServiceBinary, RunningOutOfDescriptorsNeitherSpinsNorStops) {
  // A high connection cap makes the 128-descriptor limit, not the cap, the thing that runs out.
  RunningService service({"--max-connections", "100000"}, 128);
  ASSERT_GT(service.port, 0);
  ASSERT_EQ(service.client().get("/healthz").status, 200);

  // 384 is three times the descriptor limit.
  auto idle = open_idle_connections(service.port, 384);
  ASSERT_EQ(idle.size(), 384u);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the service has taken what it can
  double before = cpu_seconds(service.child.pid);
  std::this_thread::sleep_for(std::chrono::seconds(2));
  // Under half a CPU second in two seconds means the service is not spinning while it waits.
  double used = cpu_seconds(service.child.pid) - before;
  EXPECT_LT(used, 0.5) << "CPU seconds in 2 s with no descriptor left";

  for (int fd : idle) ::close(fd);
  // The backlog drains; then the service answers as before.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  long status = 0;
  // Retries until a 200 arrives or 20 seconds pass; a request that throws, as when a connection
  // fails, waits 200 ms before the next try.
  while (status != 200 && std::chrono::steady_clock::now() < deadline) {
    try {
      status = service.client().get("/healthz").status;
    } catch (const std::exception&) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  }
  EXPECT_EQ(status, 200);
}

// At the connection cap, connections that have idled for a while (here: TLS never started)
// make room for new ones.
TEST(ServiceBinary, AtTheConnectionCapIdleConnectionsMakeRoom) {
  // A cap of 4 with room for 1024 descriptors, so only the cap limits; six idle connections exceed
  // it.
  RunningService service({"--max-connections", "4"}, 1024);
  ASSERT_GT(service.port, 0);
  auto idle = open_idle_connections(service.port, 6);
  ASSERT_EQ(idle.size(), 6u);
  double before = cpu_seconds(service.child.pid);
  auto reply = service.client().get("/healthz");
  EXPECT_EQ(reply.status, 200);
  // Making room must not cost a full second of CPU.
  EXPECT_LT(cpu_seconds(service.child.pid) - before, 1.0);
  // The connections that held the service's places were closed by it.
  int closed = 0;
  for (int fd : idle) {
    // A 100 ms receive timeout keeps recv on a still-open socket from blocking; a return of 0
    // means the service closed it.
    timeval wait{0, 100000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    char byte;
    closed += ::recv(fd, &byte, 1, 0) == 0;
    ::close(fd);
  }
  // At least the four connections that filled the cap were closed.
  EXPECT_GE(closed, 4);
}

TEST(ServiceBinary, HelpAndBadFlags) {
  Child help = spawn({"--help"});
  std::string text;
  // Reads to end of file; since lines keep their newline, an empty line comes back only at end of
  // file.
  for (std::string line; !(line = read_line(help.out)).empty();) text += line;
  EXPECT_EQ(exit_status(help), 0);
  EXPECT_NE(text.find("--listen"), std::string::npos);
  EXPECT_NE(text.find("admin create"), std::string::npos);

  // An unparseable --listen value must end the process with a non-zero status.
  Child bad = spawn({"--listen", "nonsense"});
  EXPECT_NE(exit_status(bad), 0);
}

}  // namespace
}  // namespace lumra::service
