// The Google sign-in broker's public face (module `oauth`): one PKCE attempt at a time.
#pragma once

#include <memory>
#include <string>

#include "platform/core/result.hpp"
#include "signin/attempt_slot.hpp"

namespace lumra::oauth {

struct OAuthBeginResult {
  std::string auth_url;
  std::string attempt_id;
};

struct OAuthWaitResult {
  std::string client_id;
  std::string code;
  std::string code_verifier;
  std::string redirect_uri;
};

// The process-wide attempt slot: one mutex around an optional pending attempt.
std::shared_ptr<AttemptSlot> make_attempt_slot();

// Synchronous, main thread: binds the loopback listener and draws the random values.
Result<OAuthBeginResult> begin(AttemptSlot& slot, const std::string& client_id);
// Blocks until the browser's redirect, the deadline or a cancel: take_for_wait, then listen.
Result<OAuthWaitResult> wait(AttemptSlot& slot, const std::string& attempt_id);

// The two halves of wait, so that taking the attempt (a moment under the slot's lock) happens
// on the thread that received the call and only listening needs a thread of its own.
struct TakenAttempt {
  PendingOAuth pending;
  std::shared_ptr<const StopSignal> stop;  // raised by a cancel of this attempt
};
Result<TakenAttempt> take_for_wait(AttemptSlot& slot, const std::string& attempt_id);
Result<OAuthWaitResult> listen(AttemptSlot& slot, TakenAttempt attempt);

// Synchronous: drops the prepared attempt, or ends the listening one, when the id matches;
// always succeeds (JSON null).
void cancel(AttemptSlot& slot, const std::string& attempt_id);
// The same, but reports the one refusal the command has: a slot put out of service by an
// internal fault ("Proses masuk Google tidak tersedia."). An unmatched id is still a success.
Status cancel_checked(AttemptSlot& slot, const std::string& attempt_id);

}  // namespace lumra::oauth
