import type { ApiError } from '../apiClient';

/** The service's `message` from a refusal, or empty. */
export function serviceMessage(error: unknown): string {
  const message = (error as ApiError | null)?.response?.data?.message;
  return typeof message === 'string' ? message : '';
}

/** For the Google button: the service's message when the service answered, else the error's own. */
export function googleFailureText(error: unknown, fallback: string): string {
  const own = (error as { message?: unknown } | null)?.message;
  return serviceMessage(error) || (typeof own === 'string' && own) || fallback;
}
