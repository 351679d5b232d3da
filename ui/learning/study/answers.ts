// The two calls that carry answers, reveal and review, and the checks every
// answer passes before any of it reaches the screen.
import { apiClient } from '../../foundation/apiClient';
import type { StudyCard } from './cards';
import { makeUuid } from './uuid';

export const INCOMPLETE_REVEAL = 'Server belum mengembalikan jawaban yang lengkap. Coba lagi.';
export const INCOMPLETE_RESULT = 'Server belum mengembalikan hasil jawaban yang lengkap. Coba lagi.';
export const OPTION_NOT_ON_CARD = 'Opsi jawaban dari server tidak terdapat pada kartu ini. Coba lagi.';
export const RECEIPT_MISMATCH = 'Tanda terima jawaban dari server tidak cocok. Coba lagi.';

/** The only form in which an answer reaches the screen. */
export interface AnswerRecord {
  correctOptionId: number;
  explanation: string;
  explanationImage: string;
  /** Practice reviews only; a reveal does not grade. */
  isCorrect: boolean | null;
}

export interface ReviewBody {
  card_id: number;
  rating: number;
  interaction_id: string;
  option_id: number;
  time_spent_ms: number;
  session_id: number;
}

export interface PreparedReview {
  path: string;
  rating: number;
  body: ReviewBody;
}

export const SELF_RATINGS = [
  { rating: 0, label: 'Lupa', hint: 'Tampilkan lagi segera', key: 'L' },
  { rating: 2, label: 'Ingat', hint: 'Jadwalkan lebih lama', key: 'I' },
] as const;

type Data = Record<string, unknown> | null | undefined;

const endpoint = (qa: boolean, call: 'reveal' | 'review') => (qa ? `/admin/qa/study/${call}` : `/study/${call}`);

/** A number or numeric text that is a safe integer above 0. */
export function isPositiveId(value: unknown): boolean {
  if (typeof value !== 'number' && typeof value !== 'string') return false;
  if (typeof value === 'string' && value.trim() === '') return false;
  const number = Number(value);
  return Number.isSafeInteger(number) && number > 0;
}

const hasText = (value: unknown) => typeof value === 'string' && value.trim() !== '';
const imageOf = (data: Data) => (typeof data?.explanation_image === 'string' ? data.explanation_image : '');

/** Sending "Ingat" after asking for the options counts as a hard recall, not an easy one. */
export function ratingCeiling(optionsShown: boolean): number {
  return optionsShown ? 1 : 3;
}

export function checkOption(record: AnswerRecord, card: StudyCard): AnswerRecord {
  if (!card.options.some((option) => Number(option.id) === record.correctOptionId)) throw new Error(OPTION_NOT_ON_CARD);
  return record;
}

export function readReveal(data: Data, card: StudyCard): AnswerRecord {
  const complete =
    data != null &&
    Number(data.card_id) === Number(card.id) &&
    isPositiveId(data.correct_option_id) &&
    hasText(data.explanation);
  if (!complete) throw new Error(INCOMPLETE_REVEAL);
  return checkOption(
    {
      correctOptionId: Number(data.correct_option_id),
      explanation: data.explanation as string,
      explanationImage: imageOf(data),
      isCorrect: null,
    },
    card,
  );
}

export async function reveal(sessionId: number, card: StudyCard, qa: boolean): Promise<AnswerRecord> {
  const result = await apiClient.post<Record<string, unknown>>(endpoint(qa, 'reveal'), {
    session_id: sessionId,
    card_id: card.id,
  });
  return readReveal(result.data?.data, card);
}

export interface ReviewInput {
  qa: boolean;
  sessionId: number;
  cardId: number;
  rating: number;
  optionId: number;
  timeSpentMs: number;
}

/** A pending review is returned as it is: every retry sends the very same record. */
export function prepareReview(pending: PreparedReview | null, input: ReviewInput): PreparedReview {
  if (pending) return pending;
  const interactionId = makeUuid();
  return {
    path: endpoint(input.qa, 'review'),
    rating: input.rating,
    body: {
      card_id: input.cardId,
      rating: input.rating,
      interaction_id: interactionId,
      option_id: input.optionId,
      time_spent_ms: input.timeSpentMs,
      session_id: input.sessionId,
    },
  };
}

/** The receipt must name what was sent; a practice review must also carry its full result. */
export function checkReceipt(data: Data, interactionId: string, practice: boolean, card: StudyCard): AnswerRecord | null {
  if (data?.interaction_id !== interactionId) throw new Error(RECEIPT_MISMATCH);
  if (!practice) return null;
  if (typeof data.is_correct !== 'boolean' || !isPositiveId(data.correct_option_id) || !hasText(data.explanation)) {
    throw new Error(INCOMPLETE_RESULT);
  }
  return checkOption(
    {
      correctOptionId: Number(data.correct_option_id),
      explanation: data.explanation as string,
      explanationImage: imageOf(data),
      isCorrect: data.is_correct,
    },
    card,
  );
}

export function xpOf(data: Data): number {
  const xp = data?.xp_earned;
  return typeof xp === 'number' && Number.isFinite(xp) ? xp : 0;
}

export interface ReviewOutcome {
  record: AnswerRecord | null;
  xp: number;
}

export async function sendReview(prepared: PreparedReview, practice: boolean, card: StudyCard): Promise<ReviewOutcome> {
  const result = await apiClient.post<Record<string, unknown>>(prepared.path, prepared.body);
  const data = result.data?.data ?? {};
  const record = checkReceipt(data, prepared.body.interaction_id, practice, card);
  return { record, xp: xpOf(data) };
}
