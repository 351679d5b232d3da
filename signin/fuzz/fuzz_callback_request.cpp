// Feeds arbitrary bytes to what the loopback listener reads from the network: the request-head
// reader (in arbitrary chunk sizes), the request judge and the urlencoded query parser, and
// checks the promises they make to their callers.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "signin/callback_request.hpp"
#include "signin/request_head.hpp"
#include "signin/urlencoded.hpp"

namespace {

using namespace lumra::oauth;

constexpr std::string_view kState = "abc";

void require(bool promise) {
  if (!promise) std::abort();
}

class ChunkedSource : public ByteSource {
 public:
  ChunkedSource(std::string_view bytes, std::size_t chunk) : bytes_(bytes), chunk_(chunk) {}
  long read_some(char* buffer, std::size_t capacity) override {
    std::size_t n = std::min({capacity, chunk_, bytes_.size()});
    std::copy_n(bytes_.data(), n, buffer);
    bytes_.remove_prefix(n);
    return static_cast<long>(n);
  }
  std::size_t left() const { return bytes_.size(); }

 private:
  std::string_view bytes_;
  std::size_t chunk_;
};

void check_verdict(std::string_view line) {
  Verdict verdict = judge_callback(line, kState);
  switch (verdict.outcome) {
    case Verdict::Outcome::kCode:
      require(verdict.reply == Reply::kOk);
      require(!verdict.code.empty() && verdict.code.size() <= kMaxCodeBytes);
      require(is_valid_utf8(verdict.code));
      break;
    case Verdict::Outcome::kDenied:
      require(verdict.reply == Reply::kBadRequest && verdict.code.empty());
      break;
    case Verdict::Outcome::kKeepWaiting:
      require(verdict.reply != Reply::kOk && verdict.code.empty());
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks how the bytes trickle in, so chunk borders land everywhere.
  std::size_t chunk = data[0] % 16 == 0 ? kReadBufferBytes : data[0] % 16;
  std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);

  ChunkedSource source(input, chunk);
  if (auto line = read_request_head(source)) {
    require(line->size() <= kMaxRequestLine && is_valid_utf8(*line));
    require(input.size() - source.left() <= kMaxHead);
    check_verdict(*line);
  }
  check_verdict(input);

  FormPairs pairs = form_urldecode(input);
  for (const auto& [name, value] : pairs) require(is_valid_utf8(name) && is_valid_utf8(value));
  require(form_urldecode(form_urlencode(pairs)) == pairs);
  require(is_valid_utf8(utf8_replace_invalid(input)));
  return 0;
}
