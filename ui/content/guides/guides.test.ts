// Checks over the compiled guide records: the fixed facts of each guide, the links, and the
// worked examples that have right answers.
import { createRoutesFromElements, matchRoutes } from 'react-router';
import { describe, expect, it } from 'vitest';
import { appRoutes } from '../../foundation/frame/routes';
import { findGuide, findPracticeSet } from '../articles/registry';
import { CONTOH_LAJUR } from './cara-mengerjakan-tes-pauli-dan-kraepelin';
import { finderItems } from '../../foundation/frame/PageFinder';
import { GUIDE_FINDER_ENTRIES } from './finderEntries';
import { JUMLAH_DUA_SUKU, SELISIH_BERTINGKAT, SERIES_EXAMPLES, jawabanDeret, soalDeret } from './numberSeries';
import { guides } from './records';
import { guideSummaries } from './summaries';

const TABLE = [
  ['jenis-jenis-tes-psikotes-kerja', 'Jenis-jenis Tes Psikotes Kerja', '2026-09-25', '2026-10-18', 6, 3,
    'Jenis-jenis Tes Psikotes Kerja dan Cara Menghadapinya'],
  ['cara-mengerjakan-tes-pauli-dan-kraepelin', 'Tes Pauli dan Kraepelin', '2026-09-27', '2026-09-27', 7, 3,
    'Cara Mengerjakan Tes Pauli dan Kraepelin + Tips Latihan'],
  ['cara-mengerjakan-tes-wartegg', 'Tes Wartegg', '2026-10-02', '2026-10-02', 7, 4,
    'Tes Wartegg: Cara Mengerjakan 8 Kotak dan Aturannya'],
  ['tes-kepribadian-psikotes-disc-epps-papi-kostick', 'Tes Kepribadian: DISC, EPPS, PAPI Kostick', '2026-10-02', '2026-10-02', 8, 4,
    'Tes Kepribadian Psikotes: DISC, EPPS, dan PAPI Kostick'],
  ['cara-mengerjakan-soal-deret-angka-psikotes', 'Soal Deret Angka', '2026-10-18', '2026-10-18', 9, 4,
    'Cara Mengerjakan Soal Deret Angka Psikotes'],
  ['tes-menggambar-pohon-orang-dan-rumah-psikotes', 'Tes Menggambar Pohon, Orang, dan Rumah', '2026-10-18', '2026-10-18', 8, 4,
    'Tes Menggambar Pohon, Orang, dan Rumah di Psikotes'],
  ['strategi-mengatur-waktu-saat-psikotes', 'Strategi Mengatur Waktu', '2026-09-25', '2026-09-25', 6, 3,
    'Strategi Mengatur Waktu Saat Mengerjakan Psikotes'],
  ['persiapan-psikotes-sehari-sebelum-dan-hari-h', 'Persiapan Sehari Sebelum dan Hari-H', '2026-09-25', '2026-09-25', 7, 4,
    'Persiapan Psikotes: Sehari Sebelum hingga Hari-H'],
] as const;

describe('the eight guides', () => {
  it('come in guide order', () => {
    expect(guides.map((guide) => guide.slug)).toEqual(TABLE.map((row) => row[0]));
  });

  it.each(TABLE)('%s: name, dates, section and FAQ counts, title', (slug, nama, published, updated, sections, faqs, title) => {
    const guide = findGuide(slug)!;
    expect(guide).toMatchObject({ jenis: 'panduan', slug, nama, title, diterbitkan: published, diperbarui: updated });
    expect(guide.bagian).toHaveLength(sections);
    expect(guide.faq).toHaveLength(faqs);
  });

  it.each(guides.map((guide) => [guide.slug, guide] as const))('%s: no empty text anywhere', (_slug, guide) => {
    const texts = [
      guide.title, guide.description, guide.h1, guide.intro,
      ...guide.bagian.flatMap((section) => [
        section.judul, ...section.paragraf, ...(section.butir ?? []), ...(section.tautan ?? []).map((link) => link.label),
      ]),
      ...guide.faq.flatMap((entry) => [entry.tanya, entry.jawab]),
    ];
    for (const text of texts) expect(text.trim().length, JSON.stringify(text)).toBeGreaterThan(0);
    // Headings and questions key the page's lists, so each appears once in its guide.
    expect(new Set(guide.bagian.map((section) => section.judul)).size).toBe(guide.bagian.length);
    expect(new Set(guide.faq.map((entry) => entry.tanya)).size).toBe(guide.faq.length);
    for (const section of guide.bagian) expect(section.paragraf.length).toBeGreaterThan(0);
  });

  it('the summary list is the records in order, without their dates', () => {
    expect(guideSummaries).toEqual(
      guides.map(({ jenis: _jenis, diterbitkan: _published, diperbarui: _updated, ...summary }) => summary),
    );
  });

  it('the page finder knows every guide by its name, and only the guides', () => {
    expect(GUIDE_FINDER_ENTRIES).toEqual(guides.map(({ slug, nama }) => ({ slug, nama })));
    expect(finderItems('Wartegg').map((item) => item.route)).toEqual(['/artikel/psikotes/panduan/cara-mengerjakan-tes-wartegg']);
    // An empty finder lists the navigation only.
    expect(finderItems('').some((item) => item.route.startsWith('/artikel/psikotes/panduan/'))).toBe(false);
  });
});

