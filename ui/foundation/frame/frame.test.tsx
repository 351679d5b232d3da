import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { currentRoute, openAt } from '../../tests/renderApp';
import { installBridge, ok, refused, type SeenRequest } from '../../tests/serviceDouble';
import { setAccessToken } from '../auth/session';
import { API_ORIGIN } from '../config';
import { AppErrorBoundary } from './AppErrorBoundary';
import { confirmAction } from './confirmAction';
import { finderMatches, pageTitle } from './navigation';

const ME = { id: 1, name: 'sari', email: 'sari@lumra.test', role: 'user', account_status: 'active' };

afterEach(() => {
  setAccessToken(null);
  delete window.__LUMRA_IPC__;
  localStorage.clear();
});

function signedIn(user: Record<string, unknown> = ME, more: (r: SeenRequest) => ReturnType<typeof ok> | undefined = () => undefined) {
  return installBridge((request) => {
    const answer = more(request);
    if (answer) return answer;
    if (request.path === '/auth/refresh') return ok({ access_token: 't' });
    if (request.path === '/auth/me') return ok(user);
    return ok(null);
  }, { 'opener|open_url': () => null });
}

function signedOut() {
  return installBridge(() => refused(401), { 'opener|open_url': () => null });
}

async function ready() {
  await screen.findByRole('contentinfo');
  await waitFor(() => expect(screen.queryByText('Memuat…')).toBeNull());
}

describe('page titles', () => {
  it.each([
    ['/', 'Beranda'],
    ['/subjects/4', 'Topik belajar'],
    ['/soal-saya/12', 'Koleksi soal'],
    ['/artikel/psikotes', 'Baca artikel'],
    ['/versus/ABCD', 'Ruang Versus'],
    ['/study', 'Sesi belajar'],
    ['/account', 'Pengaturan'],
    ['/account/deletion-pending', 'Status akun'],
    ['/syarat-ketentuan', 'Syarat dan ketentuan'],
    ['/psikotes', 'Psikotes'],
    ['/psikotes/spasial', 'Katalog belajar'],
    ['/bahasa-inggris/grammar', 'Katalog belajar'],
    ['/tidak-ada', 'Katalog belajar'],
    ['/constructor', 'Katalog belajar'],
  ])('%s is titled %s', (path, title) => {
    expect(pageTitle(path)).toBe(title);
  });

  it('shows the title in the breadcrumb, not in the document title', async () => {
    signedOut();
    document.title = 'Lumra';
    openAt('/artikel/psikotes');
    await ready();
    expect(within(screen.getByRole('banner')).getByText('Baca artikel')).toBeInTheDocument();
    expect(document.title).toBe('Lumra');
  });
});

