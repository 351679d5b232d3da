/*
 * Normalises an http or https URL string into a canonical href along WHATWG lines. parse_web_url
 * strips whitespace, checks the scheme, splits the authority into user information, host and port,
 * then rebuilds the text piece by piece. parse_host percent-decodes and lowercases names, rewrites
 * numeric hosts into dotted decimal through ipv4_host, and reformats bracketed IPv6 through
 * Boost.URL. append_encoded, with one of the plain_in_* predicates, does all percent-encoding. A
 * malformed part makes the result a default WebUrl, other schemes give Kind::other without an
 * href, and the fragment is always dropped.
 */
#include "gateway/web_url.hpp"

#include "platform/core/url_path.hpp"

#include <algorithm>
#include <boost/url/ipv6_address.hpp>
#include <cstdint>
#include <optional>
#include <vector>

namespace lumra::network {
namespace {

bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = lower(c);
  return out;
}

int hex_value(char c) {
  // Callers check is_hex first; letters map without regard to case, so 'B' gives 11.
  if (is_digit(c)) return c - '0';
  return lower(c) - 'a' + 10;
}

bool is_escape_at(std::string_view text, std::size_t at) {
  // Needs two characters after the '%', so a "%4" at the very end is not an escape.
  return at + 2 < text.size() && text[at] == '%' && is_hex(text[at + 1]) && is_hex(text[at + 2]);
}

// Writes `text` percent-encoding every byte `keep` refuses; a `%` that starts an escape stays.
template <class Keep>
void append_encoded(std::string& out, std::string_view text, Keep keep) {
  static constexpr char digits[] = "0123456789ABCDEF";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // A '%' bypasses keep: "%41" is copied as is, while "%zz" becomes "%25zz".
    if (text[i] == '%' ? is_escape_at(text, i) : keep(byte)) {
      out += text[i];
    } else {
      out += '%';
      // Upper-case hex digits, so a space becomes "%20" and byte 0xE9 becomes "%E9".
      out += digits[byte >> 4];
      out += digits[byte & 0xF];
    }
  }
}

// Bytes a WHATWG path or query may hold bare that RFC 3986 also allows there.
bool plain_in_path(unsigned char c) {
  // Controls, space, DEL and every non-ASCII byte are always encoded.
  if (c <= 0x20 || c >= 0x7F) return false;
  return std::string_view("\"#<>?`{}[]|^\\").find(static_cast<char>(c)) == std::string_view::npos;
}
// The query keeps '?' bare but encodes the apostrophe that a path keeps.
bool plain_in_query(unsigned char c) { return c == '?' || (plain_in_path(c) && c != '\''); }
bool plain_in_userinfo(unsigned char c) {
  return is_alpha(static_cast<char>(c)) || is_digit(static_cast<char>(c)) ||
         std::string_view("-._~").find(static_cast<char>(c)) != std::string_view::npos;
}

std::string percent_decode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Invalid escapes are copied unchanged rather than rejected.
    if (is_escape_at(text, i)) {
      out += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// One part of an IPv4 address: decimal, 0x hexadecimal or 0 octal.
std::optional<std::uint64_t> ipv4_number(std::string_view part) {
  if (part.empty()) return std::nullopt;
  int radix = 10;
  // For example, "0x7F" is 127, "010" is 8, "0" alone is decimal 0, and a bare "0x" leaves no
  // digits and gives 0.
  if (part.size() >= 2 && part[0] == '0' && lower(part[1]) == 'x') {
    radix = 16;
    part.remove_prefix(2);
  } else if (part.size() >= 2 && part[0] == '0') {
    radix = 8;
    part.remove_prefix(1);
  }
  std::uint64_t value = 0;
  for (char c : part) {
    const int digit = radix == 16 ? (is_hex(c) ? hex_value(c) : 99) : (is_digit(c) ? c - '0' : 99);
    if (digit >= radix) return std::nullopt;
    value = value * radix + digit;
    // Pinning at 2^32 keeps value * 16 inside 64 bits while still failing the range checks in
    // ipv4_host.
    if (value > 0xFFFFFFFFull) value = 0x100000000ull;  // too large either way; stop growing
  }
  return value;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // Empty parts are kept, so "a..b" gives "a", "", "b" and an empty text gives one empty part,
  // which makes back() in the callers safe.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == separator) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

// A host whose last label is a number is an IPv4 address, however it is written.
bool ends_in_a_number(std::string_view host) {
  auto labels = split(host, '.');
  // One trailing dot is ignored, so "1.2.3.4." still counts as numeric.
  if (labels.size() > 1 && labels.back().empty()) labels.pop_back();
  const std::string_view last = labels.back();
  if (!last.empty() && std::all_of(last.begin(), last.end(), is_digit)) return true;
  return last.size() >= 2 && last[0] == '0' && lower(last[1]) == 'x' &&
         std::all_of(last.begin() + 2, last.end(), is_hex);
}

std::optional<std::string> ipv4_host(std::string_view host) {
  auto parts = split(host, '.');
  if (parts.size() > 1 && parts.back().empty()) parts.pop_back();
  if (parts.size() > 4) return std::nullopt;
  std::vector<std::uint64_t> numbers;
  for (auto part : parts) {
    auto number = ipv4_number(part);
    if (!number) return std::nullopt;
    numbers.push_back(*number);
  }
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
    if (numbers[i] > 255) return std::nullopt;
  }
  // With n parts the last one fills the remaining 5 - n bytes: a single part may go up to 2^32 -
  // 1, while with four parts the last goes only to 255.
  if (numbers.back() >= (1ull << (8 * (5 - numbers.size())))) return std::nullopt;
  std::uint64_t address = numbers.back();
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i) address += numbers[i] << (8 * (3 - i));
  return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 255) + "." +
         std::to_string((address >> 8) & 255) + "." + std::to_string(address & 255);
}

