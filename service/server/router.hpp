// Maps method and path to a handler, and applies what every request shares before the
// handler runs: the route's access rule, the JSON body, and the envelope for failures.
// Paths are patterns whose `:name` segments become parameters (`/collections/:id`).
#pragma once

#include <boost/beast/http.hpp>
#include <boost/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "service/server/multipart.hpp"
#include "service/server/reply.hpp"
#include "service/storage/user_repository.hpp"

namespace lumra::service::server {

namespace http = boost::beast::http;
using Request = http::request<http::string_body>;

// Who may call a route.
enum class Access {
  open,       // anyone
  signed_in,  // a valid access token; also while the account awaits deletion
  learner,    // a signed-in account that is not awaiting deletion
  admin,      // a learner whose role is admin
};

struct RequestContext {
  const Request& request;
  std::string path;  // without the query
  std::string query;
  std::string remote_address;
  std::unordered_map<std::string, std::string> params;
  boost::json::object body;  // the JSON object sent; empty when there was no body
  std::optional<storage::UserRecord> user;
  // The multipart form of a route that takes uploads; null elsewhere.
  MultipartForm* form = nullptr;

  std::string_view header(http::field field) const;
  std::optional<std::string> cookie(std::string_view name) const;
  const storage::UserRecord& signed_in_user() const { return *user; }
};

using Handler = std::function<Reply(RequestContext&)>;
// Resolves a bearer token to its account, or nothing when the token is not valid.
using Authenticator = std::function<std::optional<storage::UserRecord>(std::string_view bearer_token)>;

// Where a route's handler runs. Quick reads are answered on the network thread; the rest
// leave it, each kind in a pool of its own, so that a queue of one kind (a class signing in
// at once, each login a bcrypt hash; Google not answering) never holds up another (a
// learner's answers, a session start).
enum class Runs {
  on_network_thread,
  // Short writes, which mostly wait their turn in the database's write queue.
  queued_write,
  // Assembling a study session: many reads and a write.
  long_work,
  // bcrypt: pure CPU, so no more at once than there are cores.
  password_hashing,
  // Waiting on another service (Google), bounded by its time-out.
  outbound_call,
};

struct RouteOptions {
  Access access = Access::open;
  Runs runs = Runs::on_network_thread;
};

// A route that takes a file: its body may be a multipart form up to the file's limit (plus
// room for the form's other fields), read as it arrives; other routes keep the small limit.
struct UploadOptions {
  std::uint64_t max_file_bytes = 0;
  std::string too_large_message;  // the refusal when the body passes the limit
};
// What a form may hold besides its file: boundaries, part headers, small text fields.
inline constexpr std::uint64_t kFormOverheadBytes = 64 * 1024;

class Router {
 public:
  explicit Router(Authenticator authenticate) : authenticate_(std::move(authenticate)) {}

  void add(http::verb method, std::string pattern, RouteOptions options, Handler handler,
           std::optional<UploadOptions> upload = std::nullopt);
  // Told about failures that became a 5xx, so they are not lost.
  void on_error(std::function<void(const std::string&)> report) { report_error_ = std::move(report); }

  Runs runs(const Request& request) const;
  // The upload options of the route a request header names; null for the routes without.
  const UploadOptions* upload(http::verb method, std::string_view target) const;
  // Always answers: a failure anywhere on the way is a 5xx envelope, never an exception.
  Reply handle(const Request& request, const std::string& remote_address,
               MultipartForm* form = nullptr) const;

 private:
  struct Route {
    http::verb method;
    std::vector<std::string> segments;
    RouteOptions options;
    Handler handler;
    std::optional<UploadOptions> upload;
  };
  struct Resolved {
    const Route* route = nullptr;
    std::unordered_map<std::string, std::string> params;
    std::string allowed;  // methods of routes whose path matched, for 405
  };
  Resolved resolve(http::verb method, std::string_view path) const;
  Reply dispatch(const Request& request, const std::string& remote_address, MultipartForm* form) const;
  void report(std::string_view path, std::string_view what) const noexcept;

  Authenticator authenticate_;
  std::function<void(const std::string&)> report_error_;
  std::vector<Route> routes_;
};

}  // namespace lumra::service::server
