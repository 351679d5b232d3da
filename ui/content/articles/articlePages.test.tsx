// The article index and guide pages as a visitor opens them: through the frame's routes.
import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it } from 'vitest';
import { currentRoute, openAt } from '../../tests/renderApp';
import { installBridge, refused } from '../../tests/serviceDouble';
import { guidePath, practiceSetPath } from '../formats';
import { guideSummaries } from '../guides/summaries';
import { practiceSetSummaries } from '../practice-sets/summaries';

afterEach(() => {
  delete window.__LUMRA_IPC__;
});

async function openAsVisitor(route: string) {
  const bridge = installBridge(() => refused(401));
  openAt(route);
  await screen.findByRole('contentinfo');
  await screen.findByRole('heading', { level: 1 });
  return bridge;
}

/** The breadcrumb after "Beranda", as [label, href or null]. */
function trail(): [string, string | null][] {
  const nav = screen.getByRole('navigation', { name: 'Breadcrumb' });
  return within(nav)
    .getAllByRole('listitem')
    .filter((item) => !item.classList.contains('breadcrumb-separator'))
    .slice(1)
    .map((item) => [item.textContent!.trim(), item.querySelector('a')?.getAttribute('href') ?? null]);
}

const article = () => screen.getByRole('article');
const headingsAt = (level: number) =>
  within(article()).queryAllByRole('heading', { level }).map((heading) => heading.textContent);
const guideNames = guideSummaries.map((guide) => guide.nama);
const setNames = practiceSetSummaries.map((set) => set.nama);
const CTA = 'Siap berlatih sungguhan?';

describe('article index', () => {
  it.each([
    {
      route: '/artikel',
      kicker: 'Artikel',
      h1: 'Artikel dan Panduan Belajar',
      crumbs: [['Artikel', null]],
      groups: ['Panduan Persiapan', 'Kemampuan Spasial'],
    },
    {
      route: '/artikel/',
      kicker: 'Artikel',
      h1: 'Artikel dan Panduan Belajar',
      crumbs: [['Artikel', null]],
      groups: ['Panduan Persiapan', 'Kemampuan Spasial'],
    },
    {
      route: '/artikel/psikotes',
      kicker: 'Artikel',
      h1: 'Artikel Psikotes',
      crumbs: [['Artikel', '#/artikel'], ['Psikotes', null]],
      groups: ['Panduan Persiapan', 'Kemampuan Spasial'],
    },
    {
      route: '/artikel/psikotes/panduan',
      kicker: 'Psikotes',
      h1: 'Panduan Persiapan Psikotes',
      crumbs: [['Artikel', '#/artikel'], ['Psikotes', '#/artikel/psikotes'], ['Panduan Persiapan', null]],
      groups: ['Panduan Persiapan'],
    },
    {
      route: '/artikel/psikotes/spasial/',
      kicker: 'Psikotes',
      h1: 'Artikel Psikotes Kemampuan Spasial',
      crumbs: [['Artikel', '#/artikel'], ['Psikotes', '#/artikel/psikotes'], ['Kemampuan Spasial', null]],
      groups: ['Kemampuan Spasial'],
    },
  ])('$route: header, breadcrumb and its groups', async ({ route, kicker, h1, crumbs, groups }) => {
    await openAsVisitor(route);
    expect(headingsAt(1)).toEqual([h1]);
    expect(within(article()).getByText(kicker, { selector: '.article-kicker' })).toBeInTheDocument();
    expect(trail()).toEqual(crumbs);

    const items = { 'Panduan Persiapan': guideNames, 'Kemampuan Spasial': setNames } as Record<string, string[]>;
    const cards = groups.flatMap((group) => items[group]);
    if (groups.length === 1) {
      // One group: the cards' titles are the page's second-level headings, no group heading.
      expect(headingsAt(2)).toEqual([...cards, CTA]);
      expect(headingsAt(3)).toEqual([]);
    } else {
      // Both groups, guides first: linked group headings, card titles one level down.
      expect(headingsAt(2)).toEqual([...groups, CTA]);
      expect(headingsAt(3)).toEqual(cards);
      const groupLink = within(screen.getByRole('heading', { level: 2, name: 'Panduan Persiapan' })).getByRole('link');
      expect(groupLink).toHaveAttribute('href', '#/artikel/psikotes/panduan');
      const spatialLink = within(screen.getByRole('heading', { level: 2, name: 'Kemampuan Spasial' })).getByRole('link');
      expect(spatialLink).toHaveAttribute('href', '#/artikel/psikotes/spasial');
    }
    expect(within(article()).queryAllByRole('link', { name: /^Baca panduannya/ })).toHaveLength(cards.length);
    expect(within(article()).getByRole('link', { name: 'Lihat semua materi psikotes' })).toHaveAttribute('href', '#/psikotes');
  });

  it('a guide card names the guide, describes it and links twice to its page', async () => {
    await openAsVisitor('/artikel/psikotes/panduan');
    const guide = guideSummaries[2];
    const card = screen.getByRole('heading', { level: 2, name: guide.nama }).closest('li')!;
    expect(within(card).getByText(guide.description)).toBeInTheDocument();
    const links = within(card).getAllByRole('link');
    expect(links.map((link) => link.getAttribute('href'))).toEqual([`#${guidePath(guide.slug)}`, `#${guidePath(guide.slug)}`]);
    expect(links[1]).toHaveTextContent('Baca panduannya');
    expect(links[1].querySelector('svg')).not.toBeNull();
  });

  it('a card link opens the guide', async () => {
    await openAsVisitor('/artikel');
    const user = userEvent.setup();
    await user.click(screen.getByRole('link', { name: 'Tes Wartegg' }));
    expect(await screen.findByRole('heading', { level: 1, name: 'Tes Wartegg: Cara Mengerjakan 8 Kotak dan Aturannya' }))
      .toBeInTheDocument();
    expect(currentRoute()).toBe(guidePath('cara-mengerjakan-tes-wartegg'));
  });
});

