import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { currentRoute, historyIndex, openAt } from '../../tests/renderApp';
import { deferred, installBridge, ok, refused, type Reply, type PartialRoute } from '../../tests/serviceDouble';
import { setAccessToken } from '../auth/session';
import { loadStartPage } from '../frame/pageLoad';

vi.mock('../frame/pageLoad', () => ({ reloadPage: vi.fn(), loadStartPage: vi.fn() }));

const ME = { id: 3, name: 'Budi', email: 'budi@lumra.test', role: 'admin', account_status: 'active' };

afterEach(() => {
  vi.useRealTimers();
  setAccessToken(null);
  delete window.__LUMRA_IPC__;
});

function service(more: PartialRoute, user = ME) {
  return installBridge(async (request) => {
    const answer = await more(request);
    if (answer) return answer;
    if (request.path === '/auth/refresh') return ok({ access_token: 't' });
    if (request.path === '/auth/me') return ok(user);
    return ok(null);
  });
}

async function openDialog() {
  openAt('/settings');
  fireEvent.click(await screen.findByRole('button', { name: 'Hapus Akun' }));
  return screen.getByRole('dialog', { name: 'Hapus Akun Lumra?' });
}

describe('account screen', () => {
  it('shows the profile', async () => {
    service(() => undefined);
    openAt('/account');
    expect(await screen.findByRole('heading', { name: 'Pengaturan Akun' })).toBeInTheDocument();
    const profile = screen.getByRole('heading', { name: 'Informasi Profil' }).parentElement!;
    expect(within(profile).getByText('Nama Lengkap').nextSibling).toHaveTextContent('Budi');
    expect(within(profile).getByText('Alamat Email').nextSibling).toHaveTextContent('budi@lumra.test');
    expect(within(profile).getByText('Tipe Akun / Peran').nextSibling).toHaveTextContent('Administrator');
  });

  it('keeps the submit button disabled until the exact phrase and a password are typed', async () => {
    const { requests } = service(() => undefined);
    const dialog = await openDialog();
    const user = userEvent.setup();
    const submit = within(dialog).getByRole('button', { name: 'Ya, Hapus Akun Saya' });
    await user.type(within(dialog).getByLabelText(/Masukkan Password/), 'rahasia');
    await user.type(within(dialog).getByLabelText(/untuk mengonfirmasi/), 'hapus akun');
    expect(submit).toBeDisabled();
    fireEvent.submit(submit.closest('form')!);
    expect(await within(dialog).findByText("Teks konfirmasi harus tepat 'HAPUS AKUN'")).toBeInTheDocument();

    await user.clear(within(dialog).getByLabelText(/untuk mengonfirmasi/));
    await user.type(within(dialog).getByLabelText(/untuk mengonfirmasi/), 'HAPUS AKUN');
    await user.clear(within(dialog).getByLabelText(/Masukkan Password/));
    expect(submit).toBeDisabled();
    fireEvent.submit(submit.closest('form')!);
    expect(await within(dialog).findByText('Password saat ini wajib diisi untuk verifikasi')).toBeInTheDocument();
    expect(requests.some((r) => r.path === '/account/deletion')).toBe(false);

    await user.type(within(dialog).getByLabelText(/Masukkan Password/), 'x');
    expect(submit).toBeEnabled();
  });

  it('shows the service message of a 401 in the dialog without refreshing the token', async () => {
    const { requests } = service((request) =>
      request.path === '/account/deletion' ? refused(401, 'Password salah.') : undefined,
    );
    const dialog = await openDialog();
    const user = userEvent.setup();
    await user.type(within(dialog).getByLabelText(/Masukkan Password/), 'salah');
    await user.type(within(dialog).getByLabelText(/untuk mengonfirmasi/), 'HAPUS AKUN');
    await user.click(within(dialog).getByRole('button', { name: 'Ya, Hapus Akun Saya' }));
    expect(await within(dialog).findByText('Password salah.')).toHaveClass('alert', 'alert-danger', 'mb-4');
    expect(requests.filter((r) => r.path === '/auth/refresh')).toHaveLength(1);
    expect(requests.find((r) => r.path === '/account/deletion')!.json()).toEqual({ password: 'salah', confirmation: 'HAPUS AKUN' });

    // "Batal" (or Escape) closes and clears; reopening starts empty.
    await user.click(within(dialog).getByRole('button', { name: 'Batal' }));
    expect(screen.queryByRole('dialog')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Hapus Akun' }));
    expect(screen.getByLabelText(/Masukkan Password/)).toHaveValue('');
    expect(screen.getByLabelText(/Masukkan Password/)).toHaveFocus();
    expect(screen.queryByText('Password salah.')).toBeNull();
    await user.keyboard('{Escape}');
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('ignores "Batal" while the request runs, then signs out after 3 seconds and lands on /login', async () => {
    const held = deferred<Reply>();
    const { requests } = service((request) => (request.path === '/account/deletion' ? held.promise : undefined));
    const dialog = await openDialog();
    const user = userEvent.setup();
    await user.type(within(dialog).getByLabelText(/Masukkan Password/), 'rahasia');
    await user.type(within(dialog).getByLabelText(/untuk mengonfirmasi/), 'HAPUS AKUN');
    await user.click(within(dialog).getByRole('button', { name: 'Ya, Hapus Akun Saya' }));
    expect(within(dialog).getByRole('button', { name: 'Memproses...' })).toBeDisabled();
    fireEvent.click(within(dialog).getByRole('button', { name: 'Batal' }));
    fireEvent.keyDown(within(dialog).getByLabelText(/Masukkan Password/), { key: 'Escape' });
    expect(screen.getByRole('dialog')).toBeInTheDocument();

    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'], shouldAdvanceTime: true });
    const index = historyIndex();
    await act(async () => held.resolve(ok({ deletion_scheduled_at: '2027-01-13T08:00:00Z' })));
    expect(await screen.findByText('Permintaan Penghapusan Akun Berhasil Dijadwalkan')).toBeInTheDocument();
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(screen.getByText(/13 Januari 2027/)).toBeInTheDocument();
    await act(async () => {
      await vi.advanceTimersByTimeAsync(2500);
    });
    expect(requests.some((r) => r.path === '/auth/logout')).toBe(false);
    await act(async () => {
      await vi.advanceTimersByTimeAsync(600);
    });
    await waitFor(() => expect(currentRoute()).toBe('/login'));
    expect(historyIndex()).toBe(index);
    expect(requests.some((r) => r.path === '/auth/logout')).toBe(true);
  });

  it('holds the focus while open, gives it back on close, and keeps the frame shortcuts asleep', async () => {
    service(() => undefined);
    openAt('/settings');
    const opener = await screen.findByRole('button', { name: 'Hapus Akun' });
    const user = userEvent.setup();
    await user.click(opener);
    const dialog = screen.getByRole('dialog', { name: 'Hapus Akun Lumra?' });
    for (let i = 0; i < 6; i += 1) {
      await user.keyboard(i % 2 ? '{Shift>}{Tab}{/Shift}{Tab}{Tab}' : '{Tab}');
      expect(dialog.contains(document.activeElement)).toBe(true);
    }
    await user.keyboard('{Control>}2{/Control}');
    await user.keyboard('{Control>}k{/Control}');
    expect(currentRoute()).toBe('/settings');
    expect(screen.queryByRole('dialog', { name: 'Buka halaman' })).toBeNull();
    await user.click(within(dialog).getByRole('button', { name: 'Batal' }));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(opener).toHaveFocus();
  });

  it('signs out 3 seconds after scheduling even when the learner has left the screen', async () => {
    const { requests } = service((request) =>
      request.path === '/account/deletion' ? ok({ deletion_scheduled_at: '2027-01-13T08:00:00Z' }) : undefined,
    );
    const dialog = await openDialog();
    const user = userEvent.setup();
    await user.type(within(dialog).getByLabelText(/Masukkan Password/), 'rahasia');
    await user.type(within(dialog).getByLabelText(/untuk mengonfirmasi/), 'HAPUS AKUN');
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'], shouldAdvanceTime: true });
    await user.click(within(dialog).getByRole('button', { name: 'Ya, Hapus Akun Saya' }));
    expect(await screen.findByText('Permintaan Penghapusan Akun Berhasil Dijadwalkan')).toBeInTheDocument();
    fireEvent.click(screen.getByRole('link', { name: 'Katalog belajar' }));
    await waitFor(() => expect(currentRoute()).toBe('/katalog'));
    await act(async () => {
      await vi.advanceTimersByTimeAsync(3100);
    });
    await waitFor(() => expect(currentRoute()).toBe('/login'));
    expect(requests.some((r) => r.path === '/auth/logout')).toBe(true);
  });

  it('falls back to its own sentence when the refusal has no message', async () => {
    service((request) => (request.path === '/account/deletion' ? { status: 500, raw: '' } : undefined));
    const dialog = await openDialog();
    const user = userEvent.setup();
    await user.type(within(dialog).getByLabelText(/Masukkan Password/), 'rahasia');
    await user.type(within(dialog).getByLabelText(/untuk mengonfirmasi/), 'HAPUS AKUN');
    await user.click(within(dialog).getByRole('button', { name: 'Ya, Hapus Akun Saya' }));
    expect(await within(dialog).findByText('Gagal memproses permintaan hapus akun')).toBeInTheDocument();
  });
});

describe('deletion-pending screen', () => {
  const pending = { ...ME, account_status: 'pending_deletion' };

  function statusService(status: Reply, cancel: Reply | Promise<Reply> = ok({ deletion_cancelled: true })) {
    return service((request) => {
      if (request.path === '/account/deletion' && request.method === 'GET') return status;
      if (request.path === '/account/deletion/cancel') return cancel;
      return undefined;
    }, pending);
  }

  it.each<[string, unknown, boolean]>([
    ['1 day', 1, true],
    ['2 days', 2, false],
    ['a missing value', undefined, true],
  ])('with %s remaining shows the urgent warning: %s', async (_name, days, urgent) => {
    statusService(ok({ deletion_scheduled_at: '2027-01-13T08:00:00Z', days_remaining: days, can_cancel: true }));
    openAt('/account/deletion-pending');
    expect(await screen.findByRole('heading', { name: 'Penghapusan Akun Dijadwalkan' })).toBeInTheDocument();
    expect(screen.queryByText(/kurang dari 24 jam lagi!/) !== null).toBe(urgent);
    expect(screen.getByText(`${typeof days === 'number' ? days : 0} Hari Lagi`)).toHaveClass(urgent ? 'badge-urgent' : 'badge-warning');
  });

  it('hides the cancel button only when can_cancel is exactly false', async () => {
    statusService(ok({ days_remaining: 0, can_cancel: false }));
    const view = openAt('/account/deletion-pending');
    expect(await screen.findByText(/Masa pembatalan 30 hari telah berakhir/)).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: /Batalkan Penghapusan Akun/ })).toBeNull();
    view.unmount();

    statusService(ok({ days_remaining: 5 }));
    openAt('/account/deletion-pending');
    expect(await screen.findByRole('button', { name: /Batalkan Penghapusan Akun/ })).toBeEnabled();
  });

  it('still shows the screen when loading fails, with "-" and 0 days', async () => {
    statusService(refused(500, 'Layanan sedang sibuk.'));
    openAt('/account/deletion-pending');
    expect(await screen.findByText('Layanan sedang sibuk.')).toBeInTheDocument();
    expect(screen.getByText('-')).toBeInTheDocument();
    expect(screen.getByText('0 Hari Lagi')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: /Batalkan Penghapusan Akun/ })).toBeInTheDocument();
  });

  it('changes nothing visible when the answer does not confirm the cancellation', async () => {
    statusService(ok({ days_remaining: 5 }), ok({ deletion_cancelled: false }));
    openAt('/account/deletion-pending');
    fireEvent.click(await screen.findByRole('button', { name: /Batalkan Penghapusan Akun/ }));
    await waitFor(() => expect(screen.getByRole('button', { name: /Batalkan Penghapusan Akun/ })).toBeEnabled());
    expect(screen.queryByText(/berhasil dibatalkan/)).toBeNull();
    expect(screen.queryByRole('alert')).toBeNull();
    expect(document.querySelector('.alert')).toBeNull();
  });

  it('cancels, shows the success banner and reloads the start page after 2 seconds', async () => {
    const held = deferred<Reply>();
    statusService(ok({ days_remaining: 5 }), held.promise);
    openAt('/account/deletion-pending');
    fireEvent.click(await screen.findByRole('button', { name: /Batalkan Penghapusan Akun/ }));
    expect(screen.getByRole('button', { name: /Membatalkan\.\.\./ })).toBeDisabled();
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'], shouldAdvanceTime: true });
    await act(async () => held.resolve(ok({ deletion_cancelled: true })));
    expect(await screen.findByText(/Penghapusan akun berhasil dibatalkan! Mengalihkan ke dashboard\.\.\./)).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: /Keluar \(Logout\)/ })).toBeNull();
    await act(async () => {
      await vi.advanceTimersByTimeAsync(1900);
    });
    expect(loadStartPage).not.toHaveBeenCalled();
    await act(async () => {
      await vi.advanceTimersByTimeAsync(200);
    });
    expect(loadStartPage).toHaveBeenCalledTimes(1);
  });

  it('signs out with the logout button and the guard takes the user to sign in', async () => {
    statusService(ok({ days_remaining: 5 }));
    openAt('/account/deletion-pending');
    fireEvent.click(await screen.findByRole('button', { name: /Keluar \(Logout\)/ }));
    await waitFor(() => expect(currentRoute()).toBe('/login'));
  });
});
