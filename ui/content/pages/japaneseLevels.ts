// The JLPT level pages' content, looked up by the page's full path.
import type { InAppLink } from '../formats';

export interface JapaneseLevel {
  title: string;
  badge: string;
  desc: string;
  parent: InAppLink;
  label: string;
  items: readonly string[];
}

const PARENT: InAppLink = { label: 'Bahasa Jepang', path: '/bahasa-jepang' };

const N5: JapaneseLevel = {
  title: 'Belajar Bahasa Jepang JLPT N5 (Kosakata & Kanji Dasar)',
  badge: 'JLPT N5 SRS',
  desc: 'Hafalan 800+ kosakata dasar, 100 kanji dasar N5, dan pola kalimat sederhana dengan Spaced Repetition.',
  parent: PARENT,
  label: 'JLPT N5',
  items: [
    'Hiragana & Katakana Lanjutan',
    'Kanji Dasar N5 (100 Kanji)',
    'Kosakata Kehidupan Sehari-hari',
    'Pola Kalimat Dasar (~desu, ~masu)',
  ],
};

const N4: JapaneseLevel = {
  title: 'Belajar Bahasa Jepang JLPT N4 (Grammar & Vocab)',
  badge: 'JLPT N4 SRS',
  desc: 'Hafalan 1.500+ kosakata N4, 300 kanji N4, dan tata bahasa tingkat menengah awal.',
  parent: PARENT,
  label: 'JLPT N4',
  items: [
    'Kanji N4 (300 Kanji Utama)',
    'Tata Bahasa Bentuk Te, Ta, Nai',
    'Kosakata Percakapan Kerja & Sekolah',
    'Pemahaman Kalimat Majemuk',
  ],
};

export const JAPANESE_LEVELS: Readonly<Record<string, JapaneseLevel>> = {
  '/bahasa-jepang/jlpt-n5': N5,
  '/bahasa-jepang/jlpt-n4': N4,
};

/** The level of a path; any other path under `/bahasa-jepang/` reads as N5. */
export function findJapaneseLevel(path: string): JapaneseLevel {
  return Object.hasOwn(JAPANESE_LEVELS, path) ? JAPANESE_LEVELS[path] : N5;
}
