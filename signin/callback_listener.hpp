// The loopback callback listener: a minimal single-purpose HTTP/1.x server that serves one
// connection at a time until the attempt's callback, Google's refusal or the deadline.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "platform/core/result.hpp"
#include "platform/core/unique_fd.hpp"
#include "signin/attempt_slot.hpp"
#include "signin/stop_signal.hpp"

namespace lumra::oauth {

inline constexpr std::string_view kReceiveFailed = "Respons Google belum dapat diterima.";
inline constexpr std::string_view kTimedOut = "Menunggu login Google terlalu lama. Coba lagi.";
inline constexpr std::string_view kDenied =
    "Google tidak menyelesaikan izin masuk. Coba masuk lagi.";

inline constexpr std::chrono::milliseconds kAcceptPause{100};
inline constexpr std::chrono::milliseconds kConnectionTimeout{3000};

// Blocks its thread until it has the code (returned) or a failure sentence. `listener` is
// closed before it returns, on every path. A raised `stop` (may be null) ends it at once with
// "Proses masuk Google sudah berubah. Coba masuk lagi.".
Result<std::string> listen_for_callback(platform::UniqueFd listener,
                                        std::string_view expected_state, Clock::time_point deadline,
                                        const StopSignal* stop = nullptr);

}  // namespace lumra::oauth