describe('guide page', () => {
  const first = guideSummaries[0];

  it('shows breadcrumb, header with the update date, sections, the practice panel, FAQ and other guides', async () => {
    await openAsVisitor(guidePath(first.slug));
    expect(trail()).toEqual([
      ['Artikel', '#/artikel'],
      ['Psikotes', '#/artikel/psikotes'],
      ['Panduan Persiapan', '#/artikel/psikotes/panduan'],
      ['Jenis-jenis Tes Psikotes Kerja', null],
    ]);
    expect(within(article()).getByText('Panduan Persiapan Psikotes', { selector: '.article-kicker' })).toBeInTheDocument();
    expect(headingsAt(1)).toEqual([first.h1]);
    expect(screen.getByText(first.intro)).toBeInTheDocument();
    const meta = article().querySelector('.article-meta')!;
    expect(meta.textContent).toBe('Diperbarui 18 Oktober 2026');
    expect(meta.querySelector('time')).toHaveAttribute('datetime', '2026-10-18');
    expect(headingsAt(2)).toEqual([
      ...first.bagian.map((section) => section.judul),
      'Latih dengan soal yang menyesuaikan kemampuan Anda',
      'Pertanyaan yang sering diajukan',
      'Panduan lainnya',
    ]);
    const faq = article().querySelector('dl')!;
    expect([...faq.querySelectorAll('dt')].map((term) => term.textContent)).toEqual(first.faq.map((entry) => entry.tanya));
    expect([...faq.querySelectorAll('dd')].map((term) => term.textContent)).toEqual(first.faq.map((entry) => entry.jawab));
  });

  it('"Panduan lainnya" lists every other guide in order, then the spatial guides', async () => {
    await openAsVisitor(guidePath(first.slug));
    const section = screen.getByRole('heading', { level: 2, name: 'Panduan lainnya' }).closest('section')!;
    const links = within(section).getAllByRole('link').map((link) => [link.textContent, link.getAttribute('href')]);
    expect(links[0]).toEqual([guideSummaries[1].nama, `#${guidePath(guideSummaries[1].slug)}`]);
    expect(links.at(-1)).toEqual(['Panduan soal psikotes spasial per jenis', '#/artikel/psikotes/spasial']);
    expect(links.slice(0, -1).map(([name]) => name)).toEqual(guideNames.slice(1));
  });

  it('a section\'s links read "Baca juga:" and are separated by middle dots', async () => {
    await openAsVisitor(guidePath(first.slug));
    const section = first.bagian.find((candidate) => (candidate.tautan?.length ?? 0) >= 2)!;
    const element = screen.getByRole('heading', { level: 2, name: section.judul }).closest('section')!;
    const seeAlso = element.querySelector('.article-see-also')!;
    expect(seeAlso.textContent).toBe(`Baca juga: ${section.tautan!.map((link) => link.label).join(' · ')}`);
    expect(within(element).getAllByRole('listitem').map((item) => item.textContent)).toEqual(section.butir ?? []);
    expect([...seeAlso.querySelectorAll('a')].map((link) => link.getAttribute('href')))
      .toEqual(section.tautan!.map((link) => `#${link.path}`));
  });

  it.each([
    ['an unknown slug', guidePath('tidak-ada')],
    ['a practice set\'s slug', guidePath('soal-perputaran-piringan-sektor')],
    ['a prototype name', guidePath('constructor')],
    ['a registry key spelled out', guidePath('..%2Fartikel%2Fdata%2Fcara-mengerjakan-tes-wartegg.json')],
  ])('%s shows the not-found view', async (_name, route) => {
    await openAsVisitor(route);
    expect(headingsAt(1)).toEqual(['Artikel tidak ditemukan']);
    expect(article()).toHaveTextContent('Silakan kembali ke daftar artikel.');
    expect(within(article()).getByRole('link', { name: 'daftar artikel' })).toHaveAttribute('href', '#/artikel');
    expect(screen.queryByRole('navigation', { name: 'Breadcrumb' })).toBeNull();
  });

  it('a guide\'s slug at the practice-set address is not taken for a guide', async () => {
    await openAsVisitor(practiceSetPath(first.slug));
    expect(screen.queryByRole('heading', { level: 1, name: first.h1 })).toBeNull();
  });
});

describe('page finder', () => {
  it('finds a guide by part of its name and opens it', async () => {
    await openAsVisitor('/artikel');
    const user = userEvent.setup();
    await user.keyboard('{Control>}k{/Control}');
    const dialog = await screen.findByRole('dialog', { name: 'Buka halaman' });
    expect(within(dialog).queryByRole('option', { name: 'Tes Wartegg' })).toBeNull();
    await user.type(within(dialog).getByLabelText('Cari halaman'), 'KRAEPELIN');
    expect(within(dialog).getAllByRole('option').map((option) => option.textContent)).toEqual(['Tes Pauli dan Kraepelin']);
    await user.keyboard('{Enter}');
    await waitFor(() => expect(currentRoute()).toBe(guidePath('cara-mengerjakan-tes-pauli-dan-kraepelin')));
    expect(await screen.findByRole('heading', { level: 1, name: 'Cara Mengerjakan Tes Pauli dan Kraepelin' })).toBeInTheDocument();
  });
});