describe('keyboard and page finder', () => {
  it('Ctrl+digit navigates, but not from inside a field', async () => {
    signedOut();
    openAt('/login');
    await ready();
    const field = await screen.findByLabelText('Email');
    fireEvent.keyDown(field, { key: '2', ctrlKey: true });
    expect(currentRoute()).toBe('/login');
    fireEvent.keyDown(window, { key: '2', ctrlKey: true, altKey: true });
    expect(currentRoute()).toBe('/login');
    fireEvent.keyDown(document.body, { key: '2', ctrlKey: true });
    await waitFor(() => expect(currentRoute()).toBe('/katalog'));
    fireEvent.keyDown(document.body, { key: '4', ctrlKey: true });
    expect(currentRoute()).toBe('/katalog');
  });

  it('Ctrl+K opens the finder even from a field; filtering uses Indonesian lower-casing', async () => {
    signedOut();
    openAt('/login');
    await ready();
    fireEvent.keyDown(await screen.findByLabelText('Email'), { key: 'k', ctrlKey: true });
    const dialog = await screen.findByRole('dialog', { name: 'Buka halaman' });
    const field = within(dialog).getByLabelText('Cari halaman');
    expect(field).toHaveFocus();
    expect(within(dialog).getAllByRole('option')).toHaveLength(7);

    const user = userEvent.setup();
    await user.type(field, 'GATURA');
    expect(within(dialog).getAllByRole('option').map((o) => o.textContent)).toEqual(['Pengaturan']);

    await user.clear(field);
    await user.type(field, 'zzz');
    expect(within(dialog).getByText('Halaman tidak ditemukan. Coba kata lain.')).toBeInTheDocument();
    await user.keyboard('{Enter}');
    expect(screen.getByRole('dialog', { name: 'Buka halaman' })).toBeInTheDocument();
    expect(currentRoute()).toBe('/login');

    expect(finderMatches('Tentang Lumra', 'LUMRA')).toBe(true);
    expect(finderMatches('Artikel', 'İ')).toBe(false);
  });

  it('finds the subject landing pages and the guides by name once the user types', async () => {
    signedOut();
    openAt('/login');
    await ready();
    const user = userEvent.setup();
    await user.click(screen.getByRole('button', { name: 'Temukan halaman' }));
    const dialog = screen.getByRole('dialog', { name: 'Buka halaman' });
    const field = within(dialog).getByLabelText('Cari halaman');
    await user.type(field, 'jlpt n4');
    expect(within(dialog).getAllByRole('option').map((o) => o.textContent)).toEqual([
      'Bahasa Jepang JLPT N4 (Grammar & Vocab)',
    ]);
    await user.clear(field);
    await user.type(field, 'WARTEGG');
    expect(within(dialog).getAllByRole('option').map((o) => o.textContent)).toEqual(['Tes Wartegg']);
    await user.keyboard('{Enter}');
    expect(currentRoute()).toBe('/artikel/psikotes/panduan/cara-mengerjakan-tes-wartegg');
  });

  it('arrows move the selection cyclically and Enter opens it', async () => {
    signedOut();
    openAt('/login');
    await ready();
    const user = userEvent.setup();
    await user.click(screen.getByRole('button', { name: 'Temukan halaman' }));
    const dialog = screen.getByRole('dialog', { name: 'Buka halaman' });
    await user.type(within(dialog).getByLabelText('Cari halaman'), 'a');
    const labels = within(dialog).getAllByRole('option').map((o) => o.textContent);
    const selected = () => within(dialog).getByRole('option', { selected: true }).textContent;
    expect(selected()).toBe(labels[0]);
    await user.keyboard('{ArrowUp}');
    expect(selected()).toBe(labels.at(-1));
    await user.keyboard('{ArrowDown}{ArrowDown}');
    expect(selected()).toBe(labels[1]);
    expect(within(dialog).getByRole('option', { name: labels[1]! })).toHaveClass('selected');
    expect(within(dialog).getByLabelText('Cari halaman')).toHaveFocus();
    // A screen reader hears the selected page while the focus stays in the field.
    const field = within(dialog).getByRole('combobox', { name: 'Cari halaman' });
    expect(document.getElementById(field.getAttribute('aria-activedescendant')!)).toHaveTextContent(labels[1]!);
    await user.keyboard('{Enter}');
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(screen.getByRole('button', { name: 'Temukan halaman' })).toHaveFocus();
    expect(currentRoute()).toBe('/katalog'); // "Katalog belajar" is the second label holding an "a"
  });

  it('moves the focus to the page after a sidebar link, and leaves it where a screen put it', async () => {
    signedOut();
    openAt('/katalog');
    await ready();
    const user = userEvent.setup();
    await user.click(screen.getByRole('link', { name: 'Beranda' }));
    await waitFor(() => expect(screen.getByRole('main')).toHaveFocus());
    await user.click(within(screen.getByRole('complementary', { name: 'Panel navigasi' })).getByRole('link', { name: 'Masuk ke akun' }));
    await waitFor(() => expect(currentRoute()).toBe('/login'));
    expect(screen.getByLabelText('Email')).toHaveFocus();
  });

  it('Escape, the close button and Ctrl+K close it and return focus to the finder button', async () => {
    signedOut();
    openAt('/login');
    await ready();
    const user = userEvent.setup();
    const button = screen.getByRole('button', { name: 'Temukan halaman' });
    for (const close of [
      () => user.keyboard('{Escape}'),
      () => user.click(screen.getByRole('button', { name: 'Tutup pencarian' })),
      () => user.keyboard('{Control>}k{/Control}'),
    ]) {
      await user.click(button);
      expect(screen.getByRole('dialog', { name: 'Buka halaman' })).toBeInTheDocument();
      await close();
      expect(screen.queryByRole('dialog')).toBeNull();
      expect(button).toHaveFocus();
    }
  });

  it('Tab stays inside the finder', async () => {
    signedOut();
    openAt('/login');
    await ready();
    const user = userEvent.setup();
    await user.click(screen.getByRole('button', { name: 'Temukan halaman' }));
    const dialog = screen.getByRole('dialog', { name: 'Buka halaman' });
    for (let i = 0; i < 12; i += 1) {
      await user.tab();
      expect(dialog).toContainElement(document.activeElement as HTMLElement);
    }
    await user.tab({ shift: true });
    expect(dialog).toContainElement(document.activeElement as HTMLElement);
  });
});

