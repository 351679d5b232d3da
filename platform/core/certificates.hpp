// Certificates for TLS on this machine: a certificate authority and, signed by it, a server
// certificate for localhost, 127.0.0.1 and ::1 (P-256 keys, SHA-256 signatures). The service
// makes its local CA with them, and the tests their throw-away ones.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/result.hpp"

namespace lumra::platform {

// A certificate and its private key, both PEM.
struct PemPair {
  std::string certificate;
  std::string private_key;
};

Result<PemPair> make_certificate_authority(std::string_view common_name, long days);
// The server certificate alone, signed by `authority` (a pair made above); a server sends it
// followed by the authority's certificate.
Result<PemPair> make_server_certificate(const PemPair& authority, long days);
// When the (first) certificate in `pem` ends, as Unix time; nothing when it cannot be read.
std::optional<std::int64_t> certificate_end(std::string_view pem);

}  // namespace lumra::platform
