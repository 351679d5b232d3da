import { screen, within } from '@testing-library/react';
import { createRoutesFromElements, matchRoutes } from 'react-router';
import { afterEach, describe, expect, it } from 'vitest';
import { appRoutes } from '../../foundation/frame/routes';
import { openAt } from '../../tests/renderApp';
import { resetService, visitorService } from '../../tests/learningService';

afterEach(resetService);

/** Opens a page as a visitor and waits for its main heading. */
async function openPage(path: string) {
  const bridge = visitorService(() => undefined);
  openAt(path);
  await screen.findByRole('heading', { level: 1 }, { timeout: 5000 });
  return bridge;
}

const page = () => document.querySelector('.content-page') as HTMLElement;

/** The breadcrumb after "Beranda": each label with its link target, null for the current page. */
function trail() {
  const nav = screen.getByRole('navigation', { name: 'Breadcrumb' });
  return within(nav)
    .getAllByRole('listitem')
    .filter((item) => !item.classList.contains('breadcrumb-separator'))
    .slice(1)
    .map((item) => [item.textContent!.trim(), item.querySelector('a')?.getAttribute('href') ?? null]);
}

const ROUTES = createRoutesFromElements(appRoutes);

/** True when a `#/…` link reaches a route of the frame other than the not-found catch-all. */
function resolves(href: string): boolean {
  const [pathname] = href.slice(1).split('?');
  const matches = matchRoutes(ROUTES, pathname) ?? [];
  return matches.length > 0 && matches.at(-1)!.route.path !== '*';
}

describe('subject, topic and information pages', () => {
  it.each([
    ['/psikotes', [['Psikotes', null]], 'Katalog Psikotes Adaptif', 'Latihan Soal Psikotes Online Adaptif & Pembahasan', true],
    ['/psikotes/verbal', [['Psikotes', '#/psikotes'], ['Psikotes Verbal', null]], 'Psikotes Verbal',
      'Latihan Psikotes Verbal (Sinonim, Antonim & Analogi)', true],
    ['/psikotes/numerik', [['Psikotes', '#/psikotes'], ['Psikotes Numerik', null]], 'Psikotes Numerik',
      'Latihan Psikotes Numerik (Deret Angka & Hitung Cepat)', true],
    ['/psikotes/logika', [['Psikotes', '#/psikotes'], ['Psikotes Logika', null]], 'Psikotes Logika',
      'Latihan Psikotes Logika & Penalaran Silogisme', true],
    // Unknown topics read as the verbal topic, never as a not-found page.
    ['/psikotes/spasial', [['Psikotes', '#/psikotes'], ['Psikotes Verbal', null]], 'Psikotes Verbal',
      'Latihan Psikotes Verbal (Sinonim, Antonim & Analogi)', true],
    ['/psikotes/constructor', [['Psikotes', '#/psikotes'], ['Psikotes Verbal', null]], 'Psikotes Verbal',
      'Latihan Psikotes Verbal (Sinonim, Antonim & Analogi)', true],
    ['/bahasa-jepang', [['Bahasa Jepang', null]], 'Katalog Bahasa Jepang SRS',
      'Belajar Bahasa Jepang & Hafalan JLPT N5–N1 Adaptif', true],
    ['/bahasa-jepang/jlpt-n5', [['Bahasa Jepang', '#/bahasa-jepang'], ['JLPT N5', null]], 'JLPT N5 SRS',
      'Belajar Bahasa Jepang JLPT N5 (Kosakata & Kanji Dasar)', true],
    ['/bahasa-jepang/jlpt-n4', [['Bahasa Jepang', '#/bahasa-jepang'], ['JLPT N4', null]], 'JLPT N4 SRS',
      'Belajar Bahasa Jepang JLPT N4 (Grammar & Vocab)', true],
    // Unknown levels read as N5.
    ['/bahasa-jepang/jlpt-n1', [['Bahasa Jepang', '#/bahasa-jepang'], ['JLPT N5', null]], 'JLPT N5 SRS',
      'Belajar Bahasa Jepang JLPT N5 (Kosakata & Kanji Dasar)', true],
    ['/bahasa-inggris', [['Bahasa Inggris', null]], 'Katalog Bahasa Inggris Adaptif',
      'Latihan Bahasa Inggris Adaptif (Grammar & Vocab A1–C2)', true],
    ['/bahasa-inggris/grammar', [['Bahasa Inggris', '#/bahasa-inggris'], ['Grammar', null]], 'Grammar & Structure',
      'Latihan Grammar Bahasa Inggris Adaptif (Tenses & Structure)', true],
    ['/matematika', [['Matematika', null]], 'Katalog Matematika Adaptif',
      'Latihan Soal Matematika Adaptif & Pembahasan Lengkap', true],
    ['/tentang', [['Tentang Lumra', null]], 'Tentang Platform', 'Metode Pembelajaran Adaptif Lumra', false],
    ['/kebijakan-privasi', [['Kebijakan Privasi', null]], null, 'Kebijakan Privasi Lumra', false],
    ['/syarat-ketentuan', [['Syarat & Ketentuan', null]], null, 'Syarat dan Ketentuan Layanan', false],
  ])('%s', async (path, crumbs, badge, heading, related) => {
    const bridge = await openPage(path);
    expect(screen.getByRole('heading', { level: 1 })).toHaveTextContent(heading);
    expect(trail()).toEqual(crumbs);
    const badges = Array.from(page().querySelectorAll('.content-hero .badge'), (b) => b.textContent);
    expect(badges).toEqual(badge === null ? [] : [badge]);

    // Landing and topic pages end with the related-practice list; information pages carry none.
    const list = screen.queryByRole('region', { name: 'Jelajahi Subtopik & Kategori Terkait' });
    expect(list !== null).toBe(related);
    if (related) expect(page().lastElementChild).toBe(list);
    if (related) {
      const marked = Array.from(list!.querySelectorAll('.related-current'), (a) => a.getAttribute('href'));
      const own = Array.from(list!.querySelectorAll('ul a'), (a) => a.getAttribute('href')).filter((h) => h === `#${path}`);
      expect(marked).toEqual(own);
    }

    // Every in-app link leads to a page of the frame.
    const links = Array.from(page().querySelectorAll('a'), (a) => a.getAttribute('href')!);
    expect(links.length).toBeGreaterThan(0);
    expect(links.filter((href) => !href.startsWith('#/') || !resolves(href))).toEqual([]);

    // Compiled-in content: nothing is asked of the service beyond the session restore.
    expect(bridge.requests.map((r) => r.path)).toEqual(['/auth/refresh']);
  });

  it('the link check itself tells a page from the not-found route', () => {
    expect(resolves('#/psikotes/apa-saja')).toBe(true);
    expect(resolves('#/artikel/psikotes/panduan/strategi-mengatur-waktu-saat-psikotes')).toBe(true);
    expect(resolves('#/bahasa-inggris/vocab')).toBe(false);
    expect(resolves('#/psikotes/verbal/lagi')).toBe(false);
  });
});

