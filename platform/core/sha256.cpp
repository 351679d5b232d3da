#include "platform/core/sha256.hpp"

#include <openssl/evp.h>

#include <stdexcept>

namespace lumra::platform {

Sha256Digest sha256(ByteView data) {
  Sha256Digest digest{};
  unsigned int length = 0;
  // Only an allocation failure inside OpenSSL can make this fail; nothing sensible follows.
  if (EVP_Digest(data.data(), data.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 failed");
  }
  return digest;
}

}  // namespace lumra::platform
