// Page-wide session state: the in-memory access token, the one refresh in
// flight and the session generation that guards against late answers.
import { apiClient, type ApiError } from '../apiClient';

export const SESSION_CHANGED = 'Sesi sudah berubah. Silakan masuk kembali.';
export const NO_VALID_SESSION = 'Server tidak mengembalikan sesi yang sah.';

/** The `data` of a sign-in or refresh answer; only the token is read. */
export interface SessionAnswer {
  access_token?: unknown;
}

let accessToken: string | null = null;
let refreshInFlight: Promise<string> | null = null;
let generation = 0;

export function getAccessToken(): string | null {
  return accessToken;
}

/** Stores the token in memory only and keeps the client's default header in step. */
export function setAccessToken(token: string | null): void {
  accessToken = token;
  if (typeof token === 'string' && token !== '') {
    apiClient.defaults.headers.common.Authorization = `Bearer ${token}`;
  } else {
    delete apiClient.defaults.headers.common.Authorization;
  }
}

export function currentGeneration(): number {
  return generation;
}

/** Starts a new session era: work begun under an older one may no longer change the session. */
export function advanceGeneration(): number {
  generation += 1;
  return generation;
}

export function checkGeneration(captured: number): void {
  if (captured !== generation) throw new Error(SESSION_CHANGED);
}

export function tokenFrom(answer: SessionAnswer | null | undefined): string {
  const token = answer?.access_token;
  if (typeof token !== 'string' || token === '') throw new Error(NO_VALID_SESSION);
  return token;
}

/** Renews the access token through the refresh cookie the native side holds; one request at a time. */
export function refreshSession(): Promise<string> {
  if (refreshInFlight) return refreshInFlight;
  const captured = generation;
  const run = (async () => {
    try {
      const result = await apiClient.post<SessionAnswer>('/auth/refresh', {});
      checkGeneration(captured);
      const token = tokenFrom(result.data?.data);
      setAccessToken(token);
      return token;
    } finally {
      refreshInFlight = null;
    }
  })();
  refreshInFlight = run;
  return run;
}

let startupRefresh: Promise<string> | null = null;

/**
 * Starts the start page's session restore before the interface first renders, so the refresh's
 * round trip to the service overlaps the first render and paint instead of following them.
 */
export function beginStartupRefresh(): Promise<string> {
  if (!startupRefresh) {
    startupRefresh = refreshSession();
    startupRefresh.catch(() => {}); // its outcome is read by whoever takes it
  }
  return startupRefresh;
}

/** The refresh begun at start (taken once), or a new one when none was begun. */
export function takeStartupRefresh(): Promise<string> {
  const begun = startupRefresh;
  startupRefresh = null;
  return begun ?? refreshSession();
}

export function failureStatus(error: unknown): number | undefined {
  return (error as ApiError | null)?.response?.status;
}
