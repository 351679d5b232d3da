// The registry and the index once practice sets are compiled in: two stand-in sets here.
import { render, screen, within } from '@testing-library/react';
import { MemoryRouter, Route, Routes } from 'react-router';
import { describe, expect, it, vi } from 'vitest';
import type { PracticeSet } from '../formats';

const SETS = vi.hoisted(() => {
  const set = (slug: string, family: string, nama: string) => ({
    slug, family, nama, title: nama, description: `Latihan ${nama}.`, h1: nama, intro: 'Pengantar.',
    metode: ['a', 'b', 'c', 'd'], kesalahanUmum: ['x', 'y'], faq: [{ tanya: 't', jawab: 'j' }],
    jumlahSoal: 0, tingkatMin: 2, tingkatMaks: 3, soal: [], diterbitkan: '2026-09-13', diperbarui: '2026-09-13',
  });
  return [
    set('cara-mengerjakan-soal-jaring-jaring-kubus', 'jaring_benda', 'Jaring-jaring Bangun Ruang'),
    set('soal-perputaran-piringan-sektor', 'piringan_radial', 'Perputaran Piringan Sektor'),
  ];
});

vi.mock('../practice-sets/records', () => ({ practiceSets: SETS }));
vi.mock('../practice-sets/summaries', () => ({
  practiceSetSummaries: SETS.map(({ slug, family, nama, title, description, h1, intro, metode, kesalahanUmum, faq }) =>
    ({ slug, family, nama, title, description, h1, intro, metode, kesalahanUmum, faq })),
}));

const { articleRegistry, findGuide, findPracticeSet, registryKey } = await import('./registry');
const { guides } = await import('../guides/records');
const { ArticleIndexPage } = await import('./ArticleIndexPage');
const { GuidePage } = await import('./GuidePage');

const GUIDE = 'strategi-mengatur-waktu-saat-psikotes';
const SET = 'soal-perputaran-piringan-sektor';

describe('content registry', () => {
  it('holds every set and guide under its data file key', () => {
    expect(articleRegistry.size).toBe(SETS.length + guides.length);
    expect(articleRegistry.get(`../artikel/data/${SET}.json`)).toBe(SETS[1]);
    expect(articleRegistry.get(registryKey(GUIDE))).toBe(guides[6]);
  });

  it.each([
    [SET, true, false],
    [GUIDE, false, true],
    ['tidak-ada', false, false],
    ['', false, false],
    ['constructor', false, false],
    ['__proto__', false, false],
    [`../artikel/data/${SET}.json`, false, false],
  ])('%j: found as practice set %s, as guide %s', (slug, asSet, asGuide) => {
    expect(findPracticeSet(slug)?.slug).toBe(asSet ? slug : undefined);
    expect(findGuide(slug)?.slug).toBe(asGuide ? slug : undefined);
  });

  it('a found set is the full record, questions and all', () => {
    const found: PracticeSet | undefined = findPracticeSet(SET);
    expect(found).toMatchObject({ jumlahSoal: 0, tingkatMin: 2, tingkatMaks: 3, soal: [] });
  });
});

function openIndex(path: string) {
  render(
    <MemoryRouter initialEntries={[path]}>
      <Routes>
        <Route path="/artikel/*" element={<ArticleIndexPage />} />
        <Route path="/artikel/psikotes/panduan/:slug" element={<GuidePage />} />
      </Routes>
    </MemoryRouter>,
  );
}

describe('index and guide page with sets', () => {
  it('the spatial category lists the sets in family order as second-level cards', () => {
    openIndex('/artikel/psikotes/spasial');
    const titles = screen.getAllByRole('heading', { level: 2 }).slice(0, SETS.length);
    expect(titles.map((title) => title.textContent)).toEqual(SETS.map((set) => set.nama));
    expect(within(titles[1]).getByRole('link')).toHaveAttribute('href', `/artikel/psikotes/spasial/${SET}`);
    expect(screen.getByText('Latihan Perputaran Piringan Sektor.')).toBeInTheDocument();
  });

  it('the root lists the guides, then the sets', () => {
    openIndex('/artikel');
    expect(screen.getAllByRole('heading', { level: 3 }).map((title) => title.textContent))
      .toEqual([...guides.map((guide) => guide.nama), ...SETS.map((set) => set.nama)]);
  });

  it('a set\'s slug at the guide address shows the not-found view', () => {
    openIndex(`/artikel/psikotes/panduan/${SET}`);
    expect(screen.getByRole('heading', { level: 1 })).toHaveTextContent('Artikel tidak ditemukan');
  });
});
