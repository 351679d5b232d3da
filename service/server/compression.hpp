// Large answers that many clients ask for at once (a classroom polling the same standings) are
// built once and sent compressed to every client that says it can read gzip.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace lumra::service::server {

// Below this, compressing saves less than it costs.
inline constexpr std::size_t kSmallestCompressed = 1024;

// A body built once and handed to many answers: its bytes, and their gzip form when the body
// is large enough to be worth it (empty otherwise).
struct SharedBody {
  std::string type;
  std::string plain;
  std::string gzipped;

  static std::shared_ptr<const SharedBody> make(std::string type, std::string plain);
};

// Whether an Accept-Encoding header lets the answer be gzip (or anything, "*"), q not 0.
bool accepts_gzip(std::string_view accept_encoding);

// The gzip form of `bytes`. Fast rather than small: it is made again for every change.
std::string gzip(std::string_view bytes);

}  // namespace lumra::service::server
