/*
 * Decides what one callback request line means for the waiting attempt. judge_callback first
 * splits the line at Unicode white space and requires GET, HTTP/1.0 or 1.1 and an origin-form
 * target. It then resolves the target's path as a URL parser would, to see whether it is the root,
 * and decodes the query. Only a request carrying the expected state can end the attempt, with
 * either a code or a denial; every other request gets a reply while the attempt keeps waiting.
 */
#include "signin/callback_request.hpp"

#include <algorithm>
#include <cctype>

#include "platform/core/url_path.hpp"
#include "signin/google.hpp"
#include "signin/urlencoded.hpp"

namespace lumra::oauth {
namespace {

// Byte length of the Unicode White_Space character starting at `at`, or 0 if there is none.
std::size_t whitespace_at(std::string_view s, std::size_t at) {
  auto byte = [&](std::size_t k) -> unsigned {
    // Past the end it yields 0x100, which no byte can equal, so a multi-byte sequence cut off at
    // the end of the line never counts as white space.
    return at + k < s.size() ? static_cast<unsigned char>(s[at + k]) : 0x100;
  };
  unsigned b0 = byte(0);
  // Tab, LF, VT, FF, CR and space, each one byte long.
  if ((b0 >= 0x09 && b0 <= 0x0D) || b0 == 0x20) return 1;
  // U+0085 and U+00A0 in UTF-8.
  if (b0 == 0xC2 && (byte(1) == 0x85 || byte(1) == 0xA0)) return 2;
  if (b0 == 0xE1 && byte(1) == 0x9A && byte(2) == 0x80) return 3;  // U+1680
  if (b0 == 0xE2 && byte(1) == 0x80) {
    unsigned b2 = byte(2);  // U+2000 to U+200A, U+2028, U+2029, U+202F
    if ((b2 >= 0x80 && b2 <= 0x8A) || b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF) return 3;
  }
  if (b0 == 0xE2 && byte(1) == 0x81 && byte(2) == 0x9F) return 3;  // U+205F
  if (b0 == 0xE3 && byte(1) == 0x80 && byte(2) == 0x80) return 3;  // U+3000
  return 0;
}

Verdict keep_waiting(Reply reply) { return Verdict{reply, Verdict::Outcome::kKeepWaiting, {}}; }

}  // namespace

std::vector<std::string_view> split_request_line(std::string_view line) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < line.size()) {
    std::size_t space = whitespace_at(line, i);
    if (space == 0) {
      ++i;
      continue;
    }
    if (i > start) parts.push_back(line.substr(start, i - start));
    i += space;
    start = i;
  }
  // For `GET / HTTP/1.1\r\n` the breaks are two spaces, then CR and LF as two one-byte runs. That
  // gives `GET`, `/` and `HTTP/1.1`, and start ends equal to size, so nothing more is added.
  if (start < line.size()) parts.push_back(line.substr(start));
  return parts;
}

CallbackTarget resolve_target(std::string_view raw_target) {
  // A URL parser drops trailing C0 controls and spaces, and every tab and line break.
  std::string target(raw_target);
  while (!target.empty() && static_cast<unsigned char>(target.back()) <= 0x20) target.pop_back();
  std::erase_if(target, [](char c) { return c == '\t' || c == '\n' || c == '\r'; });

  CallbackTarget result;
  std::string_view t = target;
  if (t.empty()) return result;

  // For an http URL a backslash separates path segments just as a slash does.
  const std::size_t i = std::min(t.find_first_of("?#", 1), t.size());
  const std::vector<std::string_view> segments = platform::resolve_path_segments(t.substr(1, i - 1));
  // Exactly one empty segment after resolution is taken as the bare `/`.
  result.root_path = segments.size() == 1 && segments.front().empty();

  if (i < t.size() && t[i] == '?') {
    std::string_view rest = t.substr(i + 1);
    // A fragment after the query is cut off. A `#` before any `?` leaves query unset, which the
    // judge treats as an empty query.
    result.query = std::string(rest.substr(0, rest.find('#')));
  }
  return result;
}

std::optional<CallbackQuery> decode_callback_query(std::string_view query) {
  CallbackQuery decoded;
  for (auto& [name, value] : form_urldecode(query)) {
    std::optional<std::string>* field = name == "code"    ? &decoded.code
                                        : name == "state" ? &decoded.state
                                        : name == "error" ? &decoded.error
                                        : name == "iss"   ? &decoded.iss
                                                          : nullptr;
    if (field == nullptr) continue;
    // A repeat is refused even when both values are equal, so `state=a&state=a` cannot pass.
    if (field->has_value()) return std::nullopt;
    *field = std::move(value);
  }
  return decoded;
}

Verdict judge_callback(std::string_view request_line, std::string_view expected_state) {
  auto parts = split_request_line(request_line);
  if (parts.size() != 3) return keep_waiting(Reply::kBadRequest);
  std::string_view method = parts[0];
  std::string_view target = parts[1];
  std::string_view version = parts[2];
  if (method != "GET" || (version != "HTTP/1.1" && version != "HTTP/1.0")) {
    return keep_waiting(Reply::kBadRequest);
  }
  // `//x/...` would be read as a scheme-relative URL naming host x, not as a path.
  if (!target.starts_with('/') || target.starts_with("//")) return keep_waiting(Reply::kBadRequest);

  CallbackTarget resolved = resolve_target(target);
  // A well-formed request for another path, such as `/favicon.ico`, gets a 404.
  if (!resolved.root_path) return keep_waiting(Reply::kNotFound);

  auto query = decode_callback_query(resolved.query.value_or(""));
  if (!query) return keep_waiting(Reply::kBadRequest);
  // Only a request that proves it belongs to this attempt may end it, whatever else it says.
  if (!query->state || *query->state != expected_state) return keep_waiting(Reply::kBadRequest);
  // An absent `iss` is accepted. When present, it must be one of the two issuer forms.
  if (query->iss && *query->iss != google::kIssuer && *query->iss != google::kBareIssuer) {
    return keep_waiting(Reply::kBadRequest);
  }
  // An error with the matching state ends the attempt as denied, even if a code is also present.
  if (query->error) return Verdict{Reply::kBadRequest, Verdict::Outcome::kDenied, {}};
  // An empty code or one over 4096 bytes keeps waiting with a 400; exactly 4096 bytes is accepted.
  if (!query->code || query->code->empty() || query->code->size() > kMaxCodeBytes) {
    return keep_waiting(Reply::kBadRequest);
  }
  return Verdict{Reply::kOk, Verdict::Outcome::kCode, std::move(*query->code)};
}

}  // namespace lumra::oauth
