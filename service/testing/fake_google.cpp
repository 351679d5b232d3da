/*
 * Runs a one-thread HTTP server on a loopback port chosen by the system. It answers POST /token
 * with the configured ID token and GET /jwks with the public half of its own RSA key, and it signs
 * RS256 tokens with that key or with a second, unpublished one. Socket work runs only on the
 * io_context thread. Mode flags are changed by posting closures to that thread, while the token
 * and the last form are shared under a mutex.
 */
#include "service/testing/fake_google.hpp"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <vector>

#include "service/auth/crypto.hpp"

namespace lumra::service::testing {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace json = boost::json;
using tcp = asio::ip::tcp;

namespace {
using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

// Reads an RSA component as big-endian bytes with no leading zero bytes and base64url-encodes it,
// which is the form a JWK's n and e take.
std::string bignum_param(EVP_PKEY* key, const char* name) {
  BIGNUM* value = nullptr;
  EVP_PKEY_get_bn_param(key, name, &value);
  std::string bytes(static_cast<std::size_t>(BN_num_bytes(value)), '\0');
  BN_bn2bin(value, reinterpret_cast<unsigned char*>(bytes.data()));
  BN_free(value);
  return crypto::base64url_encode(bytes);
}

// Signs in two passes: the first call, with a null buffer, gives the maximum length; the second
// writes the signature and sets the real length, which the resize applies.
std::string rs256(EVP_PKEY* key, const std::string& input) {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  std::size_t length = 0;
  EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, key);
  EVP_DigestSign(context.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(input.data()), input.size());
  std::string signature(length, '\0');
  EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                 reinterpret_cast<const unsigned char*>(input.data()), input.size());
  signature.resize(length);
  return signature;
}
}  // namespace

struct FakeGoogle::State {
  Key key{EVP_RSA_gen(2048), EVP_PKEY_free};
  Key foreign{EVP_RSA_gen(2048), EVP_PKEY_free};
  asio::io_context io;
  // Port 0 lets the system pick a free port; token_endpoint and jwks_url read it back from the
  // acceptor.
  tcp::acceptor acceptor{io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)};
  std::mutex mutex;
  std::string id_token;
  std::string last_form;
  std::atomic<int> jwks_fetches{0};
  bool silent_tokens = false;  // these three only on the io thread
  bool holding_jwks = false;
  std::vector<tcp::socket> parked;
  std::vector<std::pair<tcp::socket, http::request<http::string_body>>> held_jwks;
  std::atomic<int> jwks_held{0};

  // Reads the whole request synchronously on the io thread, so requests are served one at a time.
  // A parked or held socket is moved out and stays open with no answer.
  void serve(tcp::socket socket) {
    beast::flat_buffer buffer;
    http::request<http::string_body> request;
    beast::error_code ec;
    http::read(socket, buffer, request, ec);
    if (ec) return;
    if (silent_tokens && request.target() == "/token") {
      parked.push_back(std::move(socket));
      return;
    }
    if (holding_jwks && request.target() == "/jwks") {
      held_jwks.emplace_back(std::move(socket), std::move(request));
      ++jwks_held;
      return;
    }
    answer(socket, request);
  }

  void answer(tcp::socket& socket, const http::request<http::string_body>& request) {
    beast::error_code ec;
    http::response<http::string_body> response{http::status::ok, request.version()};
    response.set(http::field::content_type, "application/json");
    if (request.method() == http::verb::post && request.target() == "/token") {
      std::lock_guard lock(mutex);
      last_form = request.body();
      response.body() = json::serialize(json::object{{"id_token", id_token}, {"token_type", "Bearer"}});
      // With no token configured, the JSON body is still sent, but with status 400, so the
      // exchange fails until answer_with is called.
      if (id_token.empty()) response.result(http::status::bad_request);
    } else if (request.method() == http::verb::get && request.target() == "/jwks") {
      ++jwks_fetches;
      json::object jwk{{"kty", "RSA"},
                       {"kid", "kunci-1"},
                       {"alg", "RS256"},
                       {"use", "sig"},
                       {"n", bignum_param(key.get(), OSSL_PKEY_PARAM_RSA_N)},
                       {"e", bignum_param(key.get(), OSSL_PKEY_PARAM_RSA_E)}};
      response.body() = json::serialize(json::object{{"keys", json::array{jwk}}});
    } else {
      response.result(http::status::not_found);
    }
    // Together with the shutdown below, each connection carries exactly one exchange, and clients
    // cannot reuse it.
    response.keep_alive(false);
    response.prepare_payload();
    http::write(socket, response, ec);
    socket.shutdown(tcp::socket::shutdown_both, ec);
  }

  void accept() {
    acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
      if (ec) return;
      serve(std::move(socket));
      accept();
    });
  }
};

