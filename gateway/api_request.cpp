// The api_request command: confine the URL, bound the sizes, check the method, lend the jar's
// cookies, send, take over a new refresh cookie, and hand the answer back.
#include <algorithm>
#include <array>
#include <boost/url/parse.hpp>
#include <string_view>
#include <system_error>

#include "gateway/ascii.hpp"
#include "gateway/gateway.hpp"
#include "gateway/gateway_state.hpp"
#include "gateway/limits.hpp"
#include "gateway/session_store.hpp"
#include "gateway/web_url.hpp"

namespace lumra::network {
namespace {

constexpr std::string_view invalid_url = "Alamat API tidak sah.";
constexpr std::string_view outside_base = "Alamat API berada di luar konfigurasi Lumra.";
constexpr std::string_view request_too_large = "Ukuran permintaan terlalu besar.";
constexpr std::string_view invalid_method = "Metode API tidak sah.";
constexpr std::string_view method_not_allowed = "Metode API tidak diizinkan.";
constexpr std::string_view session_unavailable = "Sesi tidak tersedia.";
constexpr std::string_view cannot_connect =
    "Tidak dapat terhubung ke Lumra. Periksa koneksi lalu coba lagi.";
constexpr std::string_view session_changed = "Sesi sudah berubah. Silakan masuk kembali.";
constexpr std::string_view response_too_large = "Respons server terlalu besar.";
constexpr std::string_view response_unreadable = "Respons server belum dapat dibaca.";

constexpr std::array<std::string_view, 5> allowed_methods = {"GET", "POST", "PUT", "PATCH",
                                                             "DELETE"};
constexpr std::array<std::string_view, 3> forwarded_headers = {"accept", "content-type",
                                                               "authorization"};
constexpr std::array<std::string_view, 4> session_path_endings = {
    "/auth/login", "/auth/google", "/auth/google/desktop", "/auth/logout"};
constexpr std::string_view refresh_cookie = "lumra_refresh";
constexpr std::string_view refresh_removal = "lumra_refresh=; Max-Age=0; Path=/api/v1/auth";

Failure failure(std::string_view text) { return fail(std::string(text)); }

std::uint16_t effective_port(boost::urls::url_view url) {
  if (url.has_port() && !url.port().empty()) return url.port_number();
  return url.scheme_id() == boost::urls::scheme::https  ? 443
         : url.scheme_id() == boost::urls::scheme::http ? 80
                                                        : 0;
}

bool same_origin(boost::urls::url_view a, boost::urls::url_view b) {
  return lower_ascii(a.scheme()) == lower_ascii(b.scheme()) &&
         lower_ascii(a.encoded_host()) == lower_ascii(b.encoded_host()) &&
         effective_port(a) == effective_port(b);
}

bool under_api_base(boost::urls::url_view url, boost::urls::url_view base) {
  std::string prefix(base.encoded_path());
  while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
  prefix += '/';
  return same_origin(url, base) && std::string_view(url.encoded_path()).starts_with(prefix) &&
         url.encoded_user().empty() && !url.has_password() &&
         url.scheme_id() == boost::urls::scheme::https;
}

bool is_token_char(unsigned char c) {
  if (c >= '0' && c <= '9') return true;
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

bool is_token(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return is_token_char(static_cast<unsigned char>(c));
  });
}

// The page's headers, walked in byte order of the name; only three names go out.
HeaderList forwarded(const ApiRequest& request, bool& sendable) {
  std::vector<const std::pair<std::string, std::string>*> sorted;
  for (const auto& header : request.headers) sorted.push_back(&header);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto* a, const auto* b) { return byte_less(a->first, b->first); });
  HeaderList out;
  for (const auto* header : sorted) {
    const std::string name = lower_ascii(header->first);
    if (std::find(forwarded_headers.begin(), forwarded_headers.end(), name) ==
        forwarded_headers.end()) {
      continue;
    }
    if (has_control_byte(header->second)) sendable = false;
    out.emplace_back(header->first, header->second);
  }
  return out;
}

// Response headers for the page: no set-cookie, visible text only, one value per name (the
// last one received), names in byte order. A compressed answer reaches the page inflated, so
// its coding and its compressed length are not passed on.
HeaderList page_headers(const HeaderList& received) {
  const bool inflated = std::any_of(received.begin(), received.end(), [](const auto& header) {
    return header.first == "content-encoding";
  });
  HeaderList kept;
  for (const auto& [name, value] : received) {
    if (name == "set-cookie" || name == "content-encoding") continue;
    if (inflated && name == "content-length") continue;
    if (is_visible_text(value)) kept.emplace_back(name, value);
  }
  std::stable_sort(kept.begin(), kept.end(),
                   [](const auto& a, const auto& b) { return byte_less(a.first, b.first); });
  HeaderList merged;
  for (auto& header : kept) {
    if (!merged.empty() && merged.back().first == header.first) {
      merged.back().second = std::move(header.second);
    } else {
      merged.push_back(std::move(header));
    }
  }
  return merged;
}

