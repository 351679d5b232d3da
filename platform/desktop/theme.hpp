// Whether the desktop wants dark windows, from what GTK tells: the application's dark
// preference, the theme's name ("Adwaita-dark") and GTK_THEME ("Adwaita:dark"), which overrides
// the theme without changing the name GTK reports.
#pragma once

#include <string_view>

namespace lumra::platform {

// "dark" or "light".
std::string_view theme_of(bool prefer_dark, std::string_view theme_name,
                          std::string_view gtk_theme_variable);

}  // namespace lumra::platform
