#include "gateway/http_client.hpp"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <array>
#include <filesystem>
#include <mutex>

#include "gateway/ascii.hpp"

namespace lumra::network {
namespace {

// libcurl documents DNS cache sharing as safe across threads with locks; sharing connections or
// TLS sessions between concurrent threads it does not support. Connections are therefore kept
// warm inside pooled easy handles instead.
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

// The trust store every connection verifies against: the system's CAs (where curl itself was
// built to find them) plus the pinned anchor. Built once and shared by reference, so a new
// connection does not parse a hundred-odd certificates again.
class TrustStore {
 public:
  ~TrustStore() {
    if (store_ != nullptr) X509_STORE_free(store_);
  }

  bool load(const HttpClientSettings& settings) {
    store_ = X509_STORE_new();
    if (store_ == nullptr) return false;
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    const std::string folder =
        settings.system_ca_folder.value_or(info->capath != nullptr ? info->capath : "");
    const std::string file =
        settings.system_ca_file.value_or(info->cainfo != nullptr ? info->cainfo : "");
    // The hashed CA folder is read one certificate at a time, as a chain asks for its issuer;
    // parsing the whole bundle file instead costs the program's start some 50-100 ms on the
    // main thread, so the file is only read where the system has no such folder.
    bool system_loaded = false;
    if (!folder.empty())
      system_loaded =
          has_hashed_certificates(folder) && X509_STORE_load_path(store_, folder.c_str()) == 1;
    if (!system_loaded && !file.empty())
      system_loaded = X509_STORE_load_file(store_, file.c_str()) == 1;
    if (!system_loaded) system_loaded = X509_STORE_set_default_paths(store_) == 1;
    (void)system_loaded;  // a machine without a CA bundle still reaches a pinned service
    const std::string& anchor_pem = settings.trust_anchor_pem;
    if (anchor_pem.empty()) return true;

    BIO* bio = BIO_new_mem_buf(anchor_pem.data(), static_cast<int>(anchor_pem.size()));
    if (bio == nullptr) return false;
    int added = 0;
    while (X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
      if (X509_STORE_add_cert(store_, cert) == 1) ++added;
      X509_free(cert);
    }
    BIO_free(bio);
    ERR_clear_error();  // the reader ends every walk with a "no start line" error
    return added > 0;
  }

  X509_STORE* get() const { return store_; }

 private:
  // OpenSSL finds a CA in a folder only through its subject-hash names ("5a4d6896.0").
  static bool has_hashed_certificates(const std::string& folder) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
      const std::string name = it->path().filename().string();
      const std::size_t dot = name.find('.');
      if (dot == 8 && name.size() > 9 && name.find_first_not_of("0123456789abcdef") == dot)
        return true;
    }
    return false;
  }

  X509_STORE* store_ = nullptr;
};

// Header lines arrive with their CR LF; both go with the surrounding blanks.
std::string_view trim_line(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() &&
         (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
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
  const TrustStore* trust = nullptr;
  const VerifiedCertificateSink* certificate_sink = nullptr;
  bool new_connection = false;  // this transfer made its TLS connection rather than reusing one
};

// Runs once per new TLS connection, after curl configured the context.
CURLcode use_trust_store(CURL*, void* ssl_ctx, void* transfer) {
  auto* t = static_cast<Transfer*>(transfer);
  SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(ssl_ctx), t->trust->get());
  t->new_connection = true;
  return CURLE_OK;
}

// "[::1]" is how a URL writes the host ::1.
std::string host_of(CURL* easy) {
  const char* url = nullptr;
  if (curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &url) != CURLE_OK || url == nullptr)
    return {};
  CURLU* parsed = curl_url();
  if (parsed == nullptr) return {};
  std::string host;
  char* part = nullptr;
  if (curl_url_set(parsed, CURLUPART_URL, url, 0) == CURLUE_OK &&
      curl_url_get(parsed, CURLUPART_HOST, &part, 0) == CURLUE_OK) {
    host = part;
    curl_free(part);
  }
  curl_url_cleanup(parsed);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  return host;
}

// The certificate of the connection the answer arrives over. Curl went on to send the request
// only after the chain and the name checked out; the verify result is read again all the same,
// as this is what others will trust on the strength of it.
void report_certificate(const Transfer& t) {
  const curl_tlssessioninfo* info = nullptr;
  if (curl_easy_getinfo(t.easy, CURLINFO_TLS_SSL_PTR, &info) != CURLE_OK || info == nullptr ||
      info->backend != CURLSSLBACKEND_OPENSSL || info->internals == nullptr) {
    return;
  }
  const SSL* ssl = static_cast<const SSL*>(info->internals);
  if (SSL_get_verify_result(ssl) != X509_V_OK) return;
  X509* peer = SSL_get0_peer_certificate(ssl);
  if (peer == nullptr) return;
  unsigned char* der = nullptr;
  const int length = i2d_X509(peer, &der);
  if (length <= 0) return;
  try {
    (*t.certificate_sink)(host_of(t.easy),
                          platform::ByteView(der, static_cast<std::size_t>(length)));
  } catch (...) {
    // The listener's trouble is not the exchange's.
  }
  OPENSSL_free(der);
}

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

