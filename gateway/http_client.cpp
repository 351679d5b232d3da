#include "gateway/http_client.hpp"

#include <curl/curl.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <array>
#include <mutex>

namespace lumra::network {
namespace {

// libcurl documents DNS cache sharing as safe across threads with locks; connections and TLS
// sessions are not. Connections are therefore kept warm inside pooled easy handles instead.
class SharedDns {
 public:
  SharedDns() : share_(curl_share_init()) {
    if (share_ == nullptr) return;
    curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, &SharedDns::lock);
    curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, &SharedDns::unlock);
    curl_share_setopt(share_, CURLSHOPT_USERDATA, this);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
  }
  ~SharedDns() {
    if (share_ != nullptr) curl_share_cleanup(share_);
  }
  CURLSH* get() const { return share_; }

 private:
  static void lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
    static_cast<SharedDns*>(self)->mutexes_[data % kLocks].lock();
  }
  static void unlock(CURL*, curl_lock_data data, void* self) {
    static_cast<SharedDns*>(self)->mutexes_[data % kLocks].unlock();
  }
  static constexpr std::size_t kLocks = CURL_LOCK_DATA_LAST;
  std::array<std::mutex, kLocks> mutexes_;
  CURLSH* share_;
};

struct Certificates {
  std::vector<X509*> list;
  ~Certificates() {
    for (X509* cert : list) X509_free(cert);
  }
};

bool load_certificates(const std::string& pem, Certificates& out) {
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  if (bio == nullptr) return false;
  while (X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) out.list.push_back(cert);
  BIO_free(bio);
  return !out.list.empty();
}

// Adds the pinned anchor to the store curl has already filled from the system bundle, so
// both are trusted. Runs once per new TLS connection.
CURLcode add_trust_anchor(CURL*, void* ssl_ctx, void* certificates) {
  X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(ssl_ctx));
  for (X509* cert : static_cast<Certificates*>(certificates)->list) {
    // Adding a certificate the store already holds is not an error.
    if (X509_STORE_add_cert(store, cert) != 1) return CURLE_SSL_CERTPROBLEM;
  }
  return CURLE_OK;
}

bool has_control_byte(std::string_view text) {
  for (unsigned char c : text) {
    if ((c < 0x20 && c != '\t') || c == 0x7F) return true;
  }
  return false;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
    s.remove_suffix(1);
  }
  return s;
}

// Everything one transfer writes into while curl runs it.
struct Transfer {
  const HttpExchange* request = nullptr;
  ResponseHead head;
  int block_status = 0;  // status of the header block being read (1xx blocks are skipped)
  HeaderList block_headers;
  bool head_done = false;
  bool stopped_at_head = false;
  bool too_large = false;
  platform::Bytes body;
  CURL* easy = nullptr;
};

int status_of(std::string_view status_line) {
  // "HTTP/1.1 200 OK", "HTTP/2 200"
  const std::size_t space = status_line.find(' ');
  if (space == std::string_view::npos || status_line.size() < space + 4) return 0;
  int status = 0;
  for (std::size_t i = space + 1; i < space + 4; ++i) {
    const char c = status_line[i];
    if (c < '0' || c > '9') return 0;
    status = status * 10 + (c - '0');
  }
  return status;
}

std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const std::size_t length = size * count;
  if (t.head_done) return length;  // trailers: not ours to keep
  const std::string_view line = trim(std::string_view(data, length));

  if (line.empty()) {
    if (t.block_status < 200) {  // end of an interim 1xx block
      t.block_headers.clear();
      return length;
    }
    t.head_done = true;
    t.head.status = t.block_status;
    t.head.headers = std::move(t.block_headers);
    if (t.request->on_head && !t.request->on_head(t.head)) {
      t.stopped_at_head = true;
      return 0;
    }
    // A declared length over the limit is refused before a single body byte is read.
    curl_off_t declared = -1;
    if (curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &declared) == CURLE_OK &&
        declared > static_cast<curl_off_t>(t.request->body_limit)) {
      t.too_large = true;
      return 0;
    }
    return length;
  }
  if (line.starts_with("HTTP/")) {
    t.block_status = status_of(line);
    t.block_headers.clear();
    return length;
  }
  if ((data[0] == ' ' || data[0] == '\t') && !t.block_headers.empty()) {
    t.block_headers.back().second += ' ';  // an obsolete folded continuation line
    t.block_headers.back().second += line;
    return length;
  }
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return length;
  std::string name(trim(line.substr(0, colon)));
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  t.block_headers.emplace_back(std::move(name), std::string(trim(line.substr(colon + 1))));
  return length;
}

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const std::size_t length = size * count;
  if (t.body.size() + length > t.request->body_limit) {
    t.too_large = true;
    return 0;  // stop reading now, not at the end of the answer
  }
  t.body.insert(t.body.end(), reinterpret_cast<std::uint8_t*>(data),
                reinterpret_cast<std::uint8_t*>(data) + length);
  return length;
}

