// Google's published OAuth values for installed applications. They are public facts of
// Google's configuration, not secrets.
#pragma once

#include <string_view>

namespace lumra::oauth::google {

inline constexpr std::string_view kAuthorizationEndpoint =
    "https://accounts.google.com/o/oauth2/v2/auth";
// Every Google OAuth client identifier ends with this (27 characters).
inline constexpr std::string_view kClientIdSuffix = ".apps.googleusercontent.com";
// The two spellings of the issuer Google may put into the callback's `iss`.
inline constexpr std::string_view kIssuer = "https://accounts.google.com";
inline constexpr std::string_view kBareIssuer = "accounts.google.com";
inline constexpr std::string_view kScope = "openid email profile";

}  // namespace lumra::oauth::google