describe('numbered sections', () => {
  it.each([
    ['/kebijakan-privasi', ['1. Pengumpulan Informasi', '2. Keamanan & Penggunaan Data', '3. Masa Tenggang Penghapusan Akun (30 Hari)']],
    ['/syarat-ketentuan', ['1. Ketentuan Penggunaan', '2. Hak Kekayaan Intelektual']],
  ])('%s numbers its sections from 1 without gaps', async (path, headings) => {
    await openPage(path);
    const shown = Array.from(page().querySelectorAll('.legal-body h2'), (h) => h.textContent);
    expect(shown).toEqual(headings);
    expect(screen.getByText('Terakhir diperbarui: 20 Agustus 2026')).toHaveClass('muted');
    // Each section says something under its heading.
    for (const section of page().querySelectorAll('.legal-body section')) {
      expect(section.querySelector('p')?.textContent?.length).toBeGreaterThan(40);
    }
  });

  it('the privacy page keeps its published first paragraphs', async () => {
    await openPage('/kebijakan-privasi');
    const firsts = Array.from(page().querySelectorAll('.legal-body section'), (s) => s.querySelector('p')!.textContent);
    expect(firsts[1]).toBe(
      'Data pribadi Anda digunakan secara eksklusif untuk personalisasi pembelajaran dan pengelolaan akun. Lumra tidak menjual atau menyewakan informasi pribadi Anda kepada pihak ketiga mana pun. Sandi disimpan menggunakan enkripsi hashing satu arah (bcrypt).',
    );
    expect(firsts[2]).toBe(
      'Jika Anda meminta penghapusan akun, akun akan memasuki masa tenggang (Grace Period) selama 30 hari. Selama periode ini Anda dapat membatalkan permintaan. Setelah 30 hari, seluruh data personal dan progres belajar akan dihapus permanen.',
    );
  });
});

