/*
 * Runs one sign-in attempt in two stages linked through an AttemptSlot. begin prepares a loopback
 * listener, the random values and the authorization URL, and stores them as the pending attempt.
 * wait, or take_for_wait followed by listen, takes that attempt out of the slot and blocks on its
 * listener until a callback, the deadline or a stop signal. The slot is told the attempt finished
 * whatever the listener returns, and cancel hands the id to the slot's discard. Failures travel up
 * as user-facing sentences.
 */
#include "signin/oauth.hpp"

#include "signin/attempt_slot.hpp"
#include "signin/authorization_url.hpp"
#include "signin/callback_listener.hpp"
#include "signin/google.hpp"
#include "signin/loopback_socket.hpp"
#include "signin/oauth_internal.hpp"
#include "signin/pkce.hpp"
#include "signin/stop_signal.hpp"

namespace lumra::oauth {
namespace {

// Returned when the client id fails its form check, before any socket is opened.
constexpr std::string_view kConfigInvalid = "Konfigurasi login Google desktop tidak sah.";
constexpr std::string_view kListenerBroke = "Respons Google belum dapat diproses. Coba lagi.";

struct RandomValues {
  std::string verifier;
  std::string state;
  std::string attempt_id;
};

// Drawn in this order, each from its own request to the generator. A generator that does not
// answer is no sign-in problem; its own sentence is passed on.
Result<RandomValues> draw_random_values() {
  auto verifier = random_token(kVerifierBytes);
  if (!verifier) return fail(verifier.error());
  auto state = random_token(kStateBytes);
  if (!state) return fail(state.error());
  auto attempt_id = random_token(kAttemptIdBytes);
  if (!attempt_id) return fail(attempt_id.error());
  return RandomValues{std::move(*verifier), std::move(*state), std::move(*attempt_id)};
}

}  // namespace

std::shared_ptr<AttemptSlot> make_attempt_slot() { return std::make_shared<AttemptSlot>(); }

Result<OAuthBeginResult> begin_with_lifetime(AttemptSlot& slot, const std::string& client_id,
                                             Clock::duration lifetime) {
  // Checked first, so a malformed id neither opens a socket nor disturbs an attempt already in the
  // slot; the tests rely on this.
  if (!is_valid_client_id(client_id)) return fail(std::string(kConfigInvalid));

  // Everything is prepared before the slot's lock is taken; the lock only covers the swap.
  auto listener = bind_loopback_listener();
  if (!listener) return fail(listener.error());
  // Read back from the bound socket because binding asked for port zero.
  auto port = listener_port(*listener);
  if (!port) return fail(port.error());

  auto drawn = draw_random_values();
  if (!drawn) return fail(drawn.error());
  RandomValues& random = *drawn;

  // The redirect URI carries the port, so the browser comes back to this listener; listen later
  // rebuilds the same URI from the stored port.
  std::string redirect = redirect_uri(*port);
  std::string challenge = code_challenge(random.verifier);
  auto url = authorization_url(google::kAuthorizationEndpoint,
                               {client_id, redirect, challenge, random.state});
  if (!url) return fail(url.error());

  // Time the user spends in the browser before the wait starts counts against the attempt.
  Clock::time_point deadline = Clock::now() + lifetime;
  // Copies the attempt id here, because random.attempt_id is moved into the slot just below.
  OAuthBeginResult result{std::move(*url), random.attempt_id};
  // If the slot refuses the store, its sentence is returned and no URL is handed out.
  Status stored = slot.store(PendingOAuth{
      .code_verifier = std::move(random.verifier),
      .state = std::move(random.state),
      .attempt_id = std::move(random.attempt_id),
      .client_id = client_id,
      .deadline = deadline,
      .listener = std::move(*listener),
      .port = *port,
  });
  if (!stored) return fail(stored.error());
  return result;
}

Result<OAuthBeginResult> begin(AttemptSlot& slot, const std::string& client_id) {
  return begin_with_lifetime(slot, client_id, kAttemptLifetime);
}

Result<TakenAttempt> take_for_wait(AttemptSlot& slot, const std::string& attempt_id) {
  // Created before taking, so a failure to create the signal leaves the attempt in the slot
  // untouched.
  auto stop = StopSignal::create();
  if (!stop) return fail(stop.error());
  // Shared so the slot can raise it on a cancel while the listener watches it.
  auto signal = std::make_shared<const StopSignal>(std::move(*stop));
  auto taken = slot.take(attempt_id, signal);
  if (!taken) return fail(taken.error());
  return TakenAttempt{std::move(*taken), std::move(signal)};
}

Result<OAuthWaitResult> listen(AttemptSlot& slot, TakenAttempt taken) {
  PendingOAuth& attempt = taken.pending;
  auto code = [&]() -> Result<std::string> {
    try {
      // The listener is moved in, so from here on listen_for_callback owns it, whatever the
      // outcome.
      return listen_for_callback(std::move(attempt.listener), attempt.state, attempt.deadline,
                                 taken.stop.get());
    } catch (...) {
      // The listening socket was closed on the way out; only the sentence is left to give.
      return fail(std::string(kListenerBroke));
    }
  }();
  // Reported before the result is checked, so the slot learns the attempt ended on success, on
  // failure and on the exception path alike.
  slot.finished(attempt.attempt_id);
  if (!code) return fail(code.error());
  // The redirect URI is rebuilt from the stored port with the same function begin used, so it
  // equals the one sent in the authorization URL.
  return OAuthWaitResult{
      .client_id = std::move(attempt.client_id),
      .code = std::move(*code),
      .code_verifier = std::move(attempt.code_verifier),
      .redirect_uri = redirect_uri(attempt.port),
  };
}

Result<OAuthWaitResult> wait(AttemptSlot& slot, const std::string& attempt_id) {
  auto taken = take_for_wait(slot, attempt_id);
  if (!taken) return fail(taken.error());
  return listen(slot, std::move(*taken));
}

Status cancel_checked(AttemptSlot& slot, const std::string& attempt_id) {
  return slot.discard(attempt_id);
}

// The status is discarded, so a refusal by a faulted slot goes unreported here.
void cancel(AttemptSlot& slot, const std::string& attempt_id) {
  (void)cancel_checked(slot, attempt_id);
}

}  // namespace lumra::oauth
