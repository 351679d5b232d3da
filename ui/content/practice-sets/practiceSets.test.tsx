import { fireEvent, render, screen, within } from '@testing-library/react';
import { MemoryRouter, Route, Routes } from 'react-router';
import { describe, expect, it } from 'vitest';
import { ArticleImage } from '../ArticleImage';
import { practiceSetPath } from '../formats';
import { PracticeSetPage } from './PracticeSetPage';
import { familyOrder, practiceSets, storedSets } from './records';
import { practiceSetSummaries } from './summaries';

// The published table of sets: family, slug, name and difficulty range, in family order.
const TABLE: [string, string, string, number, number][] = [
  ['jaring_benda', 'cara-mengerjakan-soal-jaring-jaring-kubus', 'Jaring-jaring Bangun Ruang', 3, 5],
  ['siluet_berlekuk', 'soal-rotasi-bangun-datar-psikotes', 'Rotasi Siluet Berlekuk', 2, 5],
  ['lipatan_potongan', 'soal-lipatan-kertas-dan-potongan-psikotes', 'Lipatan dan Potongan Kertas', 3, 4],
  ['roda_sabuk', 'soal-arah-putaran-roda-dan-sabuk', 'Roda, Sabuk, dan Roda Gigi', 2, 5],
  ['jalur_bercabang', 'soal-menelusuri-jalur-dan-labirin-psikotes', 'Penelusuran Jalur Bercabang', 3, 5],
  ['keping_pelengkap', 'soal-keping-pelengkap-psikotes', 'Keping Pelengkap', 2, 5],
  ['lapisan_transparan', 'soal-lapisan-transparan-psikotes', 'Lapisan Transparan', 3, 4],
  ['piringan_radial', 'soal-perputaran-piringan-sektor', 'Perputaran Piringan Sektor', 2, 3],
  ['anyaman_pita', 'soal-urutan-lapisan-anyaman-pita', 'Urutan Lapisan Anyaman', 3, 4],
  ['tampak_bangunan', 'soal-tampak-bangunan-dari-denah', 'Tampak Bangunan dari Denah', 2, 5],
];

const setOf = (family: string) => practiceSets.find((s) => s.family === family)!;

function openSet(slug: string) {
  return render(
    <MemoryRouter initialEntries={[practiceSetPath(slug)]}>
      <Routes>
        <Route path="artikel/psikotes/spasial/:slug" element={<PracticeSetPage />} />
      </Routes>
    </MemoryRouter>,
  );
}

describe('practice-set records', () => {
  it('holds the ten sets in family order with their slugs, names and ranges', () => {
    expect(familyOrder).toEqual(TABLE.map(([family]) => family));
    expect(practiceSets.map((s) => [s.family, s.slug, s.nama, s.tingkatMin, s.tingkatMaks])).toEqual(TABLE);
    expect(practiceSetSummaries.map((s) => s.slug)).toEqual(TABLE.map(([, slug]) => slug));
    for (const summary of practiceSetSummaries) {
      expect(Object.keys(summary).sort()).toEqual(
        ['slug', 'family', 'nama', 'title', 'description', 'h1', 'intro', 'metode', 'kesalahanUmum', 'faq'].sort(),
      );
    }
  });

  it('keeps every set whole: texts, forty numbered questions, dates, and the stored count and range', () => {
    for (const set of practiceSets) {
      const stored = storedSets.get(set.family)!;
      expect([set.jumlahSoal, set.tingkatMin, set.tingkatMaks], set.family).toEqual([
        stored.jumlahSoal,
        stored.tingkatMin,
        stored.tingkatMaks,
      ]);
      expect(set.jumlahSoal).toBe(40);
      expect(set.soal.map((q) => q.nomor)).toEqual(Array.from({ length: 40 }, (_, i) => i + 1));
      expect([set.metode.length, set.kesalahanUmum.length, set.faq.length], set.family).toEqual([4, 2, 2]);
      for (const text of [set.title, set.description, set.h1, set.intro, ...set.metode, ...set.kesalahanUmum]) {
        expect(text.trim(), set.family).not.toBe('');
      }
      expect([set.diterbitkan, set.diperbarui]).toEqual(['2026-09-13', '2026-09-13']);
    }
  });

  it('marks one right option per question, the one named by jawaban', () => {
    for (const set of practiceSets) {
      for (const q of set.soal) {
        const where = `${set.family} ${q.nomor}`;
        expect(q.pilihan.map((o) => [o.label, o.teks]), where).toEqual(
          ['A', 'B', 'C', 'D', 'E'].map((label) => [label, `Pola ${label}`]),
        );
        expect(q.pilihan.filter((o) => o.benar).map((o) => o.label), where).toEqual([q.jawaban]);
        expect(q.tingkat, where).toBeGreaterThanOrEqual(set.tingkatMin);
        expect(q.tingkat, where).toBeLessThanOrEqual(set.tingkatMaks);
        expect(q.pembahasan.trim() && q.altSoal.trim() && q.altPembahasan.trim(), where).toBeTruthy();
      }
    }
  });

  it('gives unique ids in 25879–26278 and image paths numbered by id', () => {
    const questions = practiceSets.flatMap((s) => s.soal);
    expect(new Set(questions.map((q) => q.id)).size).toBe(400);
    for (const q of questions) {
      expect(q.id).toBeGreaterThanOrEqual(25879);
      expect(q.id).toBeLessThanOrEqual(26278);
      const digits = String(q.id - 25878).padStart(4, '0');
      expect(q.gambarSoal).toBe(`/media/spasial-baru-20260908/baru_q${digits}.png`);
      expect(q.gambarPembahasan).toBe(`/media/spasial-baru-20260908/baru_e${digits}.png`);
    }
  });

  it('keeps the published rows of the first set', () => {
    const [first, second] = setOf('jaring_benda').soal;
    expect(first).toMatchObject({
      nomor: 1,
      id: 25886,
      tingkat: 3,
      pertanyaan:
        'Jaring bentuk 01: Setelah jaring menjadi kubus, simbol mana yang berhadapan dengan kunci? Pilih pasangan yang benar.',
      gambarSoal: '/media/spasial-baru-20260908/baru_q0008.png',
      gambarPembahasan: '/media/spasial-baru-20260908/baru_e0008.png',
      altSoal: 'Soal jaring-jaring bangun ruang nomor 1 — psikotes kemampuan spasial',
      jawaban: 'E',
    });
    expect(second).toMatchObject({ nomor: 2, id: 25896, tingkat: 3, jawaban: 'A' });
    expect(second.pertanyaan.startsWith('Jaring bentuk 02: ')).toBe(true);
    expect(second.gambarSoal).toBe('/media/spasial-baru-20260908/baru_q0018.png');
  });
});

