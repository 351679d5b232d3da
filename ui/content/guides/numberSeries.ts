// The worked number-series examples of the number-series guide. Each example carries its rule
// twice: in words for the reader, and as a function, so that a test can check the stated rule
// really produces every shown term and the answer.

export interface SeriesExample {
  /** The terms the reader sees. */
  deret: readonly number[];
  jawaban: number;
  /** How many leading terms are given rather than produced by the rule. */
  awal: number;
  /** The next term from all the terms before it. */
  aturan: (sebelumnya: readonly number[]) => number;
  /** Terms shown as letters (A = 1, B = 2, …). */
  huruf?: boolean;
}

const last = (terms: readonly number[], back = 1) => terms[terms.length - back];

export const SELISIH_TETAP: SeriesExample = { deret: [4, 9, 14, 19, 24], jawaban: 29, awal: 1, aturan: (p) => last(p) + 5 };

export const SELISIH_BERTINGKAT: SeriesExample = {
  deret: [2, 3, 5, 8, 12, 17],
  jawaban: 23,
  awal: 1,
  // The step grows by one each time: +1, +2, +3, …
  aturan: (p) => last(p) + p.length,
};

export const KALI_TETAP: SeriesExample = { deret: [3, 6, 12, 24, 48], jawaban: 96, awal: 1, aturan: (p) => last(p) * 2 };

export const KALI_TAMBAH: SeriesExample = { deret: [1, 3, 7, 15, 31], jawaban: 63, awal: 1, aturan: (p) => last(p) * 2 + 1 };

export const BERSELANG: SeriesExample = {
  deret: [5, 20, 7, 17, 9, 14],
  jawaban: 11,
  awal: 2,
  // Odd places climb by 2, even places fall by 3; each term follows the one two places back.
  aturan: (p) => (p.length % 2 === 0 ? last(p, 2) + 2 : last(p, 2) - 3),
};

export const JUMLAH_DUA_SUKU: SeriesExample = { deret: [2, 3, 5, 8, 13, 21], jawaban: 34, awal: 2, aturan: (p) => last(p) + last(p, 2) };

export const KUADRAT: SeriesExample = { deret: [1, 4, 9, 16, 25], jawaban: 36, awal: 0, aturan: (p) => (p.length + 1) ** 2 };

export const HURUF: SeriesExample = { deret: [1, 3, 6, 10, 15], jawaban: 21, awal: 1, aturan: (p) => last(p) + p.length + 1, huruf: true };

export const SERIES_EXAMPLES: readonly SeriesExample[] = [
  SELISIH_TETAP, SELISIH_BERTINGKAT, KALI_TETAP, KALI_TAMBAH, BERSELANG, JUMLAH_DUA_SUKU, KUADRAT, HURUF,
];

const letter = (n: number) => String.fromCharCode(64 + n);

/** A term as the reader sees it. */
export const term = (example: SeriesExample, n: number) => (example.huruf ? letter(n) : String(n));

/** The question as printed: the terms, then the blank. */
export const soalDeret = (example: SeriesExample) => `${example.deret.map((n) => term(example, n)).join(', ')}, …`;

/** The answer as printed. */
export const jawabanDeret = (example: SeriesExample) => term(example, example.jawaban);
