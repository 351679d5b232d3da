import { render, screen, within } from '@testing-library/react';
import type { ReactNode } from 'react';
import { HashRouter } from 'react-router';
import { describe, expect, it } from 'vitest';
import { Breadcrumb, type BreadcrumbItem } from './Breadcrumb';
import { RelatedPractice } from './RelatedPractice';

const inRouter = (element: ReactNode) => render(<HashRouter>{element}</HashRouter>);

/** Each entry after home: [label, link target or null for plain text, marked current]. */
function trail() {
  const nav = screen.getByRole('navigation', { name: 'Breadcrumb' });
  const entries = within(nav)
    .getAllByRole('listitem')
    .filter((item) => !item.classList.contains('breadcrumb-separator'));
  return entries.map((item) => {
    const link = item.querySelector('a');
    const current = item.querySelector('[aria-current="page"]');
    return [item.textContent!.trim(), link?.getAttribute('href') ?? null, current !== null && current.tagName === 'STRONG'];
  });
}

describe('breadcrumb', () => {
  it.each([
    ['no items', [], [['Beranda', '#/', false]]],
    ['a last item with a path is still plain text', [
      { label: 'Artikel', path: '/artikel' },
      { label: 'Psikotes', path: '/artikel/psikotes' },
    ], [['Beranda', '#/', false], ['Artikel', '#/artikel', false], ['Psikotes', null, true]]],
    ['an item without a path in the middle', [
      { label: 'Artikel', path: '/artikel' },
      { label: 'Psikotes' },
      { label: 'Spasial', path: '/artikel/psikotes/spasial' },
    ], [['Beranda', '#/', false], ['Artikel', '#/artikel', false], ['Psikotes', null, true], ['Spasial', null, true]]],
    ['a single item', [{ label: 'Tentang' }], [['Beranda', '#/', false], ['Tentang', null, true]]],
  ] as [string, BreadcrumbItem[], unknown[]][])('%s', (_name, items, expected) => {
    inRouter(<Breadcrumb items={items} />);
    expect(trail()).toEqual(expected);
    const nav = screen.getByRole('navigation', { name: 'Breadcrumb' });
    expect(nav.querySelector('ol')).not.toBeNull();
    expect(nav.querySelectorAll('.breadcrumb-separator')).toHaveLength(items.length);
    expect(within(nav).getByRole('link', { name: 'Beranda' }).querySelector('svg')).not.toBeNull();
  });
});

describe('related practice', () => {
  it('lists the four categories in order, each with its subtopics', () => {
    inRouter(<RelatedPractice currentPath="/psikotes/numerik" />);
    const section = screen.getByRole('region', { name: 'Jelajahi Subtopik & Kategori Terkait' });
    const cards = Array.from(section.querySelectorAll('.related-card'), (card) =>
      Array.from(card.querySelectorAll('a'), (link) => [link.textContent!.trim(), link.getAttribute('href')]),
    );
    expect(cards).toEqual([
      [
        ['Psikotes Seleksi Kerja & CPNS', '#/psikotes'],
        ['Psikotes Verbal (Sinonim & Antonim)', '#/psikotes/verbal'],
        ['Psikotes Numerik (Deret Angka & Hitung)', '#/psikotes/numerik'],
        ['Psikotes Logika (Silogisme & Penalaran)', '#/psikotes/logika'],
      ],
      [
        ['Bahasa Jepang & JLPT', '#/bahasa-jepang'],
        ['Bahasa Jepang JLPT N5 (Kosakata & Kanji)', '#/bahasa-jepang/jlpt-n5'],
        ['Bahasa Jepang JLPT N4 (Grammar & Vocab)', '#/bahasa-jepang/jlpt-n4'],
      ],
      [
        ['Bahasa Inggris Adaptif', '#/bahasa-inggris'],
        ['Grammar Bahasa Inggris (Tenses & Structure)', '#/bahasa-inggris/grammar'],
      ],
      [['Matematika Adaptif', '#/matematika']],
    ]);
    // Each category link carries its arrow.
    expect(section.querySelectorAll('.related-category svg')).toHaveLength(4);
  });

  it.each([
    ['/psikotes/numerik', ['Psikotes Numerik (Deret Angka & Hitung)']],
    ['/bahasa-inggris/grammar', ['Grammar Bahasa Inggris (Tenses & Structure)']],
    ['/psikotes', []], // a category is never marked
    ['/artikel', []],
  ])('on %s marks %j', (path, marked) => {
    inRouter(<RelatedPractice currentPath={path} />);
    const current = Array.from(document.querySelectorAll('.related-current'));
    expect(current.map((link) => link.textContent)).toEqual(marked);
    expect(Array.from(document.querySelectorAll('[aria-current="page"]'), (link) => link.textContent)).toEqual(marked);
  });
});