describe('links inside the guides', () => {
  const routes = createRoutesFromElements(appRoutes);
  const links = guides.flatMap((guide) =>
    guide.bagian.flatMap((section) => (section.tautan ?? []).map((link) => [guide.slug, link.label, link.path] as const)),
  );

  it('there are links to check', () => {
    expect(links.length).toBeGreaterThan(8);
  });

  it.each(links)('%s: "%s" → %s is a page of the frame', (_guide, _label, path) => {
    expect(path).toMatch(/^\/[a-z0-9/-]*$/);
    const matched = matchRoutes(routes, path);
    expect(matched, path).not.toBeNull();
    expect(matched!.at(-1)!.route.path, `${path} falls to the catch-all`).not.toBe('*');
    // Addresses that take a slug must name an article that exists.
    const guide = path.match(/^\/artikel\/psikotes\/panduan\/(.+)$/);
    if (guide) expect(findGuide(guide[1]), path).toBeDefined();
    const set = path.match(/^\/artikel\/psikotes\/spasial\/(.+)$/);
    if (set) expect(findPracticeSet(set[1]), path).toBeDefined();
  });

  it('a guide never links to itself', () => {
    for (const guide of guides) {
      for (const section of guide.bagian) {
        expect((section.tautan ?? []).map((link) => link.path)).not.toContain(`/artikel/psikotes/panduan/${guide.slug}`);
      }
    }
  });
});

describe('worked examples', () => {
  const guideText = (slug: string) =>
    findGuide(slug)!.bagian.flatMap((section) => [...section.paragraf, ...(section.butir ?? [])]).join('\n');

  it.each(SERIES_EXAMPLES.map((example) => [soalDeret(example), example] as const))(
    'number series %s: the stated rule makes every term and the answer',
    (_shown, example) => {
      for (let i = example.awal; i < example.deret.length; i += 1) {
        expect(example.aturan(example.deret.slice(0, i)), `term ${i + 1}`).toBe(example.deret[i]);
      }
      expect(example.aturan(example.deret)).toBe(example.jawaban);
      // The guide prints this very series and answer.
      const text = guideText('cara-mengerjakan-soal-deret-angka-psikotes');
      expect(text).toContain(soalDeret(example));
      expect(text).toContain(jawabanDeret(example));
    },
  );

  it('the two series the guide says open alike do open alike, and then part', () => {
    expect(SELISIH_BERTINGKAT.deret.slice(0, 4)).toEqual([2, 3, 5, 8]);
    expect(JUMLAH_DUA_SUKU.deret.slice(0, 4)).toEqual([2, 3, 5, 8]);
    expect(SELISIH_BERTINGKAT.deret[4]).not.toBe(JUMLAH_DUA_SUKU.deret[4]);
  });

  it('the Kraepelin column writes the last digit of each neighbouring pair', () => {
    const { angka, ditulis } = CONTOH_LAJUR;
    expect(ditulis).toHaveLength(angka.length - 1);
    ditulis.forEach((digit, i) => expect(digit, `pair ${i + 1}`).toBe((angka[i] + angka[i + 1]) % 10));
    expect(guideText('cara-mengerjakan-tes-pauli-dan-kraepelin')).toContain(`${ditulis.join(', ')}.`);
  });
});
