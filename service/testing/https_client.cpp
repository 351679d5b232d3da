/*
 * Keeps one libcurl easy handle per client and reuses it for every request, so libcurl can keep
 * connections open between calls. new_connections shows whether a request opened a new one. send
 * resets the handle, sets the URL, CA file, method and callbacks, performs the request and fills
 * an HttpResult. HttpResult's accessors parse the body again on each call and fall back to null,
 * empty or false when the body is not the expected JSON envelope.
 */
#include "service/testing/https_client.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <stdexcept>

namespace lumra::service::testing {

namespace json = boost::json;

json::value HttpResult::json() const {
  boost::system::error_code ec;
  // Parse errors land in ec instead of throwing, so a body that is not JSON, an empty one
  // included, yields null.
  auto value = json::parse(body, ec);
  return ec ? json::value(nullptr) : value;
}

bool HttpResult::success() const {
  auto value = json();
  return value.is_object() && value.as_object().contains("success") && value.as_object().at("success") == true;
}

json::value HttpResult::data() const {
  auto value = json();
  if (!value.is_object() || !value.as_object().contains("data")) return nullptr;
  return value.as_object().at("data");
}

std::string HttpResult::message() const {
  auto value = json();
  if (!value.is_object()) return {};
  const auto* message = value.as_object().if_contains("message");
  return message && message->is_string() ? std::string(message->as_string()) : std::string();
}

std::string HttpResult::code() const {
  auto d = data();
  if (!d.is_object()) return {};
  const auto* code = d.as_object().if_contains("code");
  return code && code->is_string() ? std::string(code->as_string()) : std::string();
}

std::optional<std::string> HttpResult::header(const std::string& lower_name) const {
  for (const auto& [name, value] : headers) {
    if (name == lower_name) return value;
  }
  return std::nullopt;
}

std::optional<std::string> HttpResult::set_cookie_line(const std::string& name) const {
  for (const auto& [header, value] : headers) {
    // rfind at position 0 is a prefix test on the name plus '=', so a cookie whose name only
    // starts with the same letters does not match. The first matching Set-Cookie line wins.
    if (header == "set-cookie" && value.rfind(name + "=", 0) == 0) return value;
  }
  return std::nullopt;
}

std::optional<std::string> HttpResult::cookie(const std::string& name) const {
  auto line = set_cookie_line(name);
  if (!line) return std::nullopt;
  auto start = name.size() + 1;
  // The value runs from after the name and '=' up to the first ';'. For example, name
  // lumra_refresh in "lumra_refresh=abc; HttpOnly" gives "abc". With no ';', find gives npos and
  // substr takes the rest of the line.
  return line->substr(start, line->find(';') - start);
}

namespace {
std::size_t collect_body(char* data, std::size_t size, std::size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

// libcurl calls this once per header line. Lines without a colon, such as the status line and the
// blank line that ends the headers, are skipped.
std::size_t collect_header(char* data, std::size_t size, std::size_t count, void* user) {
  std::string line(data, size * count);
  auto colon = line.find(':');
  if (colon != std::string::npos) {
    std::string name = line.substr(0, colon);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    std::string value = line.substr(colon + 1);
    value.erase(0, value.find_first_not_of(' '));
    while (!value.empty() && (value.back() == '\r' || value.back() == '\n')) value.pop_back();
    static_cast<HttpResult*>(user)->headers.emplace_back(name, value);
  }
  return size * count;
}
}  // namespace

HttpsClient::HttpsClient(std::string base, std::string ca_file)
    : base_(std::move(base)), ca_file_(std::move(ca_file)), curl_(curl_easy_init()) {}

HttpsClient::~HttpsClient() {
  if (curl_) curl_easy_cleanup(static_cast<CURL*>(curl_));
}

HttpsClient::HttpsClient(HttpsClient&& other) noexcept
    : base_(std::move(other.base_)), ca_file_(std::move(other.ca_file_)), curl_(other.curl_) {
  other.curl_ = nullptr;
}

HttpResult HttpsClient::get(const std::string& path, const std::vector<std::string>& headers) {
  return send("GET", path, "", headers);
}

HttpResult HttpsClient::post(const std::string& path, const std::string& body, const std::vector<std::string>& headers) {
  return send("POST", path, body, headers);
}

HttpResult HttpsClient::send(const std::string& method, const std::string& path, const std::string& body,
                             std::vector<std::string> headers) {
  auto* curl = static_cast<CURL*>(curl_);
  // Resetting clears every option from the previous request but keeps open connections, so no
  // header, body or method setting carries over into this call.
  curl_easy_reset(curl);
  HttpResult result;
  std::string url = base_ + path;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  // Send the path as written, dot segments included, so tests can try what an attacker would.
  curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L);
  curl_easy_setopt(curl, CURLOPT_CAINFO, ca_file_.c_str());
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect_body);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &result.body);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, collect_header);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &result);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
  // Any method other than GET sends the body with a JSON content type, even when the body is
  // empty.
  if (method != "GET") {
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    headers.push_back("Content-Type: application/json");
  }
  // An empty Expect header stops libcurl from adding Expect: 100-continue to larger bodies and
  // waiting for the interim reply.
  headers.push_back("Expect:");
  curl_slist* list = nullptr;
  for (const auto& header : headers) list = curl_slist_append(list, header.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
  CURLcode code = curl_easy_perform(curl);
  // The header list must live until perform returns. It is freed before the error check, so a
  // failed request does not keep it.
  curl_slist_free_all(list);
  // Only transport failures throw, such as connection, TLS or timeout errors; an HTTP error status
  // comes back normally in result.status.
  if (code != CURLE_OK) throw std::runtime_error(std::string("HTTPS request failed: ") + curl_easy_strerror(code));
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
  curl_easy_getinfo(curl, CURLINFO_NUM_CONNECTS, &result.new_connections);
  return result;
}

std::string bearer(const std::string& token) { return "Authorization: Bearer " + token; }
std::string cookie_header(const std::string& refresh_token) { return "Cookie: lumra_refresh=" + refresh_token; }

}  // namespace lumra::service::testing
