import { afterEach, describe, expect, it, vi } from 'vitest';
import { deferred, installBridge, ok, refused, type Reply } from '../../tests/serviceDouble';
import { GOOGLE_CLIENT_ID } from '../config';
import { GOOGLE_MESSAGES, googleDesktopSignIn } from './googleDesktopSignIn';

const AUTH_URL = 'https://accounts.google.com/o/oauth2/v2/auth?client_id=x';
const RESULT = {
  client_id: GOOGLE_CLIENT_ID,
  code: '4/abc',
  code_verifier: 'v'.repeat(43),
  redirect_uri: 'http://127.0.0.1:53682/callback',
};

interface Setup {
  status?: Reply | (() => Reply);
  begin?: () => unknown;
  wait?: () => unknown;
}

function setup({ status = ok({ enabled: true, client_id: GOOGLE_CLIENT_ID }), begin, wait }: Setup = {}) {
  return installBridge(typeof status === 'function' ? status : () => status, {
    oauth_google_begin: begin ?? (() => ({ auth_url: AUTH_URL, attempt_id: 'att-1' })),
    'opener|open_url': () => null,
    oauth_google_wait: wait ?? (() => RESULT),
    oauth_google_cancel: () => null,
  });
}

const commandsOf = (invoke: ReturnType<typeof vi.fn>) => invoke.mock.calls.map(([cmd, args]) => [cmd, args]);

afterEach(() => {
  delete window.__LUMRA_IPC__;
});