describe('confirmation dialog', () => {
  it('a second request answers the first with no; the buttons and Escape answer', async () => {
    signedOut();
    openAt('/login');
    await ready();
    let first: Promise<boolean>;
    act(() => {
      first = confirmAction('Hapus koleksi A?');
    });
    expect(await screen.findByText('Hapus koleksi A?')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Batal' })).toHaveFocus();
    let second: Promise<boolean>;
    act(() => {
      second = confirmAction('Hapus koleksi B?');
    });
    await expect(first!).resolves.toBe(false);
    expect(screen.queryByText('Hapus koleksi A?')).toBeNull();
    const dialog = screen.getByRole('alertdialog');
    expect(within(dialog).getByRole('heading', { name: 'Konfirmasi' })).toBeInTheDocument();
    expect(within(dialog).getByText('Hapus koleksi B?')).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Lanjutkan' }));
    await expect(second!).resolves.toBe(true);
    expect(screen.queryByRole('alertdialog')).toBeNull();

    let third: Promise<boolean>;
    act(() => {
      third = confirmAction('Keluar?');
    });
    fireEvent.mouseDown(document.querySelector('.desktop-modal-backdrop')!);
    fireEvent.click(document.querySelector('.desktop-modal-backdrop')!);
    expect(screen.getByRole('alertdialog')).toBeInTheDocument();
    fireEvent.keyDown(screen.getByRole('alertdialog'), { key: 'Escape' });
    await expect(third!).resolves.toBe(false);
  });

  it('answers an open request with no when the frame goes away', async () => {
    signedOut();
    const view = openAt('/login');
    await ready();
    let pending: Promise<boolean>;
    act(() => {
      pending = confirmAction('Lanjut?');
    });
    await screen.findByRole('alertdialog');
    view.unmount();
    await expect(pending!).resolves.toBe(false);
  });
});

describe('outside links', () => {
  function addLink(href: string, text: string) {
    const link = document.createElement('a');
    link.setAttribute('href', href);
    link.textContent = text;
    const span = document.createElement('span');
    span.textContent = ' di sini';
    link.append(span);
    document.querySelector('.desktop-page')!.append(link);
    return span;
  }

  it('opens allowed links in the system browser and never in the window', async () => {
    const { invoke } = signedOut();
    openAt('/login');
    await ready();
    const inner = addLink('HTTPS://lumra.test/bantuan', 'Bantuan');
    // A screen that stops the click on its way up must not let the link open in the window.
    document.querySelector('.desktop-page')!.addEventListener('click', (e) => e.stopPropagation());
    const event = new MouseEvent('click', { bubbles: true, cancelable: true });
    inner.dispatchEvent(event);
    expect(event.defaultPrevented).toBe(true);
    await waitFor(() => expect(invoke).toHaveBeenCalledWith('opener|open_url', { url: 'https://lumra.test/bantuan' }, undefined));
  });

  it.each(['https://evil.test/', 'tel:+62211234', 'http://lumra.test/', 'javascript:alert(1)', '  JavaScript:alert(1)', '//evil.test/x', ' data:text/html,x'])('refuses %j and says so', async (href) => {
    const { invoke } = signedOut();
    openAt('/login');
    await ready();
    const inner = addLink(href, 'Tautan');
    const event = new MouseEvent('click', { bubbles: true, cancelable: true });
    inner.dispatchEvent(event);
    expect(event.defaultPrevented).toBe(true);
    expect(await screen.findByText('Tautan belum dapat dibuka.')).toBeInTheDocument();
    expect(invoke.mock.calls.map(([cmd]) => cmd)).not.toContain('opener|open_url');
    fireEvent.click(screen.getByRole('button', { name: 'Lanjutkan' }));
    expect(screen.queryByRole('alertdialog')).toBeNull();
  });

  it('judges the address the browser would follow, not the raw attribute', async () => {
    const { invoke } = signedOut();
    openAt('/login');
    await ready();
    const inner = addLink('  HTTPS://lumra.test/bantuan', 'Bantuan');
    const event = new MouseEvent('click', { bubbles: true, cancelable: true });
    inner.dispatchEvent(event);
    expect(event.defaultPrevented).toBe(true);
    await waitFor(() => expect(invoke).toHaveBeenCalledWith('opener|open_url', { url: 'https://lumra.test/bantuan' }, undefined));
  });

  it('leaves in-app links alone', async () => {
    const { invoke } = signedOut();
    openAt('/login');
    await ready();
    const inner = addLink('#/katalog', 'Katalog');
    const event = new MouseEvent('click', { bubbles: true, cancelable: true });
    inner.dispatchEvent(event);
    expect(event.defaultPrevented).toBe(false);
    expect(invoke.mock.calls.map(([cmd]) => cmd)).not.toContain('opener|open_url');
  });
});

describe('media addresses', () => {
  it('puts the service origin in front of media paths inserted by screens, once', async () => {
    const load = vi.spyOn(HTMLMediaElement.prototype, 'load').mockImplementation(() => undefined);
    signedOut();
    openAt('/login');
    await ready();
    const page = document.querySelector('.desktop-page')!;
    page.insertAdjacentHTML(
      'beforeend',
      `<img id="a" src="/media/x.png"><img id="b" src="https://cdn.lumra.test/media/y.png">
       <audio id="c"><source id="d" src="/api/v1/media/z.mp3"></audio><img id="e" src="/gambar/z.png">`,
    );
    await waitFor(() => expect(document.getElementById('a')).toHaveAttribute('src', `${API_ORIGIN}/media/x.png`));
    expect(document.getElementById('b')).toHaveAttribute('src', 'https://cdn.lumra.test/media/y.png');
    expect(document.getElementById('d')).toHaveAttribute('src', `${API_ORIGIN}/api/v1/media/z.mp3`);
    expect(document.getElementById('e')).toHaveAttribute('src', '/gambar/z.png');
    // A changed <source> only takes effect once its media element reloads.
    expect(load.mock.contexts).toContain(document.getElementById('c'));

    document.getElementById('b')!.setAttribute('src', '/media/baru.png');
    await waitFor(() => expect(document.getElementById('b')).toHaveAttribute('src', `${API_ORIGIN}/media/baru.png`));
  });
});

describe('layout', () => {
  it('remembers the collapsed sidebar in local storage', async () => {
    localStorage.setItem('lumra:sidebar-collapsed', 'true');
    signedOut();
    openAt('/login');
    await ready();
    const toggle = screen.getByRole('button', { name: 'Perluas sidebar' });
    expect(toggle).toHaveAttribute('aria-expanded', 'false');
    expect(document.querySelector('.desktop-frame')).toHaveClass('is-collapsed');
    fireEvent.click(toggle);
    expect(screen.getByRole('button', { name: 'Ringkas sidebar' })).toHaveAttribute('aria-expanded', 'true');
    expect(localStorage.getItem('lumra:sidebar-collapsed')).toBe('false');
  });

  it('starts expanded and keeps working when storage throws', async () => {
    const get = vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new Error('denied');
    });
    const set = vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new Error('denied');
    });
    signedOut();
    openAt('/login');
    await ready();
    fireEvent.click(screen.getByRole('button', { name: 'Ringkas sidebar' }));
    expect(screen.getByRole('button', { name: 'Perluas sidebar' })).toBeInTheDocument();
    expect(get).toHaveBeenCalled();
    expect(set).toHaveBeenCalled();
  });

  it('disables back on / right after start; elsewhere without history it goes to /', async () => {
    signedOut();
    const view = openAt('/');
    await ready();
    expect(screen.getByRole('button', { name: 'Kembali' })).toBeDisabled();
    view.unmount();

    openAt('/katalog');
    await ready();
    const back = screen.getByRole('button', { name: 'Kembali' });
    expect(back).toBeEnabled();
    fireEvent.click(back);
    await waitFor(() => expect(currentRoute()).toBe('/'));
  });

  it('marks the active navigation item, home only on / itself', async () => {
    signedOut();
    openAt('/versus/ABCD');
    await ready();
    const nav = screen.getByRole('navigation', { name: 'Navigasi utama' });
    expect(within(nav).getByRole('link', { name: 'Versus' })).toHaveClass('active');
    expect(within(nav).getByRole('link', { name: 'Beranda' })).not.toHaveClass('active');
    expect(within(nav).getByRole('link', { name: 'Katalog belajar' })).toHaveTextContent('2');
  });

  it.each<[unknown, string]>([
    [{ platform: 'linux' }, 'Lumra untuk Linux'],
    [{ platform: 'windows' }, 'Lumra untuk Windows'],
    [{ platform: 'constructor' }, 'Lumra Desktop'],
    [undefined, 'Lumra Desktop'],
  ])('names the system the shell reports (%j) in the status bar', async (info, line) => {
    window.__LUMRA_OS__ = info as Window['__LUMRA_OS__'];
    try {
      signedOut();
      openAt('/login');
      await ready();
      expect(within(screen.getByRole('contentinfo')).getByText(line)).toBeInTheDocument();
    } finally {
      delete window.__LUMRA_OS__;
    }
  });

  it('shows the offline banner and status while offline', async () => {
    signedOut();
    openAt('/login');
    await ready();
    expect(screen.getByText('Jaringan tersedia')).toBeInTheDocument();
    act(() => {
      window.dispatchEvent(new Event('offline'));
    });
    expect(screen.getByRole('status')).toHaveTextContent(
      'Anda sedang offline. Sambungkan kembali untuk memuat materi dan menyimpan jawaban.');
    expect(screen.getByText('Offline')).toBeInTheDocument();
    act(() => {
      window.dispatchEvent(new Event('online'));
    });
    expect(screen.queryByText('Offline')).toBeNull();
  });

  it('shows the start-up error banner when the session could not be restored', async () => {
    installBridge(() => {
      throw 'Tidak dapat terhubung ke server Lumra.';
    });
    openAt('/login');
    expect(await screen.findByRole('alert')).toHaveTextContent(
      'Sesi belum dapat dipulihkan. Periksa koneksi dan muat ulang aplikasi.');
    expect(screen.getByRole('button', { name: 'Muat ulang' })).toBeInTheDocument();
  });

  it('offers focus mode on /study only, and a route change turns it off', async () => {
    signedIn();
    openAt('/study');
    await ready();
    expect(document.querySelector('main')).toHaveClass('desktop-study-workspace');
    expect(screen.getByText('Sesi belajar', { selector: 'footer *' })).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Mode fokus' }));
    expect(screen.getByRole('button', { name: 'Tampilkan navigasi' })).toHaveAttribute('aria-pressed', 'true');
    expect(document.querySelector('.desktop-frame')).toHaveClass('is-focus');
    fireEvent.keyDown(document.body, { key: '2', ctrlKey: true });
    await waitFor(() => expect(currentRoute()).toBe('/katalog'));
    expect(document.querySelector('.desktop-frame')).not.toHaveClass('is-focus');
    expect(screen.queryByRole('button', { name: 'Mode fokus' })).toBeNull();
  });

  it('shows the profile block of a signed-in user and signs out from it', async () => {
    const { requests } = signedIn();
    openAt('/katalog');
    await ready();
    const panel = await screen.findByRole('complementary', { name: 'Panel navigasi' });
    await waitFor(() => expect(within(panel).getByText('Akun pribadi')).toBeInTheDocument());
    expect(within(panel).getByText('S')).toBeInTheDocument();
    fireEvent.click(within(panel).getByRole('button', { name: 'Keluar dari akun' }));
    expect(await within(panel).findByText('Pengunjung')).toBeInTheDocument();
    expect(within(panel).getByRole('link', { name: 'Masuk ke akun' })).toHaveAttribute('href', '#/login');
    expect(requests.at(-1)!.path).toBe('/auth/logout');
  });
});