// std::mutex reports a lock it cannot take by throwing; that is the "unusable" case.
std::optional<std::unique_lock<std::mutex>> lock_jar(GatewayState& state) {
  state.wait_for_saved_jar();
  try {
    return std::unique_lock<std::mutex>(state.cookies_mutex);
  } catch (const std::system_error&) {
    return std::nullopt;
  }
}

// Keeps the answer's refresh cookie, unless a sign-in or sign-out started after this request.
// False ends the call with `failure`.
bool take_over_cookies(GatewayState& state, boost::urls::url_view url, std::uint64_t generation,
                       const ResponseHead& head, std::optional<std::string>& failure) {
  // A sign-in or sign-out that started after this request owns the session now.
  if (state.session_generation.load() != generation) return true;
  auto lock = lock_jar(state);
  if (!lock) {
    failure = session_unavailable;
    return false;
  }
  // Checked again under the lock: one may have started between the two reads.
  if (state.session_generation.load() != generation) {
    failure = session_changed;
    return false;
  }
  bool changed = false;
  for (const auto& [name, value] : head.headers) {
    if (name != "set-cookie" || !is_visible_text(value)) continue;
    const std::size_t equals = value.find('=');
    if (equals == std::string::npos) continue;
    if (trim_blanks(std::string_view(value).substr(0, equals)) != refresh_cookie) continue;
    state.cookies.store(value, url);
    changed = true;
  }
  if (changed) {
    if (auto saved = persist_session(state, state.cookies); !saved) {
      failure = saved.error();
      return false;
    }
  }
  return true;
}

}  // namespace

Result<ApiResponse> api_request(GatewayState& state, ApiRequest request) {
  // Read as the page's own Request read it; what is checked below is exactly what is sent.
  const WebUrl web = parse_web_url(request.url);
  if (web.kind == WebUrl::Kind::invalid) return failure(invalid_url);
  if (web.kind == WebUrl::Kind::other) return failure(outside_base);
  auto parsed = boost::urls::parse_uri(web.href);
  if (!parsed) return failure(invalid_url);
  boost::urls::url url(*parsed);
  url.normalize_path();
  if (!under_api_base(url, state.api_base)) return failure(outside_base);
  if (request.body.size() > max_request_body) return failure(request_too_large);
  if (!is_token(request.method)) return failure(invalid_method);
  if (std::find(allowed_methods.begin(), allowed_methods.end(), request.method) ==
      allowed_methods.end()) {
    return failure(method_not_allowed);
  }

  HttpExchange exchange;
  exchange.method = request.method;
  exchange.url = std::string(url.buffer());
  bool sendable = true;
  exchange.headers = forwarded(request, sendable);
  exchange.body = std::move(request.body);  // a body of megabytes is never held twice
  exchange.body_limit = max_response_body;

  const std::string_view path = url.encoded_path();
  std::uint64_t generation = 0;
  // Cookie work that ends abnormally (an exception) leaves the session unusable for this call.
  try {
    auto lock = lock_jar(state);
    if (!lock) return failure(session_unavailable);
    const CookiePairs cookies = state.cookies.cookies_for(url);
    if (!cookies.empty()) {
      std::string header;
      for (const auto& [name, value] : cookies) {
        if (!header.empty()) header += "; ";
        header += name + "=" + value;
      }
      exchange.headers.emplace_back("Cookie", std::move(header));
    }
    if (std::any_of(session_path_endings.begin(), session_path_endings.end(),
                    [&](std::string_view ending) { return path.ends_with(ending); })) {
      state.session_generation.fetch_add(1);
    }
    generation = state.session_generation.load();
    if (path.ends_with("/auth/logout")) {
      // The Cookie header above still carries the old refresh cookie: the service needs it to
      // end the session on its side.
      state.cookies.store(refresh_removal, url);
      if (auto saved = persist_session(state, state.cookies); !saved) return fail(saved.error());
    }
  } catch (const std::exception&) {
    return failure(session_unavailable);
  }
  if (!sendable) return failure(cannot_connect);

  std::optional<std::string> takeover_failure;
  exchange.on_head = [&](const ResponseHead& head) {
    try {
      return take_over_cookies(state, url, generation, head, takeover_failure);
    } catch (const std::exception&) {
      takeover_failure = session_unavailable;
      return false;
    }
  };

  ExchangeResult result = state.client->exchange(exchange);
  switch (result.outcome) {
    case ExchangeOutcome::no_response:
      return failure(cannot_connect);
    case ExchangeOutcome::stopped_at_head:
      return fail(*takeover_failure);
    case ExchangeOutcome::body_too_large:
      return failure(response_too_large);
    case ExchangeOutcome::body_unreadable:
      return failure(response_unreadable);
    case ExchangeOutcome::complete:
      break;
  }
  ApiResponse response;
  response.status = result.head.status;
  response.headers = page_headers(result.head.headers);
  response.body = std::move(result.body);
  return response;
}

}  // namespace lumra::network
