import type { ApiError } from '../apiClient';
import { serviceMessage } from '../serviceMessage';

/** For the Google button: the service's message when the service answered, else the error's own. */
export function googleFailureText(error: unknown, fallback: string): string {
  const own = (error as { message?: unknown } | null)?.message;
  return serviceMessage(error) || (typeof own === 'string' && own) || fallback;
}

/**
 * For the e-mail forms: the service's message; for a failure that never reached the service (no
 * connection: the gateway's sentence) or a session that changed meanwhile, its own message, so an
 * offline learner is not told the password is wrong; otherwise the form's own sentence.
 */
export function formFailureText(error: unknown, fallback: string): string {
  const failure = error as ApiError | null;
  const own = typeof error === 'string' ? error : failure?.message;
  const notAnAnswer = failure?.isNetworkError === true || (failure instanceof Error && failure.config === undefined);
  return serviceMessage(error) || (notAnAnswer && typeof own === 'string' && own) || fallback;
}
