/*
 * Form encoding writes each name and value byte by byte, keeps a small safe set and
 * percent-encodes the rest. Decoding splits the pairs, undoes '+' and percent escapes, and then
 * passes the bytes through a UTF-8 decoder that replaces invalid sequences. The one decoder,
 * decode_utf8, serves both utf8_replace_invalid, which re-encodes each code point it emits, and
 * is_valid_utf8, which keeps only its clean flag.
 */
#include "signin/urlencoded.hpp"

#include <cstdint>
#include <optional>

namespace lumra::oauth {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

bool is_form_safe(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' ||
         c == '-' || c == '.' || c == '_';
}

void append_encoded(std::string& out, std::string_view text) {
  for (unsigned char c : text) {
    if (c == ' ') {
      out += '+';
    } else if (is_form_safe(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // High nibble first, then low: '~' (0x7E) becomes %7E, and a UTF-8 byte 0xC3 becomes %C3.
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// `+` to space, then percent-decoding; a `%` not followed by two hex digits stays as it is.
std::string decode_component(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      bytes += ' ';
    } else if (c == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 &&
               hex_value(text[i + 2]) >= 0) {
      // i + 2 < size guarantees that both digits exist. A "%4%" at the end keeps its '%' literal,
      // and "%%41" gives "%A" because only the second '%' has two hex digits after it.
      bytes += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
      i += 2;
    } else {
      bytes += c;
    }
  }
  // Percent escapes can produce any byte, so UTF-8 is checked only after all of them are decoded.
  return utf8_replace_invalid(bytes);
}

void append_utf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // For example, U+00E9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

constexpr std::uint32_t kReplacement = 0xFFFD;

// Walks `bytes` with the Encoding standard's UTF-8 decoder, calling `emit` for each code point
// (U+FFFD for each maximal invalid subpart). Returns false if any replacement happened.
template <class Emit>
bool decode_utf8(std::string_view bytes, Emit&& emit) {
  bool clean = true;
  std::uint32_t code_point = 0;
  int needed = 0;
  int seen = 0;
  unsigned char lower = 0x80;
  unsigned char upper = 0xBF;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    auto b = static_cast<unsigned char>(bytes[i]);
    if (needed == 0) {
      if (b <= 0x7F) {
        emit(b);
      } else if (b >= 0xC2 && b <= 0xDF) {
        needed = 1;
        code_point = b & 0x1F;
      } else if (b >= 0xE0 && b <= 0xEF) {
        // The range for the first continuation byte narrows here. After E0 it must be A0..BF,
        // which rules out overlongs, and after ED it must be 80..9F, which rules out surrogates.
        // F0 and F4 below do the same for overlongs and for code points above U+10FFFF.
        if (b == 0xE0) lower = 0xA0;
        if (b == 0xED) upper = 0x9F;
        needed = 2;
        code_point = b & 0x0F;
      } else if (b >= 0xF0 && b <= 0xF4) {
        if (b == 0xF0) lower = 0x90;
        if (b == 0xF4) upper = 0x8F;
        needed = 3;
        code_point = b & 0x07;
      } else {
        // Stray continuation bytes, C0, C1 and F5..FF each become one replacement.
        emit(kReplacement);
        clean = false;
      }
      continue;
    }
    if (b < lower || b > upper) {
      // The sequence broke off: replace what was seen and look at this byte afresh.
      code_point = 0;
      needed = seen = 0;
      lower = 0x80;
      upper = 0xBF;
      emit(kReplacement);
      clean = false;
      // Stepping back makes the loop's ++i land on the same byte; i is at least 1 here because a
      // sequence was started. For ED A0 80: A0 is above 9F, so one replacement is emitted, and
      // then A0 and 80 each fail as lead bytes, giving three in all.
      --i;
      continue;
    }
    // The narrowed range applies only to the first continuation byte.
    lower = 0x80;
    upper = 0xBF;
    code_point = (code_point << 6) | (b & 0x3F);
    if (++seen == needed) {
      emit(code_point);
      code_point = 0;
      needed = seen = 0;
    }
  }
  // Input that ends inside a sequence adds one replacement for all the bytes seen, so a trailing
  // E2 82 gives a single U+FFFD.
  if (needed != 0) {
    emit(kReplacement);
    clean = false;
  }
  return clean;
}

}  // namespace

std::string form_urlencode(const FormPairs& pairs) {
  std::string out;
  for (const auto& [name, value] : pairs) {
    // After the first pair, out always holds at least '=', so every later pair gets its '&' even
    // when names and values are empty.
    if (!out.empty()) out += '&';
    append_encoded(out, name);
    out += '=';
    append_encoded(out, value);
  }
  return out;
}

FormPairs form_urldecode(std::string_view input) {
  FormPairs pairs;
  while (!input.empty()) {
    std::size_t amp = input.find('&');
    std::string_view piece = input.substr(0, amp);
    input = amp == std::string_view::npos ? std::string_view{} : input.substr(amp + 1);
    // Runs of '&' and a trailing '&' leave empty pieces, which are dropped: "&&a=1&&" gives one
    // pair.
    if (piece.empty()) continue;
    std::size_t eq = piece.find('=');
    std::string_view name = piece.substr(0, eq);
    // Splitting at the first '=' keeps any later ones in the value, so "k=a=b" gives "a=b". A
    // piece with no '=' gets an empty value.
    std::string_view value =
        eq == std::string_view::npos ? std::string_view{} : piece.substr(eq + 1);
    pairs.emplace_back(decode_component(name), decode_component(value));
  }
  return pairs;
}

std::string utf8_replace_invalid(std::string_view bytes) {
  std::string out;
  // The reservation is only a start; the output can outgrow it, since each replaced byte becomes
  // three.
  out.reserve(bytes.size());
  decode_utf8(bytes, [&](std::uint32_t cp) { append_utf8(out, cp); });
  return out;
}

bool is_valid_utf8(std::string_view bytes) {
  return decode_utf8(bytes, [](std::uint32_t) {});
}

}  // namespace lumra::oauth
