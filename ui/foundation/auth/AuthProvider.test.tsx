import { act, render, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { deferred, installBridge, ok, refused, type Reply, type SeenRequest, type PartialRoute } from '../../tests/serviceDouble';
import { apiClient, type ApiError } from '../apiClient';
import { AuthProvider, RESTORE_FAILED, useAuth, type AuthValue } from './AuthProvider';
import { beginStartupRefresh, getAccessToken, refreshSession, setAccessToken, SESSION_CHANGED, NO_VALID_SESSION } from './session';

const ME = { id: 5, name: 'Sari', email: 'sari@lumra.test', role: 'user', account_status: 'active' };

let auth: AuthValue;
function Probe() {
  auth = useAuth()!;
  return null;
}

async function mount() {
  const view = render(
    <AuthProvider>
      <Probe />
    </AuthProvider>,
  );
  await waitFor(() => expect(auth.loading).toBe(false));
  return view;
}

async function failureOf(promise: Promise<unknown>): Promise<ApiError> {
  try {
    await promise;
  } catch (error) {
    return error as ApiError;
  }
  throw new Error('expected the call to fail');
}

const count = (requests: SeenRequest[], path: string) => requests.filter((r) => r.path === path).length;

afterEach(() => {
  setAccessToken(null);
  delete window.__LUMRA_IPC__;
  localStorage.clear();
});

/** A service that signs in with a fixed token and otherwise answers from `more`. */
function signedInService(more: PartialRoute = () => undefined) {
  return installBridge(async (request) => {
    const answer = await more(request);
    if (answer) return answer;
    if (request.path === '/auth/refresh') return ok({ access_token: 't1' });
    if (request.path === '/auth/me') return ok(ME);
    return ok(null);
  });
}

describe('startup restore', () => {
  it('restores the session through the refresh cookie and removes legacy keys', async () => {
    for (const key of ['jwt_token', 'token', 'access_token', 'refresh_token']) localStorage.setItem(key, 'x');
    localStorage.setItem('lumra:sidebar-collapsed', 'true');
    const { requests } = signedInService();
    await mount();
    expect(auth.user).toEqual(ME);
    expect(auth.startupError).toBe('');
    expect(requests.map((r) => `${r.method} ${r.path}`)).toEqual(['POST /auth/refresh', 'GET /auth/me']);
    expect(requests[1].headers.authorization).toBe('Bearer t1');
    expect(Object.keys(localStorage)).toEqual(['lumra:sidebar-collapsed']);
  });

  it('takes up the refresh the start page began before rendering, once', async () => {
    const { requests } = signedInService();
    beginStartupRefresh();
    await waitFor(() => expect(requests.map((r) => r.path)).toEqual(['/auth/refresh']));
    const first = await mount();
    expect(auth.user).toEqual(ME);
    expect(requests.map((r) => `${r.method} ${r.path}`)).toEqual(['POST /auth/refresh', 'GET /auth/me']);
    // A later mount (a reload of the interface) restores afresh rather than reuse the old answer.
    first.unmount();
    await mount();
    expect(count(requests, '/auth/refresh')).toBe(2);
  });

  it('signs out quietly when the service answers 401 (no refresh cookie)', async () => {
    installBridge(() => refused(401, 'Sesi berakhir.'));
    await mount();
    expect(auth.user).toBeNull();
    expect(auth.startupError).toBe('');
    expect(getAccessToken()).toBeNull();
  });

  it.each<[string, () => Reply]>([
    ['without a connection', () => {
      throw 'Tidak dapat terhubung ke server Lumra.';
    }],
    ['with an unreadable answer', () => ({ status: 502, raw: '<html>' })],
    ['with a refresh answer that carries no token', () => ok({})],
  ])('reports the restore failure %s', async (_name, reply) => {
    installBridge(reply);
    await mount();
    expect(auth.user).toBeNull();
    expect(auth.startupError).toBe(RESTORE_FAILED);
  });
});

describe('refreshing on 401', () => {
  it('ten concurrent 401s cause one refresh and ten retries with the new token', async () => {
    const held = deferred();
    let refreshes = 0;
    const { requests } = signedInService(async (request) => {
      if (request.path === '/auth/refresh') {
        refreshes += 1;
        if (refreshes === 1) return ok({ access_token: 't1' });
        await held.promise;
        return ok({ access_token: 't2' });
      }
      if (request.path.startsWith('/data/')) {
        return request.headers.authorization === 'Bearer t2' ? ok(request.path) : refused(401, 'Token kedaluwarsa.');
      }
      return undefined;
    });
    await mount();
    const calls = Array.from({ length: 10 }, (_, i) => apiClient.get(`/data/${i}`));
    await waitFor(() => expect(refreshes).toBe(2));
    held.resolve();
    const results = await Promise.all(calls);
    expect(results.map((r) => r.data.data)).toEqual(Array.from({ length: 10 }, (_, i) => `/data/${i}`));
    expect(count(requests, '/auth/refresh')).toBe(2); // the restore's and exactly one more
    for (let i = 0; i < 10; i += 1) expect(count(requests, `/data/${i}`)).toBe(2);
    expect(getAccessToken()).toBe('t2');
    expect(auth.user).toEqual(ME);
  });

  it('reuses a token another caller already renewed instead of refreshing again', async () => {
    const { requests } = signedInService((request) => {
      if (request.path === '/data') {
        return request.headers.authorization === 'Bearer t-new' ? ok('fresh') : refused(401);
      }
      return undefined;
    });
    await mount();
    const pending = apiClient.get('/data', { headers: { Authorization: 'Bearer stale' } });
    setAccessToken('t-new');
    const result = await pending;
    expect(result.data.data).toBe('fresh');
    expect(count(requests, '/auth/refresh')).toBe(1);
  });

  it.each(['/auth/login', '/auth/register', '/auth/google/desktop', '/auth/refresh', '/auth/logout', '/account/deletion',
    '/account/deletion/cancel'])('passes a 401 from %s to the caller without refreshing', async (path) => {
    let armed = false; // the restore's own refresh must succeed first
    const { requests } = signedInService((request) => (armed && request.path === path ? refused(401, 'Ditolak.') : undefined));
    await mount();
    armed = true;
    const before = requests.length;
    const error = await failureOf(apiClient.post(path, {}));
    expect(error.response?.status).toBe(401);
    expect(error.message).toBe('Ditolak.');
    // Only the call itself went out: no refresh, no retry.
    expect(requests.slice(before).map((r) => r.path)).toEqual([path]);
    expect(auth.user).toEqual(ME);
  });

  it('signs out when the retried request fails with 401 again, without a second retry', async () => {
    const { requests } = signedInService((request) => (request.path === '/data' ? refused(401, 'Tetap ditolak.') : undefined));
    await mount();
    const error = await failureOf(apiClient.get('/data'));
    expect(error.response?.status).toBe(401);
    expect(count(requests, '/data')).toBe(2);
    expect(count(requests, '/auth/refresh')).toBe(2);
    await waitFor(() => expect(auth.user).toBeNull());
    expect(getAccessToken()).toBeNull();
  });

  it('discards a refresh that finishes after a sign-out', async () => {
    const held = deferred();
    let refreshes = 0;
    const { requests } = signedInService(async (request) => {
      if (request.path === '/auth/refresh' && ++refreshes > 1) {
        await held.promise;
        return ok({ access_token: 'late' });
      }
      if (request.path === '/data') return refused(401);
      return undefined;
    });
    await mount();
    const pending = failureOf(apiClient.get('/data'));
    await waitFor(() => expect(refreshes).toBe(2));
    await act(() => auth.logout());
    held.resolve();
    const error = await pending;
    expect(error.message).toBe(SESSION_CHANGED);
    expect(getAccessToken()).toBeNull();
    expect(apiClient.defaults.headers.common.Authorization).toBeUndefined();
    expect(auth.user).toBeNull();
    expect(count(requests, '/data')).toBe(1);
  });

  it('marks the user pending deletion on ACCOUNT_PENDING_DELETION whatever the status', async () => {
    signedInService((request) =>
      request.path === '/data' ? refused(403, 'Akun dijadwalkan dihapus.', { code: 'ACCOUNT_PENDING_DELETION' }) : undefined,
    );
    await mount();
    const error = await failureOf(apiClient.get('/data'));
    expect(error.response?.status).toBe(403);
    await waitFor(() => expect(auth.user?.account_status).toBe('pending_deletion'));
    expect(auth.user?.name).toBe('Sari');
  });

  it('fails a refresh whose answer has no access token', async () => {
    installBridge(() => ok({ token_type: 'bearer' }));
    await expect(refreshSession()).rejects.toThrow(NO_VALID_SESSION);
  });
});

describe('sign-in operations', () => {
  function signedOutService(more: PartialRoute) {
    return installBridge(async (request) => {
      const answer = await more(request);
      if (answer) return answer;
      if (request.path === '/auth/refresh') return refused(401);
      if (request.path === '/auth/me') return ok(ME);
      return ok(null);
    });
  }

  it('login installs the token and the user, and clears a start-up error', async () => {
    let first = true;
    const { requests } = signedOutService((request) => {
      if (request.path === '/auth/refresh' && first) {
        first = false;
        throw 'Tidak dapat terhubung ke server Lumra.';
      }
      if (request.path === '/auth/login') return ok({ access_token: 'tok' });
      return undefined;
    });
    await mount();
    expect(auth.startupError).toBe(RESTORE_FAILED);
    const result = await act(() => auth.login('sari@lumra.test', 'rahasia'));
    expect(result.user).toEqual(ME);
    expect(auth.user).toEqual(ME);
    expect(auth.startupError).toBe('');
    const login = requests.find((r) => r.path === '/auth/login')!;
    expect(login.json()).toEqual({ email: 'sari@lumra.test', password: 'rahasia' });
    expect(requests.at(-1)!.headers.authorization).toBe('Bearer tok');
  });

  it('login without an access token in the answer fails and leaves the user signed out', async () => {
    signedOutService((request) => (request.path === '/auth/login' ? ok({}) : undefined));
    await mount();
    await expect(auth.login('a@b.c', 'x')).rejects.toThrow(NO_VALID_SESSION);
    expect(auth.user).toBeNull();
  });

  it('a slow restore cannot overwrite a newer sign-in', async () => {
    const held = deferred();
    let refreshes = 0;
    signedOutService(async (request) => {
      if (request.path === '/auth/refresh' && ++refreshes === 1) {
        await held.promise;
        return ok({ access_token: 'restored' });
      }
      if (request.path === '/auth/login') return ok({ access_token: 'signed-in' });
      return undefined;
    });
    render(
      <AuthProvider>
        <Probe />
      </AuthProvider>,
    );
    await act(() => auth.login('sari@lumra.test', 'rahasia'));
    held.resolve();
    await waitFor(() => expect(auth.loading).toBe(false));
    expect(getAccessToken()).toBe('signed-in');
    expect(auth.startupError).toBe('');
    expect(auth.user).toEqual(ME);
  });

  it('register posts the fields and does not sign in', async () => {
    const { requests } = signedOutService(() => undefined);
    await mount();
    await act(() => auth.register('Sari', 'sari@lumra.test', 'rahasia'));
    expect(requests.at(-1)!.path).toBe('/auth/register');
    expect(requests.at(-1)!.json()).toEqual({ name: 'Sari', email: 'sari@lumra.test', password: 'rahasia' });
    expect(auth.user).toBeNull();
  });

  it('loginWithGoogle posts the wait result; a sign-out during the flow wins', async () => {
    const { requests } = signedOutService((request) =>
      request.path === '/auth/google/desktop' ? ok({ access_token: 'g' }) : undefined,
    );
    await mount();
    const result = { client_id: 'cid', code: 'c', code_verifier: 'v', redirect_uri: 'http://127.0.0.1:5000/', extra: 1 };
    await act(() => auth.loginWithGoogle(() => result));
    expect(requests.find((r) => r.path === '/auth/google/desktop')!.json()).toEqual({
      client_id: 'cid',
      code: 'c',
      code_verifier: 'v',
      redirect_uri: 'http://127.0.0.1:5000/',
    });
    expect(auth.user).toEqual(ME);

    const flow = deferred<typeof result>();
    const pending = failureOf(auth.loginWithGoogle(() => flow.promise));
    await act(() => auth.logout());
    flow.resolve(result);
    expect((await pending).message).toBe(SESSION_CHANGED);
    expect(requests.filter((r) => r.path === '/auth/google/desktop')).toHaveLength(1);
    expect(auth.user).toBeNull();
  });

  it('logout signs out locally even when the service call fails', async () => {
    const { requests } = signedInService((request) => {
      if (request.path === '/auth/logout') throw 'Tidak dapat terhubung ke server Lumra.';
      return undefined;
    });
    await mount();
    await act(() => auth.logout());
    expect(auth.user).toBeNull();
    expect(getAccessToken()).toBeNull();
    expect(requests.at(-1)!.path).toBe('/auth/logout');
    expect(requests.at(-1)!.headers.authorization).toBeUndefined();
  });
});
