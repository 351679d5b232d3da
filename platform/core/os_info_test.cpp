/*
 * Tests locale name parsing, the order in which os_locale consults variables, and the fields
 * os_info fills on Linux.
 */
#include "platform/core/os_info.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

namespace lumra::platform {
namespace {

TEST(LocaleTag, TakesLanguageAndTerritoryOnly) {
  const struct {
    const char* name;
    std::optional<std::string> tag;
  } cases[] = {
      {"id_ID.UTF-8", "id-ID"},
      {"en_US", "en-US"},
      {"de_DE@euro", "de-DE"},
      {"ja_JP.eucJP@x", "ja-JP"},
      {"fr", "fr"},
      {"C", std::nullopt},
      {"C.UTF-8", std::nullopt},
      {"POSIX", std::nullopt},
      {"", std::nullopt},
      {".UTF-8", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(locale_tag(c.name), c.tag) << c.name;
}

// Sets process environment variables; each step depends on the values the step before left.
TEST(OsLocale, TheFirstSetVariableWins) {
  ::setenv("LC_ALL", "", 1);
  ::setenv("LC_MESSAGES", "id_ID.UTF-8", 1);
  ::setenv("LANG", "en_GB.UTF-8", 1);
  // An empty LC_ALL counts as unset, so LC_MESSAGES wins over LANG.
  EXPECT_EQ(os_locale(), "id-ID");
  ::setenv("LC_ALL", "C", 1);
  // A set C locale stops the search with no tag rather than falling through to LANG.
  EXPECT_EQ(os_locale(), std::nullopt);
  ::unsetenv("LC_ALL");
  ::unsetenv("LC_MESSAGES");
  EXPECT_EQ(os_locale(), "en-GB");
  ::unsetenv("LANG");
  EXPECT_EQ(os_locale(), std::nullopt);
}

TEST(OsInfo, NamesThisSystem) {
  const OsInfo info = os_info();
  EXPECT_EQ(info.platform, "linux");
  EXPECT_EQ(info.family, "unix");
  EXPECT_EQ(info.exe_extension, "");
  EXPECT_FALSE(info.version.empty());
  EXPECT_FALSE(info.arch.empty());
}

}  // namespace
}  // namespace lumra::platform
