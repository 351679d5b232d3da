// Judges the browser's request line against the attempt: method, version, target, the URL's
// path with dot segments resolved, and the callback's query parameters.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumra::oauth {

inline constexpr std::size_t kMaxCodeBytes = 4096;

enum class Reply { kOk, kBadRequest, kNotFound };

struct Verdict {
  enum class Outcome {
    kKeepWaiting,  // the request is answered and forgotten; the attempt goes on listening
    kCode,         // the callback carried the code: the attempt is done
    kDenied,       // Google reported an error for this very attempt: the attempt is done
  };
  Reply reply = Reply::kBadRequest;
  Outcome outcome = Outcome::kKeepWaiting;
  std::string code;
};

Verdict judge_callback(std::string_view request_line, std::string_view expected_state);

// The pieces, exposed for their own tests.

// Splits at runs of Unicode white space (the line end included), dropping empty pieces.
std::vector<std::string_view> split_request_line(std::string_view line);

struct CallbackTarget {
  bool root_path = false;  // the path is exactly `/` once dot segments are resolved
  std::optional<std::string> query;
};
// Resolves an origin-form target (starting with one `/`) the way a WHATWG URL parser does when
// it is appended to `http://127.0.0.1`.
CallbackTarget resolve_target(std::string_view target);

struct CallbackQuery {
  std::optional<std::string> code;
  std::optional<std::string> state;
  std::optional<std::string> error;
  std::optional<std::string> iss;
};
// Nothing when `code`, `state`, `error` or `iss` is given more than once; other names are
// ignored, however often they come.
std::optional<CallbackQuery> decode_callback_query(std::string_view query);

}  // namespace lumra::oauth
