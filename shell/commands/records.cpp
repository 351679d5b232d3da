/*
 * Writes an API response record as JSON text without building a JSON tree. `append_head` writes
 * the status and the escaped headers up to the body's key. `serialize` then adds the body as an
 * array of byte numbers, taken from a table built at compile time. `serialize_framed` instead
 * closes the record with an empty body array and appends a NUL byte and the raw body bytes. The
 * OAuth records are small and go through ordinary boost::json objects.
 */
#include "shell/commands/records.hpp"

#include <array>
#include <boost/json.hpp>
#include <cstdint>
#include <cstring>
#include <string>

namespace lumra::shell {

namespace json = boost::json;

namespace {
// Each byte's decimal text followed by a comma, padded to four characters, so the body (the
// bulk of every reply) is written with one fixed-size copy per byte.
struct ByteText {
  // Up to three digits and a comma, so the four slots are always enough; the text is not
  // NUL-terminated, and `length` says how much of it counts.
  char text[4];
  std::uint8_t length;  // digits and comma
};

// For 7 the entry is "7," with length 2, for 42 "42," with length 3, and for 255 "255," with
// length 4; slots past `length` stay zero from `texts{}`.
constexpr std::array<ByteText, 256> make_byte_texts() {
  std::array<ByteText, 256> texts{};
  for (int i = 0; i < 256; ++i) {
    ByteText& t = texts[std::size_t(i)];
    int n = 0;
    if (i >= 100) t.text[n++] = char('0' + i / 100);
    if (i >= 10) t.text[n++] = char('0' + i / 10 % 10);
    t.text[n++] = char('0' + i % 10);
    t.text[n++] = ',';
    t.length = std::uint8_t(n);
  }
  return texts;
}
constexpr auto kByteTexts = make_byte_texts();

void append_body(std::string& out, const std::vector<std::uint8_t>& body) {
  out += '[';
  if (!body.empty()) {
    const std::size_t start = out.size();
    // Grows the string to the worst case of four characters per byte, so every four-byte memcpy
    // stays in bounds even for a shorter entry; `at` then moves on only by the entry's real
    // length, and the next copy overwrites the padding. For body {9, 100} the copies leave
    // "9,100," in 6 of the 8 reserved characters.
    out.resize(start + body.size() * 4);
    char* at = out.data() + start;
    for (std::uint8_t byte : body) {
      std::memcpy(at, kByteTexts[byte].text, 4);
      at += kByteTexts[byte].length;
    }
    // `at` sits one past the final comma, so this trims the unused tail and that comma together;
    // for {9, 100} the text becomes "[9,100" before the closing bracket.
    out.resize(std::size_t(at - out.data()) - 1);  // the last comma
  }
  out += ']';
}

// The record up to its body's value.
void append_head(std::string& out, const network::ApiResponse& response) {
  // The status goes in as a plain integer; each header name and value is passed through
  // json::serialize, which adds the quotes and escapes quotes, newlines and other control
  // characters.
  out += "{\"status\":";
  out += std::to_string(response.status);
  out += ",\"headers\":{";
  bool first = true;
  for (const auto& [name, value] : response.headers) {
    if (!first) out += ',';
    first = false;
    out += json::serialize(json::string_view(name));
    out += ':';
    out += json::serialize(json::string_view(value));
  }
  out += "},\"body\":";
}
}  // namespace

std::string serialize(const network::ApiResponse& response) {
  std::string out;
  // Four characters per body byte matches the worst case `append_body` resizes to, so the body
  // never reallocates.
  out.reserve(64 + response.headers.size() * 48 + response.body.size() * 4);
  append_head(out, response);
  append_body(out, response.body);
  out += '}';
  return out;
}

std::string serialize_framed(const network::ApiResponse& response) {
  std::string out;
  // The framed form needs one character per body byte, since the body goes in raw rather than as
  // text numbers.
  out.reserve(72 + response.headers.size() * 48 + response.body.size());
  out += "{\"ok\":";
  append_head(out, response);
  // The empty array closes the record, and "}}" closes both the record and the outer {"ok": ...}
  // object. JSON text holds no raw NUL, so the NUL after it marks where the raw bytes begin, even
  // when those bytes contain NULs themselves.
  out += "[]}}";
  out += '\0';
  out.append(reinterpret_cast<const char*>(response.body.data()), response.body.size());
  return out;
}

// Keys are written in the order of this initializer list.
json::value to_json(const oauth::OAuthBeginResult& result) {
  return json::object{{"auth_url", result.auth_url}, {"attempt_id", result.attempt_id}};
}

json::value to_json(const oauth::OAuthWaitResult& result) {
  return json::object{{"client_id", result.client_id},
                      {"code", result.code},
                      {"code_verifier", result.code_verifier},
                      {"redirect_uri", result.redirect_uri}};
}

}  // namespace lumra::shell