describe('guards', () => {
  it('sends a visitor from a guarded page to /login', async () => {
    signedOut();
    openAt('/soal-saya?tab=2');
    expect(await screen.findByRole('heading', { name: 'Masuk' })).toBeInTheDocument();
    expect(currentRoute()).toBe('/login');
  });

  it('sends an account pending deletion to its status page; / shows it in place', async () => {
    signedIn({ ...ME, account_status: 'pending_deletion' }, (request) =>
      request.path === '/account/deletion' ? ok({ days_remaining: 12, can_cancel: true }) : undefined,
    );
    const view = openAt('/soal-saya');
    expect(await screen.findByRole('heading', { name: 'Penghapusan Akun Dijadwalkan' })).toBeInTheDocument();
    expect(currentRoute()).toBe('/account/deletion-pending');
    view.unmount();

    openAt('/');
    expect(await screen.findByRole('heading', { name: 'Penghapusan Akun Dijadwalkan' })).toBeInTheDocument();
    expect(currentRoute()).toBe('/');
  });

  it('shows the not-found page for unknown paths', async () => {
    signedOut();
    openAt('/tidak/ada');
    expect(await screen.findByRole('heading', { name: 'Halaman tidak ditemukan' })).toBeInTheDocument();
    expect(screen.getByRole('link', { name: 'Kembali ke beranda' })).toHaveAttribute('href', '#/');
  });
});

describe('AppErrorBoundary', () => {
  it('replaces the interface by the crash screen and logs the failure', () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    function Broken(): never {
      throw new Error('rusak');
    }
    render(
      <AppErrorBoundary>
        <Broken />
      </AppErrorBoundary>,
    );
    expect(screen.getByRole('heading', { name: 'Terjadi kesalahan.' })).toBeInTheDocument();
    expect(screen.getByText('Aplikasi mengalami masalah yang tidak terduga. Memuat ulang biasanya menyelesaikannya.'))
      .toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Muat Ulang' })).toHaveClass('primary');
    expect(log.mock.calls.some(([first, error]) => first === 'Lumra Desktop crashed:' && (error as Error).message === 'rusak'))
      .toBe(true);
  });
});
