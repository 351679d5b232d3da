/*
 * Turns a request path into an asset key. Percent escapes are decoded into raw bytes, and the
 * bytes are then repaired into valid UTF-8, with each maximal invalid prefix replaced by one
 * U+FFFD. The result is split at '/', and empty and '.' segments are dropped. The candidate list
 * adds the page fallbacks and the start page to that key.
 */
#include "shell/assets/asset_path.hpp"

#include <cstdint>
#include <optional>

namespace lumra::shell {
namespace {

// Hex digits are accepted in either case.
std::optional<int> hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

// Length of the valid UTF-8 sequence starting at i, or 0 together with how many bytes form the
// maximal invalid prefix (each such prefix becomes one U+FFFD, as browsers and Rust do).
struct Utf8Step {
  std::size_t valid;
  std::size_t invalid;
};

// lo and hi narrow only the second byte. They exclude overlong forms (E0, F0), surrogates (ED) and
// values beyond U+10FFFF (F4). Any other lead byte, such as C0, C1, F5 and above or a stray
// continuation byte, is one invalid byte.
Utf8Step utf8_step(const std::string& s, std::size_t i) {
  auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
  const std::uint8_t b0 = byte(i);
  if (b0 < 0x80) return {1, 0};
  std::size_t need;
  std::uint8_t lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return {0, 1};
  }
  for (std::size_t k = 1; k <= need; ++k) {
    // A sequence cut off by the end counts all k bytes seen as one invalid prefix: F0 9F 98 at the
    // end gives {0, 3} and one replacement.
    if (i + k >= s.size()) return {0, k};
    const std::uint8_t b = byte(i + k);
    const std::uint8_t l = k == 1 ? lo : 0x80, h = k == 1 ? hi : 0xBF;
    // The byte that fails is not consumed: ED A0 80 stops at A0 with {0, 1}, so A0 and 80 are then
    // each judged alone, which gives three replacements.
    if (b < l || b > h) return {0, k};
  }
  return {need + 1, 0};
}

}  // namespace

std::string percent_decode_lossy(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // An escape needs two characters after '%'; "%4" and "%zz" are copied as they stand.
    if (text[i] == '%' && i + 2 < text.size()) {
      auto h = hex_value(text[i + 1]), l = hex_value(text[i + 2]);
      if (h && l) {
        bytes.push_back(static_cast<char>(*h * 16 + *l));
        i += 2;
        continue;
      }
    }
    bytes.push_back(text[i]);
  }
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const Utf8Step step = utf8_step(bytes, i);
    if (step.valid) {
      out.append(bytes, i, step.valid);
      i += step.valid;
    } else {
      out += "\xEF\xBF\xBD";
      i += step.invalid;
    }
  }
  return out;
}

std::string asset_key_for(std::string_view request_path) {
  std::string_view path = request_path;
  // Only one trailing slash is removed, which maps "/about/" to "/about"; any other empty segments
  // are dropped below.
  if (!path.empty() && path.back() == '/') path.remove_suffix(1);
  std::string decoded = percent_decode_lossy(path);
  std::string_view rest = decoded;
  if (rest.empty()) {
    rest = "index.html";
  } else if (rest.front() == '/') {
    rest.remove_prefix(1);
  }

  std::string key;
  while (true) {
    const std::size_t slash = rest.find('/');
    const std::string_view segment = rest.substr(0, slash);
    // '..' is kept as a segment of its own.
    if (!segment.empty() && segment != ".") {
      key += '/';
      key += segment;
    }
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  // Only '.' segments: the path names the folder itself.
  return key.empty() ? "/" : key;
}

std::array<std::string, 4> asset_key_candidates(std::string_view request_path) {
  const std::string key = asset_key_for(request_path);
  // The order is the exact key, the key plus .html, the key as a folder holding index.html, and
  // last the start page.
  return {key, key + ".html", key + "/index.html", "/index.html"};
}

}  // namespace lumra::shell
