export interface PracticeLink {
  label: string;
  path: string;
}

export interface PracticeCategory extends PracticeLink {
  subtopics: PracticeLink[];
}

export const RELATED_PRACTICE: PracticeCategory[] = [
  {
    label: 'Psikotes Seleksi Kerja & CPNS',
    path: '/psikotes',
    subtopics: [
      { label: 'Psikotes Verbal (Sinonim & Antonim)', path: '/psikotes/verbal' },
      { label: 'Psikotes Numerik (Deret Angka & Hitung)', path: '/psikotes/numerik' },
      { label: 'Psikotes Logika (Silogisme & Penalaran)', path: '/psikotes/logika' },
    ],
  },
  {
    label: 'Bahasa Jepang & JLPT',
    path: '/bahasa-jepang',
    subtopics: [
      { label: 'Bahasa Jepang JLPT N5 (Kosakata & Kanji)', path: '/bahasa-jepang/jlpt-n5' },
      { label: 'Bahasa Jepang JLPT N4 (Grammar & Vocab)', path: '/bahasa-jepang/jlpt-n4' },
    ],
  },
  {
    label: 'Bahasa Inggris Adaptif',
    path: '/bahasa-inggris',
    subtopics: [{ label: 'Grammar Bahasa Inggris (Tenses & Structure)', path: '/bahasa-inggris/grammar' }],
  },
  { label: 'Matematika Adaptif', path: '/matematika', subtopics: [] },
];
