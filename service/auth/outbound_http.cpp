/*
 * Performs one blocking libcurl request per call on a fresh easy handle, collecting the body into
 * a string capped at one mebibyte. http_get() and http_post_form() both end in perform(). The form
 * variant first percent-encodes each name and value and joins the pairs with '&'. Process-wide
 * libcurl initialisation runs once through call_once before any handle is made.
 */
#include "service/auth/outbound_http.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace lumra::service::auth {

namespace {
// Connecting takes a round trip or two; anything longer means the other side is not there.
constexpr std::chrono::milliseconds kLongestConnect{3000};
constexpr std::size_t kMaxResponseBytes = 1024 * 1024;

void global_init() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
  auto* body = static_cast<std::string*>(user);
  // Returning a count other than the one offered makes libcurl stop with a write error, so a body
  // over 1 MiB ends as a failed call.
  if (body->size() + size * count > kMaxResponseBytes) return 0;  // aborts the transfer
  body->append(data, size * count);
  return size * count;
}

Result<OutboundResponse> perform(const std::string& url, const std::string* form,
                                 std::chrono::milliseconds timeout) {
  global_init();
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) return fail("Koneksi keluar tidak dapat disiapkan.");
  OutboundResponse response;
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  // Only http and https are allowed, and redirects are not followed. NOSIGNAL keeps libcurl's
  // timeouts from using signals, which matters in a multithreaded process.
  curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  // Connecting gets the smaller of the overall timeout and 3 seconds: with the default 5000 ms,
  // connecting may take 3000 ms and the whole call 5000 ms.
  curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(std::min(timeout, kLongestConnect).count()));
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &response.body);
  if (form) {
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, form->c_str());
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(form->size()));
  }
  CURLcode code = curl_easy_perform(curl.get());
  // Any transport failure, including a timeout or an oversized body, gives the same sentence. An
  // HTTP error status is not a failure here; it is left to the caller.
  if (code != CURLE_OK) return fail("Layanan Google tidak dapat dihubungi.");
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &response.status);
  return response;
}

std::string escape(const std::string& text) {
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  char* escaped = curl_easy_escape(curl.get(), text.data(), static_cast<int>(text.size()));
  std::string out = escaped ? escaped : "";
  curl_free(escaped);
  return out;
}
}  // namespace

Result<OutboundResponse> http_get(const std::string& url, std::chrono::milliseconds timeout) {
  return perform(url, nullptr, timeout);
}

Result<OutboundResponse> http_post_form(
    const std::string& url, const std::vector<std::pair<std::string, std::string>>& fields,
    std::chrono::milliseconds timeout) {
  // Initialisation is done here too because escape() creates its own handle before perform() runs.
  global_init();
  std::string form;
  for (const auto& [name, value] : fields) {
    if (!form.empty()) form += '&';
    form += escape(name) + "=" + escape(value);
  }
  return perform(url, &form, timeout);
}

}  // namespace lumra::service::auth
