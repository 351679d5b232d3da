/*
 * Decides from an Accept-Encoding header whether gzip may be sent, and produces the gzip bytes
 * with zlib in one call. The header is split into items on commas and each item into parameters on
 * semicolons. Coding names are compared case-insensitively, and a q of zero counts as a refusal.
 * SharedBody::make compresses only bodies of at least kSmallestCompressed bytes. An empty gzipped
 * string is what the server takes to mean that no compressed form exists.
 */
#include "service/server/compression.hpp"

#include <zlib.h>

#include <stdexcept>

namespace lumra::service::server {

namespace {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Only `a` is lower-cased, so `b` must already be lower case. Every caller passes a lower-case
// literal.
bool same_letters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    if (x != b[i]) return false;
  }
  return true;
}

// A q of zero ("q=0", "q=0.0", "q=0.000") refuses the coding.
bool refused(std::string_view parameters) {
  while (!parameters.empty()) {
    auto semicolon = parameters.find(';');
    std::string_view parameter = trimmed(parameters.substr(0, semicolon));
    parameters = semicolon == std::string_view::npos ? "" : parameters.substr(semicolon + 1);
    // Parameters other than q are skipped. The first q parameter found decides the result.
    if (parameter.size() < 2 || !same_letters(parameter.substr(0, 2), "q=")) continue;
    std::string_view value = parameter.substr(2);
    // For example, "0.5" starts with '0', but its rest ".5" holds a '5', so the coding is allowed.
    // "0" and "0.000" leave nothing but dots and zeros, so they refuse it. "1" fails the first
    // test at once.
    if (value.empty() || value.front() != '0') return false;
    return value.substr(1).find_first_not_of(".0") == std::string_view::npos;
  }
  return false;
}

}  // namespace

bool accepts_gzip(std::string_view accept_encoding) {
  bool gzip_named = false, gzip_allowed = false, any_allowed = false;
  while (!accept_encoding.empty()) {
    auto comma = accept_encoding.find(',');
    std::string_view item = accept_encoding.substr(0, comma);
    accept_encoding = comma == std::string_view::npos ? "" : accept_encoding.substr(comma + 1);
    auto semicolon = item.find(';');
    std::string_view coding = trimmed(item.substr(0, semicolon));
    // An item without ';' has no parameters and so counts as allowed.
    bool allowed = !refused(semicolon == std::string_view::npos ? "" : item.substr(semicolon + 1));
    if (same_letters(coding, "gzip") || same_letters(coding, "x-gzip")) {
      gzip_named = true;
      // If gzip is listed more than once, any listing that allows it is enough.
      gzip_allowed = gzip_allowed || allowed;
    } else if (coding == "*") {
      // When "*" appears more than once, the last one wins.
      any_allowed = allowed;
    }
  }
  // A coding named on its own decides; "*" covers the ones not named.
  return gzip_named ? gzip_allowed : any_allowed;
}

std::string gzip(std::string_view bytes) {
  z_stream stream{};
  // 15 bits of window, +16 for the gzip wrapper; level 1: the body is made again on every change.
  if (deflateInit2(&stream, 1, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("gzip: deflateInit2 failed");
  }
  // deflateBound gives the worst-case output size. With that much room, one deflate call with
  // Z_FINISH can complete the stream, and the string is then cut down to total_out.
  std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  // The zlib state is freed before the result is checked, so a failed deflate leaks nothing.
  deflateEnd(&stream);
  if (result != Z_STREAM_END) throw std::runtime_error("gzip: deflate did not finish");
  return out;
}

std::shared_ptr<const SharedBody> SharedBody::make(std::string type, std::string plain) {
  auto body = std::make_shared<SharedBody>();
  body->type = std::move(type);
  body->plain = std::move(plain);
  // A body below the threshold keeps gzipped empty and is always sent plain.
  if (body->plain.size() >= kSmallestCompressed) body->gzipped = gzip(body->plain);
  return body;
}

}  // namespace lumra::service::server
