// With no certificate configured, the service makes its own: a local certificate
// authority and, signed by it, a server certificate for localhost and 127.0.0.1. A local
// client build pins the CA (ca.pem) instead of trusting a self-signed leaf.
#pragma once

#include <ctime>
#include <filesystem>

#include "platform/core/result.hpp"

namespace lumra::service::server {

struct TlsFiles {
  std::filesystem::path certificate_chain;
  std::filesystem::path private_key;
  std::filesystem::path ca_certificate;  // empty when the operator supplied the certificate
};

// Reuses what is already in `folder`, creating only what is missing, and remakes the server
// certificate (from the same CA) when it expires within a month of `now`. Keys are 0600.
Result<TlsFiles> ensure_local_certificates(const std::filesystem::path& folder,
                                           std::time_t now = std::time(nullptr));

}  // namespace lumra::service::server
