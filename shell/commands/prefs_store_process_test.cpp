// The store across program runs: what one host process saves, the next one finds, through
// the same dispatch the window uses.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <boost/json.hpp>

#include "platform/core/files.hpp"
#include "platform/core/testing/temporary_folder.hpp"
#include "shell/commands/testing/host_process.hpp"

namespace lumra::shell {
namespace {

namespace json = boost::json;

// Builds one request line the way the host reads it: the call's id, command name and arguments
// serialized on a single line. `args` defaults to an empty object, so commands without arguments
// still carry "args":{}.
std::string line(int id, std::string_view cmd, json::object args = {}) {
  return json::serialize(json::object{{"id", id}, {"cmd", cmd}, {"args", std::move(args)}});
}

// Each `run` starts a fresh host process over the same temporary folder, so a later run can only
// see what an earlier one left in data/.
class PrefsStoreProcessTest : public ::testing::Test {
 protected:
  testing::HostRun run(const std::vector<std::string>& lines) {
    testing::HostSettings settings;
    settings.data_dir = folder_.path() / "data";
    settings.api_base = "https://127.0.0.1:1/api/v1";  // never contacted
    auto run = testing::run_host(settings, lines);
    // A nonzero exit fails the test, but the run is still returned, with the host's error output
    // attached to the failure message.
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    return run;
  }

  platform::testing::TemporaryFolder folder_;
};

TEST_F(PrefsStoreProcessTest, WhatOneRunSavesTheNextFinds) {
  const auto first = run({
      line(1, "store|set", {{"key", "lumra:sidebar-collapsed"}, {"value", true}}),
      line(2, "store|set",
           {{"key", "tema"}, {"value", json::object{{"nama", "gelap"}, {"kontras", 2}}}}),
      line(3, "store|set", {{"key", "sementara"}, {"value", 1}}),
      line(4, "store|delete", {{"key", "sementara"}}),
      line(5, "store|get", {{"key", "tema"}}),
  });
  // Each set answers null; id 4 answers true because "sementara" existed when it was deleted.
  for (int id = 1; id <= 3; ++id) EXPECT_EQ(first.reply(id).at("ok"), nullptr) << id;
  EXPECT_EQ(first.reply(4).at("ok"), true);
  // Calls run in the order they came, though the host does not wait between them.
  EXPECT_EQ(first.reply(5).at("ok"), json::parse(R"({"nama":"gelap","kontras":2})"));

  // A separate process, so these answers can only come from the file the first run wrote.
  const auto second = run({
      line(1, "store|keys"),
      line(2, "store|get", {{"key", "lumra:sidebar-collapsed"}}),
      line(3, "store|has", {{"key", "sementara"}}),
      line(4, "store|length"),
      line(5, "store|entries"),
  });
  // Keys come back in the order they were first set; "sementara" was set and then deleted, so it
  // is absent and the length is 2.
  EXPECT_EQ(second.reply(1).at("ok"), json::parse(R"(["lumra:sidebar-collapsed","tema"])"));
  EXPECT_EQ(second.reply(2).at("ok"), true);
  EXPECT_EQ(second.reply(3).at("ok"), false);
  EXPECT_EQ(second.reply(4).at("ok"), 2);
  EXPECT_EQ(
      second.reply(5).at("ok"),
      json::parse(R"([["lumra:sidebar-collapsed",true],["tema",{"nama":"gelap","kontras":2}]])"));

  // Only the permission bits are compared: the saved file must be readable and writable by its
  // owner alone.
  struct stat info {};
  ASSERT_EQ(::stat((folder_.path() / "data" / "lumra-ui-prefs.json").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// The os answers are the Linux ones. A store call whose `path` names another file is refused with
// the ACL text, and so is set_title. inner_size passes the check but finds no window in a headless
// host.
TEST_F(PrefsStoreProcessTest, TheHostOffersOsInformationAndRefusesWhatTheWindowWould) {
  const auto run = this->run({
      line(1, "os|platform"),
      line(2, "os|family"),
      line(3, "os|exe_extension"),
      line(4, "store|get", {{"key", "x"}, {"path", "../session.dpapi"}}),
      line(5, "window|set_title", {{"title", "x"}}),
      line(6, "window|inner_size"),
  });
  EXPECT_EQ(run.reply(1).at("ok"), "linux");
  EXPECT_EQ(run.reply(2).at("ok"), "unix");
  EXPECT_EQ(run.reply(3).at("ok"), "");
  EXPECT_EQ(run.reply(4).at("err"), "Command store|get not allowed by ACL");
  EXPECT_EQ(run.reply(5).at("err"), "Command window|set_title not allowed by ACL");
  EXPECT_EQ(run.reply(6).at("err"), "window not found");
}

}  // namespace
}  // namespace lumra::shell
