// Runs lumra-command-host as its own process, as a later start of the program would (tests
// only). The binary is named by LUMRA_COMMAND_HOST.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/json.hpp>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace lumra::shell::testing {

struct HostRun {
  int exit_status = -1;
  std::vector<boost::json::object> replies;  // in the order the host wrote them
  std::string errors;

  const boost::json::object& reply(std::int64_t id) const {
    for (const auto& r : replies) {
      if (r.at("id").as_int64() == id) return r;
    }
    throw std::runtime_error("no reply for id " + std::to_string(id));
  }
};

inline std::string read_all(int fd) {
  std::string out;
  char buffer[65536];
  ssize_t got;
  while ((got = ::read(fd, buffer, sizeof buffer)) > 0) out.append(buffer, std::size_t(got));
  return out;
}

struct HostSettings {
  std::filesystem::path data_dir;
  std::string api_base;
  std::string ca_file;
  // No Secret Service unless a test brings its own bus: the key then lives in the data folder,
  // so each folder is its own user.
  std::string session_bus = "unix:path=/nonexistent";
  std::map<std::string, std::string> extra_environment;
};

// Runs the host once with the given input lines; returns after it exits.
inline HostRun run_host(const HostSettings& settings, const std::vector<std::string>& lines) {
  int in_pipe[2], out_pipe[2], err_pipe[2];
  EXPECT_EQ(::pipe(in_pipe), 0);
  EXPECT_EQ(::pipe(out_pipe), 0);
  EXPECT_EQ(::pipe(err_pipe), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(in_pipe[0], 0);
    ::dup2(out_pipe[1], 1);
    ::dup2(err_pipe[1], 2);
    for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]})
      ::close(fd);
    ::setenv("LUMRA_TEST_DATA_DIR", settings.data_dir.c_str(), 1);
    ::setenv("LUMRA_TEST_API_BASE", settings.api_base.c_str(), 1);
    ::setenv("LUMRA_TEST_CA_FILE", settings.ca_file.c_str(), 1);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", settings.session_bus.c_str(), 1);
    for (const auto& [name, value] : settings.extra_environment)
      ::setenv(name.c_str(), value.c_str(), 1);
    const char* host = std::getenv("LUMRA_COMMAND_HOST");
    ::execl(host, host, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(in_pipe[0]);
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  std::string input;
  for (const auto& line : lines) input += line + "\n";
  EXPECT_EQ(::write(in_pipe[1], input.data(), input.size()), ssize_t(input.size()));
  ::close(in_pipe[1]);

  HostRun run;
  const std::string output = read_all(out_pipe[0]);
  run.errors = read_all(err_pipe[0]);
  ::close(out_pipe[0]);
  ::close(err_pipe[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::size_t start = 0;
  while (start < output.size()) {
    const auto end = output.find('\n', start);
    run.replies.push_back(boost::json::parse(output.substr(start, end - start)).as_object());
    start = end == std::string::npos ? output.size() : end + 1;
  }
  return run;
}

// One api_request line for the host.
inline std::string api_call(int id, const std::string& url, const std::string& method = "GET") {
  namespace json = boost::json;
  json::object request{
      {"url", url}, {"method", method}, {"headers", json::object{}}, {"body", json::array{}}};
  return json::serialize(json::object{
      {"id", id}, {"cmd", "api_request"}, {"args", json::object{{"request", request}}}});
}

}  // namespace lumra::shell::testing
