// The lumra-service executable itself: start-up output, a real request, SIGTERM, and the
// administrator command.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <regex>

#include "service/testing/https_client.hpp"
#include "service/testing/test_service.hpp"

namespace lumra::service {
namespace {

using testing::json_body;

struct Child {
  pid_t pid = -1;
  FILE* out = nullptr;
};

// Runs the binary with `args`; its stdin receives `input`, its stdout is readable.
Child spawn(const std::vector<std::string>& args, const std::string& input = {}) {
  int in_pipe[2], out_pipe[2];
  EXPECT_EQ(::pipe(in_pipe), 0);
  EXPECT_EQ(::pipe(out_pipe), 0);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(in_pipe[0], STDIN_FILENO);
    ::dup2(out_pipe[1], STDOUT_FILENO);
    ::close(in_pipe[1]);
    ::close(out_pipe[0]);
    std::vector<char*> argv{const_cast<char*>(LUMRA_SERVICE_BINARY)};
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(LUMRA_SERVICE_BINARY, argv.data());
    ::_exit(127);
  }
  ::close(in_pipe[0]);
  ::close(out_pipe[1]);
  if (!input.empty()) {
    EXPECT_EQ(::write(in_pipe[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
  }
  ::close(in_pipe[1]);
  return Child{pid, ::fdopen(out_pipe[0], "r")};
}

std::string read_line(FILE* out) {
  char line[1024];
  if (!std::fgets(line, sizeof line, out)) return {};
  return line;
}

int exit_status(Child& child) {
  int status = 0;
  ::waitpid(child.pid, &status, 0);
  std::fclose(child.out);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ServiceBinary, StartsServesAndStopsOnSigterm) {
  testing::TempDir dir;
  auto data = dir.path() / "data";
  Child child = spawn({"--listen", "127.0.0.1:0", "--data-dir", data.string(), "--bcrypt-cost", "4"});
  std::string ca_line = read_line(child.out);
  EXPECT_NE(ca_line.find((data / "tls" / "ca.pem").string()), std::string::npos) << ca_line;
  std::string listen_line = read_line(child.out);
  std::smatch match;
  ASSERT_TRUE(std::regex_search(listen_line, match, std::regex("https://127\\.0\\.0\\.1:([0-9]+)"))) << listen_line;

  testing::HttpsClient http("https://127.0.0.1:" + match[1].str(), (data / "tls" / "ca.pem").string());
  EXPECT_EQ(http.get("/healthz").status, 200);

  ::kill(child.pid, SIGTERM);
  EXPECT_EQ(exit_status(child), 0);
}

TEST(ServiceBinary, AdminCreateReadsThePasswordFromStandardInput) {
  testing::TempDir dir;
  auto data = dir.path() / "data";
  Child create = spawn({"admin", "create", "--email", "Admin@Lumra.id", "--name", "Admin Lumra", "--data-dir",
                        data.string(), "--bcrypt-cost", "4"},
                       "sandi-admin-1\n");
  EXPECT_EQ(exit_status(create), 0);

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

  Child weak = spawn({"admin", "create", "--email", "b@lumra.id", "--name", "B", "--data-dir", data.string()},
                     "123\n");
  EXPECT_NE(exit_status(weak), 0);
}

TEST(ServiceBinary, HelpAndBadFlags) {
  Child help = spawn({"--help"});
  std::string text;
  for (std::string line; !(line = read_line(help.out)).empty();) text += line;
  EXPECT_EQ(exit_status(help), 0);
  EXPECT_NE(text.find("--listen"), std::string::npos);
  EXPECT_NE(text.find("admin create"), std::string::npos);

  Child bad = spawn({"--listen", "nonsense"});
  EXPECT_NE(exit_status(bad), 0);
}

}  // namespace
}  // namespace lumra::service
