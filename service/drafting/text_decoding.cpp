/*
 * Turns uploaded bytes into UTF-8 text or rejects them. decode_text chooses by byte-order mark
 * first, then accepts valid UTF-8 as it stands, and otherwise reads the bytes as Windows-1252.
 * Every path runs characters through acceptable, so one control character other than tab, line
 * ends or form feed makes the whole input count as not text.
 */
#include "service/drafting/text_decoding.hpp"

#include <cstdint>

namespace lumra::service::drafting {

namespace {

// Encodes by range: U+00E9 becomes 0xC3 0xA9.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Text keeps tabs, line ends and form feeds; any other control character means binary data.
bool acceptable(char32_t c) {
  if (c == '\t' || c == '\n' || c == '\r' || c == '\f') return true;
  // DEL and the C1 range 0x80-0x9F are refused along with the C0 controls.
  return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0);
}

std::optional<std::string> from_utf16(std::string_view bytes, bool little_endian) {
  // An odd byte count cannot be made of whole 16-bit units.
  if (bytes.size() % 2 != 0) return std::nullopt;
  std::string out;
  out.reserve(bytes.size());
  auto unit = [&](std::size_t i) -> char16_t {
    auto a = static_cast<unsigned char>(bytes[i]);
    auto b = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<char16_t>(little_endian ? (b << 8 | a) : (a << 8 | b));
  };
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    char32_t c = unit(i);
    // A high surrogate needs a low one after it: 0xD83D then 0xDE00 give 0x10000 + (0x3D << 10) +
    // 0x200 = U+1F600; a low surrogate on its own is refused.
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 3 >= bytes.size()) return std::nullopt;
      char16_t low = unit(i + 2);
      if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
      c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return std::nullopt;
    }
    if (!acceptable(c)) return std::nullopt;
    append_utf8(out, c);
  }
  return out;
}

// 0x80-0x9F of Windows-1252; zero marks the five bytes it leaves undefined.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

std::optional<std::string> from_cp1252(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (char byte : bytes) {
    auto b = static_cast<unsigned char>(byte);
    char32_t c = b;
    // Bytes 0x80-0x9F go through the table; every other byte is the code point of the same value.
    if (b >= 0x80 && b < 0xA0) {
      c = kCp1252High[b - 0x80];
      if (c == 0) return std::nullopt;
    } else if (!acceptable(c)) {
      return std::nullopt;
    }
    append_utf8(out, c);
  }
  return out;
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    auto b = static_cast<unsigned char>(bytes[i]);
    std::size_t extra = 0;
    char32_t c = 0;
    if (b < 0x80) {
      c = b;
    } else if ((b & 0xE0) == 0xC0) {
      extra = 1, c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2, c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3, c = b & 0x07;
    } else {
      return false;
    }
    // A lead byte whose continuation bytes would run past the end is a truncated sequence.
    if (i + extra >= bytes.size() && extra > 0) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      c = (c << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not UTF-8.
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    // 0xC0 0x80 decodes to 0, below the 0x80 a two-byte form needs, so it is refused.
    if (c < kSmallest[extra] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return false;
    i += extra + 1;
  }
  return true;
}

std::optional<std::string> decode_text(std::string_view bytes) {
  // A UTF-8 mark is dropped and the rest still validated; UTF-16 is recognised only by its mark.
  if (bytes.starts_with("\xEF\xBB\xBF"))
    bytes.remove_prefix(3);
  else if (bytes.starts_with("\xFF\xFE"))
    return from_utf16(bytes.substr(2), true);
  else if (bytes.starts_with("\xFE\xFF"))
    return from_utf16(bytes.substr(2), false);

  if (is_valid_utf8(bytes)) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      auto b = static_cast<unsigned char>(bytes[i]);
      // Valid UTF-8 holding a control character is refused outright rather than retried as
      // Windows-1252.
      if (b < 0x80 && !acceptable(b)) return std::nullopt;
      // C1 controls (U+0080-U+009F) are two bytes starting 0xC2 0x80-0x9F.
      if (b == 0xC2 && i + 1 < bytes.size() && static_cast<unsigned char>(bytes[i + 1]) < 0xA0)
        return std::nullopt;
      ++i;
    }
    return std::string(bytes);
  }
  // Any bytes that are not valid UTF-8 fall back here, so "\xE9t\xE9" reads as "été".
  return from_cp1252(bytes);
}

}  // namespace lumra::service::drafting
