// How a request path on the interface origin names an asset key.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace lumra::shell {

// Steps one to four of the lookup: one trailing '/' dropped, percent-decoded (bad UTF-8 becomes
// U+FFFD), empty meaning index.html, '.' and empty segments dropped. '..' segments are kept on
// purpose: such a key names nothing in the table, so no request can climb out of it.
std::string asset_key_for(std::string_view request_path);

// The keys tried in order for one request; the last is always the start page.
std::array<std::string, 4> asset_key_candidates(std::string_view request_path);

// Percent-decoding followed by the lossy UTF-8 repair; exposed for its own tests.
std::string percent_decode_lossy(std::string_view text);

}  // namespace lumra::shell
