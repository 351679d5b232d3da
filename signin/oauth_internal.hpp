// Seams of the sign-in commands that the product path does not need to choose.
#pragma once

#include <string>

#include "signin/attempt_slot.hpp"
#include "signin/oauth.hpp"

namespace lumra::oauth {

inline constexpr std::chrono::seconds kAttemptLifetime{300};

// begin, with the attempt's lifetime given instead of the fixed 300 seconds (a negative one
// makes an attempt that is out of time before anyone waits for it).
Result<OAuthBeginResult> begin_with_lifetime(AttemptSlot& slot, const std::string& client_id,
                                             Clock::duration lifetime);

}  // namespace lumra::oauth