describe('googleDesktopSignIn', () => {
  it('runs the whole flow in order and closes the attempt', async () => {
    const { invoke } = setup();
    await expect(googleDesktopSignIn()).resolves.toEqual(RESULT);
    expect(commandsOf(invoke).slice(1)).toEqual([
      ['oauth_google_begin', { clientId: GOOGLE_CLIENT_ID }],
      ['opener|open_url', { url: AUTH_URL }],
      ['oauth_google_wait', { attemptId: 'att-1' }],
      ['oauth_google_cancel', { attemptId: 'att-1' }],
    ]);
  });

  it('joins a running flow instead of beginning a second attempt, and starts afresh once it settled', async () => {
    const held = deferred<typeof RESULT>();
    const begin = vi.fn(() => ({ auth_url: AUTH_URL, attempt_id: 'att-1' }));
    setup({ begin, wait: () => held.promise });
    const first = googleDesktopSignIn();
    const second = googleDesktopSignIn();
    expect(second).toBe(first);
    held.resolve(RESULT);
    await expect(Promise.all([first, second])).resolves.toEqual([RESULT, RESULT]);
    expect(begin).toHaveBeenCalledTimes(1);

    await googleDesktopSignIn();
    expect(begin).toHaveBeenCalledTimes(2);
  });

  it.each<[string, Setup['status'], string]>([
    ['enabled sent as the text "true"', ok({ enabled: 'true', client_id: GOOGLE_CLIENT_ID }), GOOGLE_MESSAGES.disabled],
    ['enabled false', ok({ enabled: false, client_id: GOOGLE_CLIENT_ID }), GOOGLE_MESSAGES.disabled],
    ['another client id', ok({ enabled: true, client_id: 'other.apps.googleusercontent.com' }), GOOGLE_MESSAGES.clientMismatch],
    ['a service without the endpoint (404)', refused(404, 'Tidak ditemukan.'), GOOGLE_MESSAGES.serverOutdated],
    ['a non-JSON answer', { status: 200, raw: '<html>' }, GOOGLE_MESSAGES.serverOutdated],
    ['a gateway text about the answer', () => {
      throw 'Respons server terlalu besar.';
    }, GOOGLE_MESSAGES.serverOutdated],
    ['no connection', () => {
      throw 'Tidak dapat terhubung ke server Lumra.';
    }, GOOGLE_MESSAGES.statusUnavailable],
    ['a 500 refusal', refused(500, 'Kesalahan server.'), GOOGLE_MESSAGES.statusUnavailable],
  ])('refuses before any attempt on %s', async (_name, status, message) => {
    const { invoke } = setup({ status });
    await expect(googleDesktopSignIn()).rejects.toThrow(message);
    expect(invoke.mock.calls.map(([cmd]) => cmd)).toEqual(['api_request']);
  });

  it.each<[string, Setup, string]>([
    ['a begin result without auth_url', { begin: () => ({ attempt_id: 'att-1', auth_url: '' }) }, GOOGLE_MESSAGES.notPrepared],
    ['an authorization URL off the allow-list', { begin: () => ({ attempt_id: 'att-1', auth_url: 'https://evil.test/' }) },
      'Tautan tidak diizinkan.'],
    ['a wait result with an empty code', { wait: () => ({ ...RESULT, code: '' }) }, GOOGLE_MESSAGES.incomplete],
    ['a wait result for another client', { wait: () => ({ ...RESULT, client_id: 'x' }) }, GOOGLE_MESSAGES.incomplete],
    ['a wait result without a verifier', { wait: () => ({ ...RESULT, code_verifier: undefined }) }, GOOGLE_MESSAGES.incomplete],
    ['a native text shown as written', { wait: () => Promise.reject('Menunggu login Google terlalu lama. Coba lagi.') },
      'Menunggu login Google terlalu lama. Coba lagi.'],
    ['a native text carrying state=', { wait: () => Promise.reject('Callback ditolak: state=abc123') }, GOOGLE_MESSAGES.generic],
    ['a native text carrying Code=', { wait: () => Promise.reject('Gagal: Code=4/xyz') }, GOOGLE_MESSAGES.generic],
    ['a native text carrying access_token=', { wait: () => Promise.reject('x access_token=y') }, GOOGLE_MESSAGES.generic],
    ['a native text over 300 characters', { wait: () => Promise.reject('a'.repeat(301)) }, GOOGLE_MESSAGES.generic],
    ['a native failure that is not a text', { wait: () => Promise.reject({ detail: 'x' }) }, GOOGLE_MESSAGES.generic],
  ])('fails on %s and still cancels the attempt', async (_name, options, message) => {
    const { invoke } = setup(options);
    const error = await googleDesktopSignIn().catch((e: unknown) => e);
    expect(error).toBeInstanceOf(Error);
    expect((error as Error).message).toBe(message);
    expect(invoke).toHaveBeenLastCalledWith('oauth_google_cancel', { attemptId: 'att-1' }, undefined);
  });

  it('keeps a native text of exactly 300 characters', async () => {
    const text = 'b'.repeat(300);
    setup({ wait: () => Promise.reject(text) });
    await expect(googleDesktopSignIn()).rejects.toThrow(text);
  });

  it('does not call cancel when begin itself failed, and ignores a failing cancel', async () => {
    const { invoke } = setup({ begin: () => Promise.reject('Login Google sedang berjalan.') });
    await expect(googleDesktopSignIn()).rejects.toThrow('Login Google sedang berjalan.');
    expect(invoke.mock.calls.map(([cmd]) => cmd)).not.toContain('oauth_google_cancel');

    const failingCancel = installBridge(() => ok({ enabled: true, client_id: GOOGLE_CLIENT_ID }), {
      oauth_google_begin: () => ({ auth_url: AUTH_URL, attempt_id: 'att-2' }),
      'opener|open_url': () => null,
      oauth_google_wait: () => RESULT,
      oauth_google_cancel: () => Promise.reject('Percobaan tidak ditemukan.'),
    });
    await expect(googleDesktopSignIn()).resolves.toEqual(RESULT);
    expect(failingCancel.invoke).toHaveBeenLastCalledWith('oauth_google_cancel', { attemptId: 'att-2' }, undefined);
  });
});

describe('googleDesktopSignIn without a built-in client id', () => {
  it('refuses before asking the service', async () => {
    vi.resetModules();
    vi.doMock('../config', async (original) => ({ ...(await original<typeof import('../config')>()), GOOGLE_CLIENT_ID: '' }));
    const { invoke } = setup();
    const fresh = await import('./googleDesktopSignIn');
    await expect(fresh.googleDesktopSignIn()).rejects.toThrow('Login Google belum tersedia pada aplikasi ini.');
    expect(invoke).not.toHaveBeenCalled();
    vi.doUnmock('../config');
  });
});
