/*
 * Chooses the Content-Type of an embedded asset. A name ending in .svg always wins. Next comes a
 * known binary signature in the bytes, then the name's extension, and text/html when nothing
 * matches. Sniffing comes before the extension, so a binary file is typed by its contents even if
 * its name says otherwise.
 */
#include "shell/assets/content_type.hpp"

#include <array>
#include <optional>
#include <string>

namespace lumra::shell {
namespace {

// The magic bytes must appear at this offset. Signatures are tried in table order and the first
// match wins.
struct Signature {
  std::size_t offset;
  std::string_view magic;
  std::string_view type;
};

using namespace std::string_view_literals;

// Binary formats a web interface can plausibly ship; text formats have no signature to trust.
constexpr std::array signatures{
    Signature{0, "\x89PNG\r\n\x1a\n"sv, "image/png"sv},
    Signature{0, "\xFF\xD8\xFF"sv, "image/jpeg"sv},
    Signature{0, "GIF87a"sv, "image/gif"sv},
    Signature{0, "GIF89a"sv, "image/gif"sv},
    Signature{8, "WEBP"sv, "image/webp"sv},
    Signature{0, "\x00\x00\x01\x00"sv, "image/vnd.microsoft.icon"sv},
    Signature{0, "wOFF"sv, "application/font-woff"sv},
    Signature{0, "wOF2"sv, "application/font-woff"sv},
    Signature{0, "\x00\x01\x00\x00\x00"sv, "application/font-sfnt"sv},
    Signature{0, "OTTO"sv, "application/font-sfnt"sv},
    Signature{0, "%PDF"sv, "application/pdf"sv},
    Signature{0, "\x00" "asm"sv, "application/wasm"sv},
    Signature{0, "PK\x03\x04"sv, "application/zip"sv},
    Signature{0, "\x1F\x8B"sv, "application/gzip"sv},
};

std::optional<std::string_view> sniff(std::span<const std::uint8_t> bytes) {
  const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  for (const Signature& s : signatures) {
    // The length is checked first, so short content is never read past its end.
    if (data.size() >= s.offset + s.magic.size() && data.substr(s.offset, s.magic.size()) == s.magic) {
      // RIFF....WEBP: the container tag must be there too.
      if (s.type == "image/webp" && data.substr(0, 4) != "RIFF") continue;
      return s.type;
    }
  }
  return std::nullopt;
}

// Only ASCII letters are lowered; other bytes pass through unchanged.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string_view by_extension(std::string_view ext) {
  struct Entry {
    std::string_view ext, type;
  };
  static constexpr std::array table{
      Entry{"html", "text/html"},        Entry{"htm", "text/html"},
      Entry{"js", "text/javascript"},    Entry{"mjs", "text/javascript"},
      Entry{"css", "text/css"},          Entry{"svg", "image/svg+xml"},
      Entry{"ico", "image/vnd.microsoft.icon"},
      Entry{"json", "application/json"}, Entry{"txt", "text/plain"},
      Entry{"png", "image/png"},         Entry{"jpg", "image/jpeg"},
      Entry{"jpeg", "image/jpeg"},       Entry{"gif", "image/gif"},
      Entry{"webp", "image/webp"},       Entry{"woff", "application/font-woff"},
      Entry{"woff2", "application/font-woff"}, Entry{"ttf", "application/font-sfnt"},
      Entry{"otf", "application/font-sfnt"},   Entry{"wasm", "application/wasm"},
      Entry{"map", "application/json"},
  };
  // Extensions are compared without regard to case, so "PNG" matches "png".
  const std::string e = lower(ext);
  for (const Entry& entry : table)
    if (entry.ext == e) return entry.type;
  // An unknown or missing extension, as in "/katalog", is served as HTML.
  return "text/html";
}

}  // namespace

std::string_view content_type_for(std::string_view asset_key, std::span<const std::uint8_t> bytes) {
  // With no '/' in the key, rfind gives npos, and npos + 1 wraps to 0, so the whole key is the
  // name.
  const std::string_view name = asset_key.substr(asset_key.rfind('/') + 1);
  const std::size_t dot = name.rfind('.');
  // With no dot the extension is empty, and a name ending in '.' also gives an empty one.
  const std::string_view ext = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
  // SVG is text with no signature, so its name decides the type before any sniffing.
  if (lower(ext) == "svg") return "image/svg+xml";
  if (auto sniffed = sniff(bytes)) return *sniffed;
  return by_extension(ext);
}

}  // namespace lumra::shell
