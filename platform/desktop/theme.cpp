#include "platform/desktop/theme.hpp"

namespace lumra::platform {

std::string_view theme_of(bool prefer_dark, std::string_view theme_name,
                          std::string_view gtk_theme_variable) {
  // The variable, when set, is the theme in force; the settings' name is then stale.
  const std::string_view name = gtk_theme_variable.empty() ? theme_name : gtk_theme_variable;
  const bool dark = prefer_dark || name.ends_with("-dark") || name.ends_with(":dark");
  return dark ? "dark" : "light";
}

}  // namespace lumra::platform
