import { serviceMessage } from '../serviceMessage';

/** For the Google button: the service's message when the service answered, else the error's own. */
export function googleFailureText(error: unknown, fallback: string): string {
  const own = (error as { message?: unknown } | null)?.message;
  return serviceMessage(error) || (typeof own === 'string' && own) || fallback;
}
