// The jar on disk: `session.dpapi`, the jar's JSON sealed by data protection, replaced in one
// step through `session.dpapi.tmp`.
#pragma once

#include <filesystem>

#include "gateway/cookie_jar.hpp"
#include "gateway/gateway_state.hpp"
#include "platform/core/bytes.hpp"
#include "platform/core/data_protection.hpp"
#include "platform/core/result.hpp"

namespace lumra::network {

inline constexpr const char* session_file_name = "session.dpapi";
inline constexpr const char* session_staging_name = "session.dpapi.tmp";
inline constexpr const char* legacy_cookie_file_name = ".cookies";

// Protects (or, with protect false, unprotects) bytes for this user on this machine.
Result<platform::Bytes> dpapi_transform(platform::DataProtection& protection,
                                        platform::ByteView bytes, bool protect);

// Saves `jar` to the state's session path; call with the jar lock held. No session path: done.
Status persist_session(const GatewayState& state, const CookieJar& jar);

// Never fails: a missing, unreadable, foreign or malformed file gives an empty jar and is left
// where it is for the next save to replace.
CookieJar load_session_jar(const std::filesystem::path& path, platform::DataProtection& protection,
                           Clock clock);

}  // namespace lumra::network
