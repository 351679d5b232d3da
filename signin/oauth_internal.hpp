// Seams of the sign-in commands that the product path does not need to choose.
#pragma once

#include <string>

#include "signin/attempt_slot.hpp"
#include "signin/oauth.hpp"

namespace lumra::oauth {

inline constexpr std::chrono::seconds kAttemptLifetime{300};

// begin, with the attempt's deadline given instead of now plus the attempt lifetime.
Result<OAuthBeginResult> begin_until(AttemptSlot& slot, const std::string& client_id,
                                     Clock::time_point deadline);

}  // namespace lumra::oauth
