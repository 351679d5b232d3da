import { act, fireEvent, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it } from 'vitest';
import { currentRoute, historyIndex, openAt } from '../../tests/renderApp';
import { deferred, installBridge, ok, refused, type Reply, type PartialRoute } from '../../tests/serviceDouble';
import { setAccessToken } from '../auth/session';
import { GOOGLE_CLIENT_ID } from '../config';

const ME = { id: 1, name: 'Sari', email: 'sari@lumra.test', role: 'user', account_status: 'active' };

afterEach(() => {
  setAccessToken(null);
  delete window.__LUMRA_IPC__;
});

/** Signed out at start; answers sign-in calls from `more`. */
function service(more: PartialRoute = () => undefined,
  commands: Record<string, (args: Record<string, unknown>) => unknown> = {}) {
  return installBridge(async (request) => {
    const answer = await more(request);
    if (answer) return answer;
    if (request.path === '/auth/refresh') return refused(401);
    if (request.path === '/auth/login') return ok({ access_token: 'tok' });
    if (request.path === '/auth/me') return ok(ME);
    return ok(null);
  }, commands);
}

async function fillLogin(email: string, password: string) {
  const user = userEvent.setup();
  await user.type(await screen.findByLabelText('Email'), email);
  await user.type(screen.getByLabelText('Kata sandi'), password);
  return user;
}

describe('sign-in screen', () => {
  it('returns to the guarded page with its query after signing in, replacing /login', async () => {
    const { requests } = service();
    openAt('/study?subject=3');
    await screen.findByRole('heading', { name: 'Masuk' });
    expect(currentRoute()).toBe('/login');
    expect(screen.getByLabelText('Email')).toHaveFocus();
    expect(screen.getByRole('link', { name: 'Daftar gratis' })).toHaveAttribute(
      'href', `#/register?redirect=${encodeURIComponent('/study?subject=3')}`);
    const user = await fillLogin('sari@lumra.test', 'rahasia');
    await user.click(screen.getByRole('button', { name: 'Masuk' }));
    await waitFor(() => expect(currentRoute()).toBe('/study?subject=3'));
    expect(historyIndex()).toBe(0);
    expect(requests.find((r) => r.path === '/auth/login')!.json()).toEqual({ email: 'sari@lumra.test', password: 'rahasia' });
  });

  it('uses a safe redirect parameter and ignores an unsafe one', async () => {
    service();
    openAt('/login?redirect=%2F%2Fevil.test');
    const user = await fillLogin('sari@lumra.test', 'rahasia');
    expect(screen.getByRole('link', { name: 'Daftar gratis' })).toHaveAttribute('href', '#/register');
    await user.click(screen.getByRole('button', { name: 'Masuk' }));
    await waitFor(() => expect(currentRoute()).toBe('/'));
  });

  it('disables the button while signing in and shows the service message', async () => {
    const held = deferred<Reply>();
    service((request) => (request.path === '/auth/login' ? held.promise : undefined));
    openAt('/login');
    const user = await fillLogin('sari@lumra.test', 'salah');
    await user.click(screen.getByRole('button', { name: 'Masuk' }));
    expect(screen.getByRole('button', { name: 'Memproses…' })).toBeDisabled();
    await act(async () => held.resolve(refused(401, 'Email atau kata sandi salah.')));
    expect(await screen.findByText('Email atau kata sandi salah.')).toHaveClass('alert', 'alert-danger', 'mb-4');
    expect(screen.getByRole('button', { name: 'Masuk' })).toBeEnabled();
    expect(currentRoute()).toBe('/login');
  });

  // A failure that never reached the service is not a wrong password: the learner sees why.
  it.each<[string, () => Reply, string]>([
    ['a refusal without a message', () => ({ status: 401, raw: '' }), 'Email atau kata sandi tidak cocok.'],
    [
      'no connection (the gateway\'s sentence)',
      () => {
        throw 'Tidak dapat terhubung ke server Lumra.';
      },
      'Tidak dapat terhubung ke server Lumra.',
    ],
  ])('shows the right text for %s', async (_name, answer, text) => {
    service((request) => (request.path === '/auth/login' ? answer() : undefined));
    openAt('/login');
    const user = await fillLogin('sari@lumra.test', 'x');
    await user.click(screen.getByRole('button', { name: 'Masuk' }));
    expect(await screen.findByRole('alert')).toHaveTextContent(text);
  });

  it('signs in with Google and shows a native failure text', async () => {
    const wait = deferred<unknown>();
    const { requests } = service(
      (request) => {
        if (request.path === '/auth/google/desktop' && request.method === 'GET') {
          return ok({ enabled: true, client_id: GOOGLE_CLIENT_ID });
        }
        if (request.path === '/auth/google/desktop') return ok({ access_token: 'g' });
        return undefined;
      },
      {
        oauth_google_begin: () => ({ auth_url: 'https://accounts.google.com/o/oauth2/v2/auth', attempt_id: 'a1' }),
        'opener|open_url': () => null,
        oauth_google_wait: () => wait.promise,
        oauth_google_cancel: () => null,
      },
    );
    openAt('/login');
    expect(await screen.findByText('atau')).toHaveClass('auth-atau');
    fireEvent.click(screen.getByRole('button', { name: 'Masuk dengan Google' }));
    const busy = await screen.findByRole('button', { name: 'Membuka browser…' });
    expect(busy).toBeDisabled();
    expect(busy).toHaveClass('w-full');
    // The form stays usable while the browser flow waits.
    expect(screen.getByRole('button', { name: 'Masuk' })).toBeEnabled();
    await act(async () => wait.reject('Menunggu login Google terlalu lama. Coba lagi.'));
    expect(await screen.findByText('Menunggu login Google terlalu lama. Coba lagi.')).toBeInTheDocument();

    wait.promise.catch(() => undefined);
    const second = deferred<unknown>();
    window.__LUMRA_IPC__!.invoke = ((original) => (cmd: string, args?: Record<string, unknown>) =>
      cmd === 'oauth_google_wait' ? second.promise : original(cmd, args))(window.__LUMRA_IPC__!.invoke);
    fireEvent.click(screen.getByRole('button', { name: 'Masuk dengan Google' }));
    await act(async () =>
      second.resolve({ client_id: GOOGLE_CLIENT_ID, code: 'c', code_verifier: 'v', redirect_uri: 'http://127.0.0.1:1/' }),
    );
    await waitFor(() => expect(currentRoute()).toBe('/'));
    expect(requests.filter((r) => r.path === '/auth/google/desktop').map((r) => r.method)).toEqual(['GET', 'GET', 'POST']);
  });
});