FakeGoogle::FakeGoogle() : state_(std::make_unique<State>()) {
  state_->accept();
  // The accept is queued before run starts, so run has work and does not return at once.
  thread_ = std::thread([this] { state_->io.run(); });
}

void FakeGoogle::stop_answering_tokens() {
  // Posting means only the io thread touches the flag, so it needs no lock; the flag applies to
  // requests read after the closure runs.
  asio::post(state_->io, [state = state_.get()] { state->silent_tokens = true; });
}

void FakeGoogle::hold_jwks() {
  asio::post(state_->io, [state = state_.get()] { state->holding_jwks = true; });
}

void FakeGoogle::release_jwks() {
  asio::post(state_->io, [state = state_.get()] {
    state->holding_jwks = false;
    // Held requests are answered in arrival order, and the count is reset only once all of them
    // have been answered.
    for (auto& [socket, request] : state->held_jwks) state->answer(socket, request);
    state->held_jwks.clear();
    state->jwks_held = 0;
  });
}

int FakeGoogle::jwks_waiting() const { return state_->jwks_held; }

FakeGoogle::~FakeGoogle() {
  state_->io.stop();
  thread_.join();
}

std::string FakeGoogle::token_endpoint() const {
  return "http://127.0.0.1:" + std::to_string(state_->acceptor.local_endpoint().port()) + "/token";
}

std::string FakeGoogle::jwks_url() const {
  return "http://127.0.0.1:" + std::to_string(state_->acceptor.local_endpoint().port()) + "/jwks";
}

std::string FakeGoogle::sign(const json::object& claims, bool foreign_key,
                             const std::string& kid) const {
  json::object header{{"alg", "RS256"}, {"kid", kid}, {"typ", "JWT"}};
  std::string input = crypto::base64url_encode(json::serialize(header)) + "." +
                      crypto::base64url_encode(json::serialize(claims));
  // A token from the foreign key is well formed but cannot be verified with the published key. kid
  // stays as given, so tests can also name an unknown key.
  EVP_PKEY* key = foreign_key ? state_->foreign.get() : state_->key.get();
  return input + "." + crypto::base64url_encode(rs256(key, input));
}

json::object FakeGoogle::claims(const std::string& client_id, std::int64_t now, const std::string& sub,
                                const std::string& email) {
  // exp is 3600 seconds after iat, so the token stays valid only while the verifying clock stays
  // within an hour of now.
  return json::object{{"iss", "https://accounts.google.com"},
                      {"aud", client_id},
                      {"sub", sub},
                      {"email", email},
                      {"email_verified", true},
                      {"name", "Ani Wijaya"},
                      {"iat", now},
                      {"exp", now + 3600}};
}

void FakeGoogle::answer_with(std::string id_token) {
  std::lock_guard lock(state_->mutex);
  state_->id_token = std::move(id_token);
}

std::string FakeGoogle::last_token_request() {
  std::lock_guard lock(state_->mutex);
  return state_->last_form;
}

int FakeGoogle::jwks_fetches() const { return state_->jwks_fetches; }

}  // namespace lumra::service::testing