std::size_t read_header(Transfer& t, char* data, std::size_t length);
std::size_t read_body(Transfer& t, char* data, std::size_t length);

// No exception may travel through libcurl's C frames: one ends the transfer instead.
std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
  try {
    return read_header(*static_cast<Transfer*>(user), data, size * count);
  } catch (...) {
    return 0;
  }
}

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  try {
    return read_body(*static_cast<Transfer*>(user), data, size * count);
  } catch (...) {
    return 0;
  }
}

std::size_t read_header(Transfer& t, char* data, std::size_t length) {
  if (t.head_done) return length;  // trailers: not ours to keep
  const std::string_view line = trim_line(std::string_view(data, length));

  if (line.empty()) {
    if (t.block_status < 200) {  // end of an interim 1xx block
      t.block_headers.clear();
      return length;
    }
    t.head_done = true;
    t.head.status = t.block_status;
    t.head.headers = std::move(t.block_headers);
    if (t.new_connection && t.certificate_sink != nullptr && *t.certificate_sink) {
      t.new_connection = false;
      report_certificate(t);
    }
    if (t.request->on_head && !t.request->on_head(t.head)) {
      t.stopped_at_head = true;
      return 0;
    }
    // A declared length over the limit is refused before a single body byte is read.
    curl_off_t declared = -1;
    if (curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &declared) == CURLE_OK &&
        declared >= 0) {
      if (declared > static_cast<curl_off_t>(t.request->body_limit)) {
        t.too_large = true;
        return 0;
      }
      t.body.reserve(static_cast<std::size_t>(declared));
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
  std::string name = lower_ascii(trim_blanks(line.substr(0, colon)));
  t.block_headers.emplace_back(std::move(name), std::string(trim_blanks(line.substr(colon + 1))));
  return length;
}

std::size_t read_body(Transfer& t, char* data, std::size_t length) {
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
  TrustStore trust;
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
    CURL* easy = curl_easy_init();
    if (easy != nullptr) configure(easy);
    return easy;
  }

  // Handles go back with their fixed options (and their live connection); every option that
  // varies per request is set again by the next exchange.
  void release(CURL* easy) {
    {
      std::lock_guard lock(idle_mutex);
      if (idle.size() < max_idle) {
        idle.push_back(easy);
        return;
      }
    }
    curl_easy_cleanup(easy);
  }

  void configure(CURL* easy) {
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SHARE, dns.get());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // Large answers (a classroom's standings) come compressed when asked for; libcurl inflates
    // them, and the body limit counts the inflated bytes.
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip");
    // A proxy's answer to CONNECT must not be taken for the service's answer.
    curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(settings.connect_timeout.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.total_timeout.count()));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // curl is told to load no CA file of its own; the shared store replaces it.
    curl_easy_setopt(easy, CURLOPT_CAINFO, nullptr);
    curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &use_trust_store);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &on_header);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &on_body);
  }
};

Result<std::unique_ptr<HttpClient>> HttpClient::create(HttpClientSettings settings) {
  static const CURLcode global = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (global != CURLE_OK) return fail("Klien HTTP tidak dapat dimulai.");
  auto impl = std::make_unique<Impl>();
  if (impl->dns.get() == nullptr) return fail("Klien HTTP tidak dapat dimulai.");
  if (!impl->trust.load(settings)) return fail("Sertifikat layanan Lumra tidak sah.");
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
  t.trust = &impl_->trust;
  t.certificate_sink = &impl_->settings.on_verified_certificate;
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, &t);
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
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, nullptr);
  } else {
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(
        easy, CURLOPT_POSTFIELDS,
        request.body.empty() ? "" : reinterpret_cast<const char*>(request.body.data()));
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST,
                     request.method == "POST" ? nullptr : request.method.c_str());
  }

  const CURLcode code = curl_easy_perform(easy);
  // Nothing of this request may outlive it inside the pooled handle.
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, nullptr);
  curl_easy_setopt(easy, CURLOPT_POSTFIELDS, nullptr);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, nullptr);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, nullptr);
  curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, nullptr);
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
