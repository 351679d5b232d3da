// Failure interceptor of the session: one transparent token renewal per request
// on 401, and the pending-deletion mark whatever the status.
import { apiClient, type ApiError, type RequestConfig } from '../apiClient';
import { checkGeneration, currentGeneration, failureStatus, getAccessToken, refreshSession, setAccessToken } from './session';

// Requests whose 401 means "credentials refused", not "token expired".
const NEVER_REFRESHED = ['/auth/login', '/auth/register', '/auth/google', '/auth/refresh', '/auth/logout', '/account/deletion'];

export interface SessionEffects {
  /** The service says the account is scheduled for deletion. */
  markPendingDeletion(): void;
  /** The session is gone: a refresh or a retry was refused with 401. */
  signedOut(): void;
}

export function sessionInterceptor(effects: SessionEffects) {
  return async (failure: unknown) => {
    const captured = currentGeneration();
    const error = failure as ApiError;
    const envelopeData = error?.response?.data?.data as { code?: unknown } | null | undefined;
    if (envelopeData?.code === 'ACCOUNT_PENDING_DELETION') effects.markPendingDeletion();

    const config: RequestConfig | undefined = error?.config;
    if (
      error?.response?.status !== 401 ||
      !config ||
      config._retried ||
      NEVER_REFRESHED.some((fragment) => String(config.url).includes(fragment))
    ) {
      throw failure;
    }
    config._retried = true;
    try {
      const current = getAccessToken();
      // Another caller already renewed the token since this request left: reuse it.
      const token = current && config._authHeader !== `Bearer ${current}` ? current : await refreshSession();
      checkGeneration(captured);
      return await apiClient({ ...config, headers: { ...(config.headers ?? {}), Authorization: `Bearer ${token}` } });
    } catch (next) {
      if (captured === currentGeneration() && failureStatus(next) === 401) {
        setAccessToken(null);
        effects.signedOut();
      }
      throw next;
    }
  };
}
