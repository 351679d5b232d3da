/*
 * Builds a fresh CA and a server certificate issued by it, throwing std::runtime_error with the
 * library's message if either step fails.
 */
#include "gateway/testing/test_pki.hpp"

#include <stdexcept>

#include "platform/core/certificates.hpp"

namespace lumra::network::testing {

TestPki make_test_pki() {
  auto ca = platform::make_certificate_authority("Lumra Test CA", 1);
  if (!ca) throw std::runtime_error(ca.error());
  auto server = platform::make_server_certificate(*ca, 1);
  if (!server) throw std::runtime_error(server.error());
  return {ca->certificate, server->certificate, server->private_key};
}

}  // namespace lumra::network::testing
