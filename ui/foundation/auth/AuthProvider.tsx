import { createContext, useContext, useEffect, useMemo, useState, type ReactNode } from 'react';
import { apiClient } from '../apiClient';
import { sessionInterceptor } from './sessionInterceptor';
import {
  advanceGeneration,
  checkGeneration,
  currentGeneration,
  failureStatus,
  takeStartupRefresh,
  setAccessToken,
  tokenFrom,
  type SessionAnswer,
} from './session';

/** The `data` of `/auth/me`, stored as received. */
export interface User {
  id?: number | string;
  name?: string;
  email?: string;
  role?: string;
  account_status?: string;
  [key: string]: unknown;
}

/** What the Google desktop flow yields and `/auth/google/desktop` takes. */
export interface OAuthWaitResult {
  client_id: string;
  code: string;
  code_verifier: string;
  redirect_uri: string;
}

export type GoogleCredential = OAuthWaitResult | (() => OAuthWaitResult | Promise<OAuthWaitResult>);

export interface AuthValue {
  user: User | null;
  loading: boolean;
  startupError: string;
  login(email: string, password: string): Promise<{ user: User }>;
  register(name: string, email: string, password: string): Promise<void>;
  loginWithGoogle(credential: GoogleCredential): Promise<{ user: User }>;
  logout(): Promise<void>;
}

export const RESTORE_FAILED = 'Sesi belum dapat dipulihkan. Periksa koneksi dan muat ulang aplikasi.';

// Keys an older build kept tokens under; nothing secret may stay in page storage.
const LEGACY_KEYS = ['jwt_token', 'token', 'access_token', 'refresh_token'];

const AuthContext = createContext<AuthValue | null>(null);

export function useAuth(): AuthValue | null {
  return useContext(AuthContext);
}

/** For screens that only ever render inside the provider. */
export function useRequiredAuth(): AuthValue {
  const auth = useAuth();
  if (!auth) throw new Error('AuthProvider tidak ditemukan.');
  return auth;
}

export function AuthProvider({ children }: { children: ReactNode }) {
  const [user, setUser] = useState<User | null>(null);
  const [loading, setLoading] = useState(true);
  const [startupError, setStartupError] = useState('');

  useEffect(() => {
    const handle = apiClient.interceptors.response.use(
      undefined,
      sessionInterceptor({
        markPendingDeletion: () =>
          setUser((current) => (current ? { ...current, account_status: 'pending_deletion' } : current)),
        signedOut: () => setUser(null),
      }),
    );
    return () => apiClient.interceptors.response.eject(handle);
  }, []);

  // Startup restore: the refresh cookie lives natively, so a restart keeps the user signed in.
  useEffect(() => {
    for (const key of LEGACY_KEYS) {
      try {
        window.localStorage.removeItem(key);
      } catch {
        // Storage may be unavailable; nothing to clean then.
      }
    }
    let alive = true;
    const captured = currentGeneration();
    (async () => {
      try {
        await takeStartupRefresh();
        const me = await apiClient.get<User>('/auth/me');
        checkGeneration(captured);
        if (alive) setUser(me.data?.data ?? null);
      } catch (error) {
        if (alive && captured === currentGeneration()) {
          if (failureStatus(error) === 401) {
            setAccessToken(null);
            setUser(null);
          } else {
            setStartupError(RESTORE_FAILED);
          }
        }
      } finally {
        if (alive) setLoading(false);
      }
    })();

    return () => {
      alive = false;
    };
  }, []);

  // The operations only use setters and page-wide state, so their identity never changes.
  const operations = useMemo(() => {
    async function completeSignIn(answer: SessionAnswer | null | undefined, captured: number) {
      checkGeneration(captured);
      setAccessToken(tokenFrom(answer));
      const me = await apiClient.get<User>('/auth/me');
      checkGeneration(captured);
      const record = me.data?.data;
      setStartupError('');
      setUser(record ?? null);
      return { user: record as User };
    }

    return {
      async login(email: string, password: string) {
        const captured = advanceGeneration();
        const result = await apiClient.post<SessionAnswer>('/auth/login', { email, password });
        return completeSignIn(result.data?.data, captured);
      },
      async register(name: string, email: string, password: string) {
        await apiClient.post('/auth/register', { name, email, password });
      },
      async loginWithGoogle(credential: GoogleCredential) {
        const captured = advanceGeneration();
        const result = typeof credential === 'function' ? await credential() : credential;
        checkGeneration(captured);
        const answer = await apiClient.post<SessionAnswer>('/auth/google/desktop', {
          client_id: result.client_id,
          code: result.code,
          code_verifier: result.code_verifier,
          redirect_uri: result.redirect_uri,
        });
        return completeSignIn(answer.data?.data, captured);
      },
      async logout() {
        advanceGeneration();
        setAccessToken(null);
        setUser(null);
        setStartupError('');
        try {
          await apiClient.post('/auth/logout', {});
        } catch {
          // Signing out locally never depends on the service.
        }
      },
    };
  }, []);

  const value = useMemo<AuthValue>(
    () => ({ user, loading, startupError, ...operations }),
    [user, loading, startupError, operations],
  );

  return <AuthContext.Provider value={value}>{children}</AuthContext.Provider>;
}
