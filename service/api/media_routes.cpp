// GET /media/… and the API base's /media/…: the practice images, cached by browsers for a
// year (a changed image gets a new name or key) and revalidated by ETag or date.
#include <ctime>

#include "service/api/routes.hpp"

namespace lumra::service::api {

namespace {

namespace http = server::http;

constexpr const char* kCacheControl = "public, max-age=31536000, immutable";

std::string http_date(std::chrono::system_clock::time_point when) {
  std::time_t time = std::chrono::system_clock::to_time_t(when);
  std::tm utc{};
  gmtime_r(&time, &utc);
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char text[40];
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[utc.tm_wday],
                utc.tm_mday, kMonths[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min,
                utc.tm_sec);
  return text;
}

std::optional<std::time_t> parse_http_date(std::string_view text) {
  std::tm utc{};
  std::string copy(text);
  const char* end = strptime(copy.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &utc);
  if (!end || *end != '\0') return std::nullopt;
  return timegm(&utc);
}

// If-None-Match holds one or more tags, or "*"; GET compares weakly, so W/ is ignored.
bool matches_tag(std::string_view header, std::string_view etag) {
  while (!header.empty()) {
    auto comma = header.find(',');
    std::string_view tag = header.substr(0, comma);
    while (!tag.empty() && tag.front() == ' ') tag.remove_prefix(1);
    while (!tag.empty() && tag.back() == ' ') tag.remove_suffix(1);
    if (tag.starts_with("W/")) tag.remove_prefix(2);
    if (tag == "*" || tag == etag) return true;
    if (comma == std::string_view::npos) break;
    header.remove_prefix(comma + 1);
  }
  return false;
}

bool not_modified(const server::RequestContext& context, const media::MediaFile& file) {
  // When both are sent the tag decides (it is the more precise of the two).
  if (auto tags = context.header(http::field::if_none_match); !tags.empty())
    return matches_tag(tags, file.etag);
  if (auto since = context.header(http::field::if_modified_since); !since.empty()) {
    auto time = parse_http_date(since);
    return time && std::chrono::system_clock::to_time_t(file.modified) <= *time;
  }
  return false;
}

server::Reply serve(const media::MediaLibrary& library, const server::RequestContext& context,
                    std::string_view prefix) {
  auto file = library.find(std::string_view(context.path).substr(prefix.size()));
  if (!file) return server::refusals::not_found();
  bool fresh = not_modified(context, *file);
  auto reply =
      server::Reply::file(fresh ? std::string() : std::move(file->bytes), file->content_type);
  if (fresh) reply.status = 304;
  return reply.with_header("Cache-Control", kCacheControl)
      .with_header("ETag", file->etag)
      .with_header("Last-Modified", http_date(file->modified));
}

}  // namespace

void add_media_routes(server::Router& router, Services& services) {
  const std::string api_media = std::string(kApiPrefix) + "/media/";
  for (const std::string& prefix : {std::string("/media/"), api_media}) {
    // Routes have a fixed number of segments; the folder holds files at most one level down.
    for (const char* rest : {":file", ":folder/:file"}) {
      router.add(http::verb::get, prefix + rest, {},
                 [&services, prefix](server::RequestContext& context) {
                   return serve(services.media, context, prefix);
                 });
    }
  }
}

}  // namespace lumra::service::api
