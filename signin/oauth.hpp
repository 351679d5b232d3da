// The Google sign-in broker's public face (module `oauth`): one PKCE attempt at a time.
#pragma once

#include <memory>
#include <string>

#include "platform/core/result.hpp"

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
class AttemptSlot;
std::shared_ptr<AttemptSlot> make_attempt_slot();

// Synchronous, main thread: binds the loopback listener and draws the random values.
Result<OAuthBeginResult> begin(AttemptSlot& slot, const std::string& client_id);
// Blocks (on the blocking pool) until the browser's redirect, the deadline or a take-over.
Result<OAuthWaitResult> wait(AttemptSlot& slot, const std::string& attempt_id);
// Synchronous: drops the attempt when the id matches; always succeeds (JSON null).
void cancel(AttemptSlot& slot, const std::string& attempt_id);
// The same, but reports the one refusal the command has: a slot put out of service by an
// internal fault ("Proses masuk Google tidak tersedia."). An unmatched id is still a success.
Status cancel_checked(AttemptSlot& slot, const std::string& attempt_id);

}  // namespace lumra::oauth
