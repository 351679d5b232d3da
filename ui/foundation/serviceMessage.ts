import type { ApiError } from './apiClient';

/** The service's own `message` from a refusal, or empty when the failure carries none. */
export function serviceMessage(error: unknown): string {
  const message = (error as ApiError | null)?.response?.data?.message;
  return typeof message === 'string' ? message : '';
}
