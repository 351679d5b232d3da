#include "service/server/router.hpp"

#include <algorithm>
#include <stdexcept>

#include "service/refusal.hpp"

namespace lumra::service::server {

namespace json = boost::json;

namespace {
std::vector<std::string> split_path(std::string_view path) {
  std::vector<std::string> segments;
  std::size_t start = 1;
  while (start <= path.size()) {
    auto end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    segments.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return segments;
}

std::string_view path_of(std::string_view target) { return target.substr(0, target.find('?')); }

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool has_body(http::verb method) {
  return method == http::verb::post || method == http::verb::put || method == http::verb::patch ||
         method == http::verb::delete_;
}
}  // namespace

std::string_view RequestContext::header(http::field field) const {
  auto found = request.find(field);
  if (found == request.end()) return {};
  return found->value();
}

std::optional<std::string> RequestContext::cookie(std::string_view name) const {
  for (auto it = request.find(http::field::cookie); it != request.end() && it->name() == http::field::cookie; ++it) {
    std::string_view rest = it->value();
    while (!rest.empty()) {
      auto semicolon = rest.find(';');
      std::string_view pair = trim(rest.substr(0, semicolon));
      rest = semicolon == std::string_view::npos ? std::string_view{} : rest.substr(semicolon + 1);
      auto equals = pair.find('=');
      if (equals != std::string_view::npos && trim(pair.substr(0, equals)) == name) {
        return std::string(trim(pair.substr(equals + 1)));
      }
    }
  }
  return std::nullopt;
}

void Router::add(http::verb method, std::string pattern, RouteOptions options, Handler handler,
                 std::optional<UploadOptions> upload) {
  auto segments = split_path(pattern);
  // A second route of the same shape would never be reached: the first one added answers.
  auto same_shape = [&](const Route& route) {
    return route.method == method &&
           std::ranges::equal(route.segments, segments, [](const std::string& a, const std::string& b) {
             return a == b || (a.starts_with(':') && b.starts_with(':'));
           });
  };
  if (std::ranges::any_of(routes_, same_shape)) {
    throw std::logic_error("route added twice: " + std::string(http::to_string(method)) + " " + pattern);
  }
  routes_.push_back(Route{method, std::move(segments), options, std::move(handler), std::move(upload)});
}

Router::Resolved Router::resolve(http::verb method, std::string_view path) const {
  Resolved resolved;
  auto segments = split_path(path);
  for (const Route& route : routes_) {
    if (route.segments.size() != segments.size()) continue;
    std::unordered_map<std::string, std::string> params;
    bool matches = true;
    for (std::size_t i = 0; i < segments.size() && matches; ++i) {
      const std::string& expected = route.segments[i];
      if (!expected.empty() && expected.front() == ':') {
        if (segments[i].empty()) matches = false;
        params[expected.substr(1)] = segments[i];
      } else {
        matches = expected == segments[i];
      }
    }
    if (!matches) continue;
    if (route.method == method) {
      resolved.route = &route;
      resolved.params = std::move(params);
      return resolved;
    }
    std::string name(http::to_string(route.method));
    if (resolved.allowed.find(name) == std::string::npos) {
      resolved.allowed += resolved.allowed.empty() ? name : ", " + name;
    }
  }
  return resolved;
}

Runs Router::runs(const Request& request) const {
  auto resolved = resolve(request.method(), path_of(request.target()));
  return resolved.route ? resolved.route->options.runs : Runs::on_network_thread;
}

const UploadOptions* Router::upload(http::verb method, std::string_view target) const {
  auto resolved = resolve(method, path_of(target));
  return resolved.route && resolved.route->upload ? &*resolved.route->upload : nullptr;
}

Reply Router::handle(const Request& request, const std::string& remote_address, MultipartForm* form) const {
  // A domain's refusal is an answer like any other. Nothing else a request meets (the account
  // lookup, a purge on the way, the handler) may end the process: a locked or full database
  // becomes a 503 the client can retry, anything else a 500.
  std::string_view path = path_of(request.target());
  try {
    return dispatch(request, remote_address, form);
  } catch (const Refusal& refusal) {
    return Reply::refuse(refusal.status, refusal.code, refusal.what());
  } catch (const storage::ConstraintError& error) {
    report(path, error.what());
    return refusals::internal_error();
  } catch (const storage::Error& error) {
    report(path, error.what());
    return refusals::unavailable();
  } catch (const std::exception& error) {
    report(path, error.what());
    return refusals::internal_error();
  } catch (...) {
    report(path, "unknown exception");
    return refusals::internal_error();
  }
}

void Router::report(std::string_view path, std::string_view what) const noexcept {
  if (!report_error_) return;
  try {
    report_error_(std::string(path) + ": " + std::string(what));
  } catch (...) {
    // The answer matters more than the log line.
  }
}

Reply Router::dispatch(const Request& request, const std::string& remote_address, MultipartForm* form) const {
  std::string_view target = request.target();
  auto resolved = resolve(request.method(), path_of(target));
  if (!resolved.route) {
    return resolved.allowed.empty() ? refusals::not_found() : refusals::method_not_allowed(resolved.allowed);
  }
  const Route& route = *resolved.route;

  RequestContext context{request, std::string(path_of(target)), {}, remote_address, std::move(resolved.params), {}, {},
                         form};
  if (auto q = target.find('?'); q != std::string_view::npos) context.query = std::string(target.substr(q + 1));

  if (route.options.access != Access::open) {
    std::string_view authorization = context.header(http::field::authorization);
    constexpr std::string_view scheme = "Bearer ";
    if (authorization.size() <= scheme.size() || authorization.substr(0, scheme.size()) != scheme) {
      return refusals::unauthenticated();
    }
    context.user = authenticate_(trim(authorization.substr(scheme.size())));
    if (!context.user) return refusals::unauthenticated();
    bool pending = context.user->account_status == "pending_deletion";
    if (route.options.access != Access::signed_in && pending) return refusals::pending_deletion();
    if (route.options.access == Access::admin && context.user->role != "admin") return refusals::forbidden();
  }

  if (has_body(request.method()) && !form && !request.body().empty()) {
    boost::system::error_code ec;
    json::value parsed = json::parse(request.body(), ec);
    if (ec || !parsed.is_object()) return refusals::invalid_json();
    context.body = std::move(parsed.as_object());
  }

  return route.handler(context);
}

}  // namespace lumra::service::server