describe('topic page', () => {
  it('shows each example with lettered options and the answer line', async () => {
    await openPage('/psikotes/numerik');
    const examples = Array.from(page().querySelectorAll('.example-list > li'));
    expect(examples).toHaveLength(3);
    const [first, , third] = examples;
    expect(first.querySelector('strong')!.textContent).toBe('2, 5, 11, 23, 47, …');
    expect(Array.from(first.querySelectorAll('.example-options li'), (li) => li.textContent)).toEqual([
      'A. 71', 'B. 94', 'C. 95', 'D. 96',
    ]);
    expect(first.querySelector('p.muted')!.textContent).toBe(
      'Jawaban: C. 95. Selisih antarsuku adalah 3, 6, 12, 24: selalu dua kali selisih sebelumnya. Selisih berikutnya 48, sehingga 47 + 48 = 95.',
    );
    expect(third.querySelector('p.muted strong')!.textContent).toBe('Jawaban: B. Rp200.000.');

    expect(screen.getByRole('heading', { name: 'Cakupan Materi Psikotes Numerik' })).toBeInTheDocument();
    expect(screen.getByRole('heading', { name: 'Contoh Soal Psikotes Numerik dan Pembahasannya' })).toBeInTheDocument();
    expect(screen.getByRole('heading', { name: 'Kiat Mengerjakan Psikotes Numerik' })).toBeInTheDocument();
    expect(screen.getByRole('link', { name: 'Kembali ke Katalog Psikotes' })).toHaveAttribute('href', '#/psikotes');
    const further = screen.getByText(/^Baca juga:/);
    expect(further.textContent).toBe(
      'Baca juga: Cara Mengerjakan Soal Deret Angka Psikotes · Cara Mengerjakan Tes Pauli dan Kraepelin + Tips Latihan · Strategi Mengatur Waktu Saat Mengerjakan Psikotes',
    );
  });

  it('the level page names its level in the panel text', async () => {
    await openPage('/bahasa-jepang/jlpt-n4');
    expect(
      screen.getByText(
        'Setiap kartu JLPT N4 diuji dengan mengingat artinya terlebih dahulu. Kartu yang Anda nilai Lupa akan dijadwalkan ulang dalam 1-10 menit, sedangkan kartu Mudah berpindah ke interval ulasan bertahap.',
      ),
    ).toBeInTheDocument();
    expect(Array.from(page().querySelectorAll('.check-card h3'), (h) => h.textContent)).toEqual([
      'Kanji N4 (300 Kanji Utama)', 'Tata Bahasa Bentuk Te, Ta, Nai', 'Kosakata Percakapan Kerja & Sekolah',
      'Pemahaman Kalimat Majemuk',
    ]);
  });
});

describe('psychological-test landing', () => {
  it('links the four categories, the eight guides in order and the two article lists', async () => {
    await openPage('/psikotes');
    const cards = Array.from(page().querySelectorAll('.subject-card h3 a'), (a) => [a.textContent, a.getAttribute('href')]);
    expect(cards).toEqual([
      ['Psikotes Verbal', '#/psikotes/verbal'],
      ['Psikotes Numerik & Deret Angka', '#/psikotes/numerik'],
      ['Psikotes Logika & Silogisme', '#/psikotes/logika'],
      ['Psikotes Spasial & Gambar', '#/artikel/psikotes/spasial'],
    ]);
    const guides = Array.from(page().querySelectorAll('.guide-list a'), (a) => a.getAttribute('href')!.split('/').at(-1));
    expect(guides).toEqual([
      'jenis-jenis-tes-psikotes-kerja', 'cara-mengerjakan-tes-pauli-dan-kraepelin', 'cara-mengerjakan-tes-wartegg',
      'tes-kepribadian-psikotes-disc-epps-papi-kostick', 'cara-mengerjakan-soal-deret-angka-psikotes',
      'tes-menggambar-pohon-orang-dan-rumah-psikotes', 'strategi-mengatur-waktu-saat-psikotes',
      'persiapan-psikotes-sehari-sebelum-dan-hari-h',
    ]);
    const row = page().querySelector('.guide-list + p')!;
    expect(row.textContent).toBe('Semua panduan persiapan · Panduan soal spasial per jenis, lengkap dengan latihan');
    expect(Array.from(row.querySelectorAll('a'), (a) => a.getAttribute('href'))).toEqual([
      '#/artikel/psikotes/panduan', '#/artikel/psikotes/spasial',
    ]);
    expect(Array.from(page().querySelectorAll('.why-list strong'), (s) => s.textContent)).toEqual([
      'Algoritme Adaptif Kelemahan:', 'Analisis Waktu Pengerjaan:', 'Pembahasan Terstruktur:',
    ]);
    expect(page().querySelectorAll('.faq-item h3')).toHaveLength(2);
  });
});