describe('registration screen', () => {
  it('registers, signs in and goes to the target as a new history entry', async () => {
    const { requests } = service((request) => (request.path === '/auth/register' ? ok({ id: 9 }, 201) : undefined));
    openAt('/register?redirect=%2Fsoal-saya');
    expect(await screen.findByRole('heading', { name: 'Buat akun' })).toBeInTheDocument();
    expect(screen.getByLabelText('Nama lengkap')).toHaveFocus();
    expect(screen.getByLabelText('Kata sandi')).toHaveAttribute('minlength', '6');
    expect(screen.getByText('Minimal 6 karakter.')).toBeInTheDocument();
    expect(screen.getByRole('link', { name: 'Masuk' })).toHaveAttribute('href', '#/login?redirect=%2Fsoal-saya');
    const user = userEvent.setup();
    await user.type(screen.getByLabelText('Nama lengkap'), 'Sari');
    await user.type(screen.getByLabelText('Email'), 'sari@lumra.test');
    await user.type(screen.getByLabelText('Kata sandi'), 'rahasia');
    const before = historyIndex()!;
    await user.click(screen.getByRole('button', { name: 'Daftar sekarang' }));
    await waitFor(() => expect(currentRoute()).toBe('/soal-saya'));
    expect(historyIndex()).toBe(before + 1);
    expect(requests.map((r) => r.path).filter((p) => p.startsWith('/auth/') && p !== '/auth/refresh')).toEqual([
      '/auth/register', '/auth/login', '/auth/me']);
  });

  it('shows the service message or its own sentence on failure', async () => {
    let reply: Reply = refused(422, 'Email sudah terdaftar.');
    service((request) => (request.path === '/auth/register' ? reply : undefined));
    openAt('/register');
    const user = userEvent.setup();
    await user.type(await screen.findByLabelText('Nama lengkap'), 'Sari');
    await user.type(screen.getByLabelText('Email'), 'sari@lumra.test');
    await user.type(screen.getByLabelText('Kata sandi'), 'rahasia');
    await user.click(screen.getByRole('button', { name: 'Daftar sekarang' }));
    expect(await screen.findByText('Email sudah terdaftar.')).toBeInTheDocument();
    reply = { status: 500, raw: 'oops' };
    await user.click(screen.getByRole('button', { name: 'Daftar sekarang' }));
    expect(await screen.findByText('Pendaftaran gagal. Coba lagi.')).toBeInTheDocument();
    expect(currentRoute()).toBe('/register');
  });
});
