// Plain text as learners save it: UTF-8 (with or without a byte-order mark), UTF-16 with its
// mark (what spreadsheet programs write for "Unicode text"), or Windows-1252 (older Windows
// editors). Everything else is not text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumra::service::drafting {

// The text as UTF-8, or nothing when the bytes are not text in one of those encodings
// (binary data, control characters, a broken UTF-16 surrogate pair).
std::optional<std::string> decode_text(std::string_view bytes);

bool is_valid_utf8(std::string_view bytes);

}  // namespace lumra::service::drafting
