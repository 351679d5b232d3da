// application/x-www-form-urlencoded as the WHATWG URL standard defines it: the serializer the
// authorization URL is written with, and the parser the browser's callback query is read with.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumra::oauth {

using FormPairs = std::vector<std::pair<std::string, std::string>>;

// Pairs joined by `&`, name and value by `=`; space becomes `+`; every byte except ASCII
// letters, digits and `*-._` is percent-encoded with upper-case hex. Bytes are taken as they
// are, so callers pass UTF-8.
std::string form_urlencode(const FormPairs& pairs);

// Splits at `&` (empty pieces skipped) and at the first `=`, turns `+` into space, decodes
// valid percent sequences (invalid ones stay literal), then decodes UTF-8 with every invalid
// sequence replaced by U+FFFD. Order and repeats are kept.
FormPairs form_urldecode(std::string_view input);

// UTF-8 decoding as the Encoding standard does it (maximal subparts become U+FFFD), written
// back as UTF-8: the result is always valid UTF-8.
std::string utf8_replace_invalid(std::string_view bytes);

// True when `bytes` is well-formed UTF-8 (no surrogates, no overlongs, nothing above U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

}  // namespace lumra::oauth
