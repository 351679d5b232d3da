/*
 * Table checks for theme_of. Dark comes from the preference, or from a name ending in "-dark" or
 * ":dark". A non-empty GTK_THEME value replaces the name from the settings.
 */
#include "platform/desktop/theme.hpp"

#include <gtest/gtest.h>

namespace lumra::platform {
namespace {

TEST(Theme, DarkWhenAskedForOrWhenTheThemeInForceIsADarkVariant) {
  // The "darkness" row shows that only the suffix counts, not the word appearing anywhere in the
  // name.
  const struct {
    bool prefer_dark;
    std::string_view name;
    std::string_view variable;
    std::string_view theme;
  } cases[] = {
      {false, "Adwaita", "", "light"},
      {true, "Adwaita", "", "dark"},
      {false, "Adwaita-dark", "", "dark"},
      {false, "Adwaita", "Adwaita:dark", "dark"},
      {false, "Adwaita-dark", "Adwaita", "light"},  // the variable overrides the name
      {false, "HighContrast", "", "light"},
      {false, "darkness", "", "light"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(theme_of(c.prefer_dark, c.name, c.variable), c.theme) << c.name << " " << c.variable;
  }
}

}  // namespace
}  // namespace lumra::platform