std::optional<std::string> parse_host(std::string_view input) {
  if (input.empty()) return std::nullopt;
  if (input.front() == '[') {
    if (input.size() < 2 || input.back() != ']') return std::nullopt;
    // The address is written back through Boost's to_string rather than as typed.
    auto address = boost::urls::parse_ipv6_address(input.substr(1, input.size() - 2));
    if (!address) return std::nullopt;
    return "[" + address->to_string() + "]";
  }
  const std::string host = lower(percent_decode(input));
  // Internationalised names reach us already in their ASCII form from the page's own parser.
  for (unsigned char c : host) {
    if (c <= 0x20 || c >= 0x7F) return std::nullopt;
    if (std::string_view("#%/:<>?@[\\]^|").find(static_cast<char>(c)) != std::string_view::npos)
      return std::nullopt;
  }
  if (host.empty()) return std::nullopt;
  // A host ending in a number must be a valid IPv4 address or the whole URL fails, so "foo.1" is
  // rejected rather than kept as a name.
  if (ends_in_a_number(host)) return ipv4_host(host);
  return host;
}

std::string parse_path(std::string_view input) {
  // The dropped first character may be '/' or '\\'.
  if (!input.empty()) input.remove_prefix(1);  // the separator after the host
  const std::vector<std::string_view> segments = platform::resolve_path_segments(input);
  std::string path;
  for (auto segment : segments) {
    path += '/';
    append_encoded(path, segment, plain_in_path);
  }
  return path.empty() ? "/" : path;
}

}  // namespace

WebUrl parse_web_url(std::string_view raw) {
  // Leading and trailing controls and spaces go, and so does every tab and line break.
  std::size_t first = 0, last = raw.size();
  while (first < last && static_cast<unsigned char>(raw[first]) <= 0x20) ++first;
  while (last > first && static_cast<unsigned char>(raw[last - 1]) <= 0x20) --last;
  std::string input;
  for (char c : raw.substr(first, last - first)) {
    if (c != '\t' && c != '\n' && c != '\r') input += c;
  }

  const std::size_t colon = input.find(':');
  // A scheme needs a letter first and a colon after it, so "1http:" and ":x" both fail.
  if (colon == std::string::npos || colon == 0 || !is_alpha(input[0])) return {};
  for (std::size_t i = 1; i < colon; ++i) {
    const char c = input[i];
    if (!is_alpha(c) && !is_digit(c) && c != '+' && c != '-' && c != '.') return {};
  }
  const std::string scheme = lower(std::string_view(input).substr(0, colon));
  // Other schemes are recognised but not normalised.
  if (scheme != "http" && scheme != "https") return {WebUrl::Kind::other, {}};

  std::string_view rest = std::string_view(input).substr(colon + 1);
  while (!rest.empty() && (rest.front() == '/' || rest.front() == '\\')) rest.remove_prefix(1);
  const std::size_t authority_end = rest.find_first_of("/\\?#");
  std::string_view authority = rest.substr(0, authority_end);
  rest = authority_end == std::string_view::npos ? std::string_view() : rest.substr(authority_end);

  // Everything before the last @ is user information, any earlier @ included.
  std::string userinfo;
  // For example, "a@b@host" takes "a@b" as user information, and the inner '@' is encoded as %40.
  if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
    const std::string_view credentials = authority.substr(0, at);
    authority.remove_prefix(at + 1);
    const std::size_t split_at = credentials.find(':');
    std::string user, password;
    append_encoded(user, credentials.substr(0, split_at), plain_in_userinfo);
    if (split_at != std::string_view::npos) {
      append_encoded(password, credentials.substr(split_at + 1), plain_in_userinfo);
    }
    // Empty credentials, as in "@host" or ":@host", leave no "@" in the href.
    if (!user.empty() || !password.empty()) {
      userinfo = user + (password.empty() ? "" : ":" + password) + "@";
    }
  }

  std::string_view host_text = authority;
  std::string_view port_text;
  bool has_port = false;
  const std::size_t bracket = authority.rfind(']');
  // Searching after the last ']' keeps the colons inside an IPv6 literal out of the port split.
  const std::size_t port_colon =
      authority.find(':', bracket == std::string_view::npos ? 0 : bracket);
  if (port_colon != std::string_view::npos) {
    host_text = authority.substr(0, port_colon);
    port_text = authority.substr(port_colon + 1);
    has_port = true;
  }
  auto host = parse_host(host_text);
  if (!host) return {};

  std::string port;
  // An empty port, as in "host:", is dropped; leading zeros are accepted, so ":080" on http is
  // dropped as the default port.
  if (has_port && !port_text.empty()) {
    if (!std::all_of(port_text.begin(), port_text.end(), is_digit)) return {};
    std::uint64_t value = 0;
    for (char c : port_text) {
      value = value * 10 + (c - '0');
      // Checked on every digit, so a long run of digits cannot overflow value.
      if (value > 65535) return {};
    }
    const std::uint64_t default_port = scheme == "https" ? 443 : 80;
    if (value != default_port) port = ":" + std::to_string(value);
  }

  const std::size_t path_end = rest.find_first_of("?#");
  std::string href =
      scheme + "://" + userinfo + *host + port + parse_path(rest.substr(0, path_end));
  // A bare "?" still writes "?" with an empty query; everything from '#' on is left out.
  if (path_end != std::string_view::npos && rest[path_end] == '?') {
    std::string_view query = rest.substr(path_end + 1);
    query = query.substr(0, query.find('#'));
    href += '?';
    append_encoded(href, query, plain_in_query);
  }
  return {WebUrl::Kind::http, std::move(href)};
}

}  // namespace lumra::network
