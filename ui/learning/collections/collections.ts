// The records of "Soal Saya" as the service sends and takes them, and the question form's
// values, kept apart from the screens so their rules can be tested on their own.

export type StudyMode = 'hafalan' | 'latihan' | string;

export interface CollectionSummary {
  id: number;
  name: string;
  study_mode: StudyMode;
  card_count?: number | null;
}

export interface CollectionList {
  koleksi?: CollectionSummary[] | null;
  batas_koleksi?: number | null;
}

export interface CardOption {
  id?: number;
  label?: string;
  body?: string | null;
  is_correct?: boolean | null;
}

export type OfferState = 'pending' | 'approved' | 'rejected';

export interface Offer {
  status?: OfferState | string | null;
  topic_name?: string | null;
  note?: string | null;
}

export interface Card {
  id: number;
  stem?: string | null;
  explanation?: string | null;
  difficulty?: number | null;
  family?: string | null;
  options?: CardOption[] | null;
  pengajuan?: Offer | null;
}

export interface Collection {
  id: number;
  name: string;
  study_mode: StudyMode;
  subject_id: number;
  cards?: Card[] | null;
}

export interface OfferTopic {
  id: number;
  name: string;
}

export interface CollectionPayload {
  koleksi?: Collection | null;
  tujuan_pengajuan?: OfferTopic[] | null;
}

export const LETTERS = ['A', 'B', 'C', 'D', 'E'] as const;

export interface QuestionFormValues {
  stem: string;
  explanation: string;
  difficulty: number;
  family: string;
  options: string[];
  correct: number;
}

export interface QuestionRecord {
  stem: string;
  explanation: string;
  difficulty: number;
  family: string;
  options: { body: string; is_correct: boolean }[];
}

export const modeName = (mode: StudyMode) => (mode === 'latihan' ? 'Latihan' : 'Hafalan');

/** A new question: empty texts, difficulty 2, "Umum" in a practice collection, A correct. */
export function newQuestionForm(mode: StudyMode): QuestionFormValues {
  return { stem: '', explanation: '', difficulty: 2, family: mode === 'latihan' ? 'Umum' : '', options: ['', '', '', '', ''], correct: 0 };
}

/** A delivered question as form values: options by position, the first correct one marked, else A. */
export function formFromCard(card: Card): QuestionFormValues {
  const options = card.options ?? [];
  const correct = options.findIndex((option) => option?.is_correct === true);
  return {
    stem: card.stem ?? '',
    explanation: card.explanation ?? '',
    difficulty: Number(card.difficulty) || 2,
    family: card.family ?? '',
    options: LETTERS.map((_, i) => options[i]?.body ?? ''),
    correct: correct >= 0 && correct < LETTERS.length ? correct : 0,
  };
}

/** The record sent to the service, fields in the order it documents. */
export function questionRecord(values: QuestionFormValues, mode: StudyMode): QuestionRecord {
  return {
    stem: values.stem,
    explanation: values.explanation,
    difficulty: Number(values.difficulty),
    family: mode === 'latihan' ? values.family : '',
    options: values.options.map((body, i) => ({ body, is_correct: i === values.correct })),
  };
}

const OFFER_STATES: Record<OfferState, { text: string; tone: string }> = {
  pending: { text: 'Menunggu tinjauan admin', tone: 'accent' },
  approved: { text: 'Diterima di bank soal', tone: 'success' },
  rejected: { text: 'Ditolak', tone: 'danger' },
};

/** The text and colour of a known offer status; nothing for an unknown one. */
export function offerState(offer: Offer | null | undefined) {
  const status = offer?.status;
  return status && Object.hasOwn(OFFER_STATES, status) ? OFFER_STATES[status as OfferState] : null;
}

/** A question may be offered when offering is possible and it has no offer, or a rejected one. */
export function canOffer(card: Card, topics: OfferTopic[]) {
  if (topics.length === 0) return false;
  const status = card.pengajuan?.status;
  return !status || status === 'rejected';
}

export const deleteCollectionPrompt = (name: string, count: number) =>
  `Hapus koleksi "${name}" beserta ${count} soal dan progres belajarnya?`;