struct SlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;

}  // namespace

struct HttpClient::Impl {
  HttpClientSettings settings;
  Certificates anchors;
  SharedDns dns;
  std::mutex idle_mutex;
  std::vector<CURL*> idle;  // most recently used last: its connection is the warmest
  static constexpr std::size_t max_idle = 64;

  ~Impl() {
    for (CURL* easy : idle) curl_easy_cleanup(easy);
  }

  CURL* acquire() {
    {
      std::lock_guard lock(idle_mutex);
      if (!idle.empty()) {
        CURL* easy = idle.back();
        idle.pop_back();
        return easy;
      }
    }
    return curl_easy_init();
  }

  void release(CURL* easy) {
    // curl_easy_reset forgets the options but keeps the handle's live connections.
    curl_easy_reset(easy);
    {
      std::lock_guard lock(idle_mutex);
      if (idle.size() < max_idle) {
        idle.push_back(easy);
        return;
      }
    }
    curl_easy_cleanup(easy);
  }

  void configure(CURL* easy, Transfer& t) {
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SHARE, dns.get());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connect_timeout.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.total_timeout.count()));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!anchors.list.empty()) {
      curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &add_trust_anchor);
      curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, &anchors);
    }
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &on_header);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &on_body);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
  }
};

Result<std::unique_ptr<HttpClient>> HttpClient::create(HttpClientSettings settings) {
  static const CURLcode global = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (global != CURLE_OK) return fail("Klien HTTP tidak dapat dimulai.");
  auto impl = std::make_unique<Impl>();
  if (impl->dns.get() == nullptr) return fail("Klien HTTP tidak dapat dimulai.");
  if (!settings.trust_anchor_pem.empty() &&
      !load_certificates(settings.trust_anchor_pem, impl->anchors)) {
    return fail("Sertifikat layanan Lumra tidak sah.");
  }
  impl->settings = std::move(settings);
  return std::unique_ptr<HttpClient>(new HttpClient(std::move(impl)));
}

HttpClient::HttpClient(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
HttpClient::~HttpClient() = default;

ExchangeResult HttpClient::exchange(const HttpExchange& request) {
  ExchangeResult result;
  // A CR or LF in a value would let it write headers of its own.
  for (const auto& [name, value] : request.headers) {
    if (has_control_byte(name) || has_control_byte(value)) return result;
  }
  CURL* easy = impl_->acquire();
  if (easy == nullptr) return result;

  Transfer t;
  t.request = &request;
  t.easy = easy;
  impl_->configure(easy, t);
  curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());

  Slist headers;
  auto append = [&](const std::string& line) {
    curl_slist* grown = curl_slist_append(headers.get(), line.c_str());
    if (grown != nullptr) {
      (void)headers.release();
      headers.reset(grown);
    }
  };
  bool has_content_type = false;
  for (const auto& [name, value] : request.headers) {
    // "Name;" is curl's way of sending a header with an empty value.
    append(value.empty() ? name + ";" : name + ": " + value);
    if (curl_strequal(name.c_str(), "content-type")) has_content_type = true;
  }
  // curl would add a form content type to a body and an Expect to a large one.
  if (!has_content_type) append("Content-Type:");
  append("Expect:");
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers.get());

  if (request.method == "GET" && request.body.empty()) {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  } else {
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.empty()
                                                   ? ""
                                                   : reinterpret_cast<const char*>(request.body.data()));
    if (request.method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  }

  const CURLcode code = curl_easy_perform(easy);
  impl_->release(easy);

  if (!t.head_done) {
    result.outcome = ExchangeOutcome::no_response;
  } else if (t.stopped_at_head) {
    result.outcome = ExchangeOutcome::stopped_at_head;
  } else if (t.too_large) {
    result.outcome = ExchangeOutcome::body_too_large;
  } else if (code != CURLE_OK) {
    result.outcome = ExchangeOutcome::body_unreadable;
  } else {
    result.outcome = ExchangeOutcome::complete;
  }
  result.head = std::move(t.head);
  result.body = std::move(t.body);
  return result;
}

}  // namespace lumra::network
