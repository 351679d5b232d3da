// The formats of the reading content compiled into the interface: practice sets, guides and
// their categories. Records are constant data; pages find them through the registry by slug.

export interface Faq {
  tanya: string;
  jawab: string;
}

export interface QuestionOption {
  label: 'A' | 'B' | 'C' | 'D' | 'E';
  teks: string;
  benar: boolean;
}

export interface PracticeQuestion {
  nomor: number;
  /** The question's id in the service's question bank. */
  id: number;
  tingkat: number;
  pertanyaan: string;
  /** `/media/…`, rewritten to the service origin by the frame. */
  gambarSoal: string;
  altSoal: string;
  pilihan: readonly QuestionOption[];
  jawaban: QuestionOption['label'];
  pembahasan: string;
  gambarPembahasan: string;
  altPembahasan: string;
}

/** What lists and links need of a set: everything but its questions and dates. */
export interface PracticeSetSummary {
  slug: string;
  family: string;
  nama: string;
  title: string;
  description: string;
  h1: string;
  intro: string;
  metode: readonly string[];
  kesalahanUmum: readonly string[];
  faq: readonly Faq[];
}

export interface PracticeSet extends PracticeSetSummary {
  jumlahSoal: number;
  tingkatMin: number;
  tingkatMaks: number;
  soal: readonly PracticeQuestion[];
  /** ISO 8601 calendar dates. */
  diterbitkan: string;
  diperbarui: string;
}

export interface InAppLink {
  label: string;
  /** A route of the frame. */
  path: string;
}

export interface GuideSection {
  judul: string;
  paragraf: readonly string[];
  butir?: readonly string[];
  tautan?: readonly InAppLink[];
}

export interface GuideSummary {
  slug: string;
  nama: string;
  title: string;
  description: string;
  h1: string;
  intro: string;
  bagian: readonly GuideSection[];
  faq: readonly Faq[];
}

export interface Guide extends GuideSummary {
  jenis: 'panduan';
  diterbitkan: string;
  diperbarui: string;
}

export type ArticleRecord = PracticeSet | Guide;

export interface ArticleCategory {
  slug: string;
  nama: string;
  h1: string;
  path: string;
  intro: string;
  title: string;
  description: string;
}

export const practiceSetPath = (slug: string) => `/artikel/psikotes/spasial/${slug}`;
export const guidePath = (slug: string) => `/artikel/psikotes/panduan/${slug}`;
