import { describe, expect, it } from 'vitest';
import { guidePath } from '../formats';
import { JAPANESE_LEVELS } from './japaneseLevels';
import { PREPARATION_GUIDES } from './preparationGuides';
import { PSIKOTES_TOPICS, type SeriesRule } from './psikotesTopics';

/** The series a rule makes from its first term, `count` terms long. */
function seriesFrom(first: number, rule: SeriesRule, count: number): number[] {
  const terms = [first];
  let step = rule.jenis === 'selisih-kali' ? rule.selisihAwal : 0;
  while (terms.length < count) {
    const last = terms.at(-1)!;
    if (rule.jenis === 'tambah') terms.push(last + rule.beda);
    else if (rule.jenis === 'kali') terms.push(last * rule.rasio);
    else {
      terms.push(last + step);
      step *= rule.rasio;
    }
  }
  return terms;
}

/** Whether a series question's shown terms and answer follow its stated rule. */
function ruleHolds(soal: string, jawaban: string, rule: SeriesRule): boolean {
  const shown = soal.split(',').map((part) => part.trim()).filter((part) => part !== '…').map(Number);
  const made = seriesFrom(shown[0], rule, shown.length + 1);
  return made.slice(0, -1).every((term, i) => term === shown[i]) && made.at(-1) === Number(jawaban);
}

const topics = Object.entries(PSIKOTES_TOPICS);

describe('series rules', () => {
  it.each([
    ['2, 5, 11, 23, 47, …', '95', { jenis: 'selisih-kali', selisihAwal: 3, rasio: 2 }, true],
    ['2, 5, 11, 23, 47, …', '94', { jenis: 'selisih-kali', selisihAwal: 3, rasio: 2 }, false],
    ['2, 5, 11, 23, 46, …', '95', { jenis: 'selisih-kali', selisihAwal: 3, rasio: 2 }, false],
    ['4, 7, 10, 13, …', '16', { jenis: 'tambah', beda: 3 }, true],
    ['4, 7, 10, 13, …', '17', { jenis: 'tambah', beda: 3 }, false],
    ['3, 6, 12, 24, …', '48', { jenis: 'kali', rasio: 2 }, true],
    ['3, 6, 12, 25, …', '50', { jenis: 'kali', rasio: 2 }, false],
  ] as [string, string, SeriesRule, boolean][])('%s → %s holds: %s', (soal, jawaban, rule, holds) => {
    expect(ruleHolds(soal, jawaban, rule)).toBe(holds);
  });

  it('every series example follows the rule its explanation states', () => {
    const series = topics.flatMap(([, topic]) => topic.contoh.filter((example) => example.aturanDeret));
    expect(series.length).toBeGreaterThan(0);
    for (const example of series) expect(ruleHolds(example.soal, example.jawaban, example.aturanDeret!)).toBe(true);
  });
});

describe('topic records', () => {
  const GUIDES_READ = {
    '/psikotes/verbal': [1, 7],
    '/psikotes/numerik': [5, 2, 7],
    '/psikotes/logika': [1, 7],
  } as Record<string, number[]>;

  it.each(topics)('%s is complete', (path, topic) => {
    expect(topic.items).toHaveLength(4);
    expect(topic.tips).toHaveLength(3);
    expect(topic.contoh).toHaveLength(path === '/psikotes/numerik' ? 3 : 2);
    expect(topic.parent).toEqual({ label: 'Psikotes', path: '/psikotes' });
    expect(topic.label).toBe(topic.badge);
    for (const example of topic.contoh) {
      expect(new Set(example.pilihan).size).toBe(4);
      expect(example.pilihan).toContain(example.jawaban);
      // The answer line adds its own full stop.
      expect(example.jawaban.endsWith('.')).toBe(false);
    }
    expect(topic.bacaan.map((link) => link.path)).toEqual(
      GUIDES_READ[path].map((n) => guidePath(PREPARATION_GUIDES[n - 1].slug)),
    );
  });

  it('the numeric topic holds its telling example and the answer in second place', () => {
    const [first, , third] = PSIKOTES_TOPICS['/psikotes/numerik'].contoh;
    expect(first).toMatchObject({ soal: '2, 5, 11, 23, 47, …', pilihan: ['71', '94', '95', '96'], jawaban: '95' });
    expect(third.pilihan.indexOf(third.jawaban)).toBe(1);
    expect(third.jawaban).toBe('Rp200.000');
  });

  it.each(Object.entries(JAPANESE_LEVELS))('%s has four items', (_path, level) => {
    expect(level.items).toHaveLength(4);
    expect(level.parent).toEqual({ label: 'Bahasa Jepang', path: '/bahasa-jepang' });
  });
});
