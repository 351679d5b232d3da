#include "platform/core/app_data_folder.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace lumra::platform {
namespace {

// Sets or clears one variable for the scope of a test case.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(AppDataFolder, FollowsXdgDataHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  } cases[] = {
      {"/data/xdg", "/home/u", "/data/xdg/id.lumra.desktop"},
      {nullptr, "/home/u", "/home/u/.local/share/id.lumra.desktop"},
      {"", "/home/u", "/home/u/.local/share/id.lumra.desktop"},
      {"relative/xdg", "/home/u", "/home/u/.local/share/id.lumra.desktop"},
  };
  for (const auto& c : cases) {
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    auto folder = app_data_folder("id.lumra.desktop");
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->string(), c.expected) << (c.xdg ? c.xdg : "(unset)");
  }
}

TEST(AppDataFolder, RefusesIdentifiersThatLeaveTheBase) {
  for (const char* bad : {"", "..", "a/b", "/abs"}) EXPECT_FALSE(app_data_folder(bad)) << bad;
}

}  // namespace
}  // namespace lumra::platform