describe('PracticeSetPage', () => {
  it('shows the meta line with the count and the difficulty range', () => {
    openSet('soal-perputaran-piringan-sektor');
    expect(screen.getByText('40 soal berpembahasan · tingkat kesulitan 2–3')).toBeInTheDocument();
    expect(screen.getByRole('heading', { level: 1 })).toHaveTextContent(setOf('piringan_radial').h1);
  });

  it.each([
    ['cara-mengerjakan-soal-jaring-jaring-kubus', [1, 2, 3, 4]],
    ['soal-arah-putaran-roda-dan-sabuk', [0, 1, 2, 4]],
    ['soal-tampak-bangunan-dari-denah', [0, 1, 2, 3]],
  ])('lists the first four other sets on %s', (slug, expected) => {
    openSet(slug);
    const section = screen.getByRole('region', { name: 'Artikel spasial lainnya' });
    const links = within(section).getAllByRole('link');
    expect(links.map((a) => [a.textContent, a.getAttribute('href')])).toEqual(
      expected.map((i) => [TABLE[i][2], practiceSetPath(TABLE[i][1])]),
    );
  });

  it('shows the not-found view for a guide slug and an unknown slug', () => {
    for (const slug of ['strategi-mengatur-waktu-saat-psikotes', 'tidak-ada']) {
      const { unmount } = openSet(slug);
      expect(screen.getByRole('heading', { name: 'Artikel tidak ditemukan' })).toBeInTheDocument();
      expect(screen.getByRole('link', { name: 'daftar artikel' })).toHaveAttribute('href', '/artikel');
      expect(screen.queryByRole('region', { name: 'Latihan soal dan pembahasannya' })).toBeNull();
      unmount();
    }
  });

  it('opens the explanation of question 3 alone', () => {
    const { container } = openSet('soal-keping-pelengkap-psikotes');
    const items = container.querySelectorAll('.artikel-soal > li');
    expect(items).toHaveLength(40);
    const third = container.querySelector('#soal-3')!;
    const details = [...container.querySelectorAll('details')];
    expect(details.every((d) => !d.open)).toBe(true);
    fireEvent.click(within(third as HTMLElement).getByText('Lihat pembahasan'));
    expect(details.filter((d) => d.open)).toEqual([third.querySelector('details')]);
    const question = setOf('keping_pelengkap').soal[2];
    expect(within(third as HTMLElement).getByText(question.jawaban, { selector: '.artikel-jawaban' })).toBeVisible();
  });

  it('shows each question with its image, five option pills and a closed explanation', () => {
    const { container } = openSet('soal-lapisan-transparan-psikotes');
    const set = setOf('lapisan_transparan');
    const first = container.querySelector('#soal-1') as HTMLElement;
    expect(within(first).getByText(set.soal[0].pertanyaan)).toBeInTheDocument();
    const [question, explanation] = first.querySelectorAll('img');
    expect(question).toHaveAttribute('src', set.soal[0].gambarSoal);
    expect(question).toHaveAttribute('alt', set.soal[0].altSoal);
    expect(explanation).toHaveAttribute('src', set.soal[0].gambarPembahasan);
    const pills = within(within(first).getByRole('list', { name: 'Pilihan jawaban' })).getAllByRole('listitem');
    expect(pills.map((p) => p.textContent)).toEqual(['A Pola A', 'B Pola B', 'C Pola C', 'D Pola D', 'E Pola E']);
    expect(screen.getByRole('link', { name: 'Lihat semua materi psikotes' })).toHaveAttribute('href', '/psikotes');
    const faq = screen.getByRole('region', { name: 'Pertanyaan yang sering diajukan' });
    expect(within(faq).getAllByRole('term').map((t) => t.textContent)).toEqual(set.faq.map((f) => f.tanya));
  });
});

describe('ArticleImage', () => {
  it('renders nothing without a source, else a lazily loaded picture of declared size', () => {
    const { container, rerender } = render(<ArticleImage src="" alt="kosong" />);
    expect(container.querySelector('img')).toBeNull();
    rerender(<ArticleImage src="/media/x.png" alt="Gambar" />);
    const img = screen.getByRole('img', { name: 'Gambar' });
    expect([...img.attributes].map((a) => [a.name, a.value]).sort()).toEqual(
      [
        ['alt', 'Gambar'],
        ['class', 'artikel-gambar'],
        ['decoding', 'async'],
        ['height', '1050'],
        ['loading', 'lazy'],
        ['src', '/media/x.png'],
        ['width', '1440'],
      ].sort(),
    );
  });
});
