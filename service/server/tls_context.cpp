/*
 * Builds a shared server-side TLS context that refuses SSLv2, SSLv3, TLS 1.0 and TLS 1.1 and loads
 * a PEM certificate chain and private key from files. It returns a failure that names whichever
 * file could not be loaded.
 */
#include "service/server/tls_context.hpp"

namespace lumra::service::server {

namespace ssl = boost::asio::ssl;

Result<std::shared_ptr<ssl::context>> make_tls_context(const std::filesystem::path& certificate_chain,
                                                        const std::filesystem::path& private_key) {
  auto context = std::make_shared<ssl::context>(ssl::context::tls_server);
  boost::system::error_code ec;
  context->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3 |
                           ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1 | ssl::context::single_dh_use,
                       ec);
  // The same error code is reused for each load and checked right after it, so the key is read
  // only once the chain has loaded.
  context->use_certificate_chain_file(certificate_chain.string(), ec);
  if (ec) return fail("Sertifikat TLS " + certificate_chain.string() + " tidak dapat dibaca.");
  context->use_private_key_file(private_key.string(), ssl::context::pem, ec);
  if (ec) return fail("Kunci TLS " + private_key.string() + " tidak dapat dibaca atau tidak cocok.");
  return context;
}

}  // namespace lumra::service::server
