// A plain blocking HTTPS client for tests (libcurl), trusting only the service's local CA.
#pragma once

#include <boost/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lumra::service::testing {

struct HttpResult {
  long status = 0;
  long new_connections = 0;  // connections opened for this request (0 when one was reused)
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;  // names in lower case

  boost::json::value json() const;  // null when the body is not JSON
  bool success() const;             // the envelope's `success`
  boost::json::value data() const;  // the envelope's `data`
  std::string message() const;
  std::string code() const;  // `data.code` or ""
  std::optional<std::string> header(const std::string& lower_name) const;
  // The value of `name` from the Set-Cookie headers, and the whole header line.
  std::optional<std::string> cookie(const std::string& name) const;
  std::optional<std::string> set_cookie_line(const std::string& name) const;
};

class HttpsClient {
 public:
  // `base` like "https://127.0.0.1:1234"; connections are kept alive between calls.
  HttpsClient(std::string base, std::string ca_file);
  ~HttpsClient();
  HttpsClient(const HttpsClient&) = delete;
  HttpsClient& operator=(const HttpsClient&) = delete;
  HttpsClient(HttpsClient&& other) noexcept;

  HttpResult get(const std::string& path, const std::vector<std::string>& headers = {});
  HttpResult post(const std::string& path, const std::string& body, const std::vector<std::string>& headers = {});
  HttpResult send(const std::string& method, const std::string& path, const std::string& body,
                  std::vector<std::string> headers);

 private:
  std::string base_;
  std::string ca_file_;
  void* curl_;
};

std::string bearer(const std::string& token);
std::string cookie_header(const std::string& refresh_token);

}  // namespace lumra::service::testing
