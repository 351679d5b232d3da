// Which session an address asks for, the start request that gets it, and
// what the screen keeps of the answer.
import { apiClient } from '../../foundation/apiClient';
import { isPositiveId } from './answers';
import { normalizeCard, type StudyCard } from './cards';

export const HAFALAN = 'hafalan';
export const LATIHAN = 'latihan';
export type StudyMode = typeof HAFALAN | typeof LATIHAN;
export type SessionKind = 'topic' | 'recall' | 'admin_qa';

export const NO_SUBJECT = 'Mata pelajaran belum dipilih.';
export const NO_TOPIC = 'Topik belum dipilih.';

export interface StartRequest {
  path: string;
  body: Record<string, unknown>;
  kind: SessionKind;
  qa: boolean;
}

export interface StartedSession {
  cards: StudyCard[];
  mode: StudyMode;
  kind: SessionKind;
  sessionId: number;
  qa: boolean;
}

const param = (query: URLSearchParams, name: string) => query.get(name) ?? '';

export function isRecall(query: URLSearchParams): boolean {
  return param(query, 'session_type') === 'recall' || param(query, 'mode') === 'recall';
}

function qaCardCount(text: string): number {
  const count = Number.parseInt(text, 10);
  return Number.isNaN(count) || count === 0 ? 10 : count;
}

/** The request for an address; a missing subject or topic fails before anything is sent. */
export function startRequestFor(query: URLSearchParams, startRequestId: () => string): StartRequest {
  const recall = isRecall(query);
  const qa = param(query, 'qa') === '1';
  const subject = param(query, 'subject_id');
  const topic = param(query, 'topic_id');
  if (!recall && !qa && !isPositiveId(subject)) throw new Error(NO_SUBJECT);
  if (!recall && !isPositiveId(topic)) throw new Error(NO_TOPIC);
  if (qa) {
    const forceNew = param(query, 'force_new');
    return {
      path: '/admin/qa/study/start',
      body: {
        topic_id: Number(topic),
        card_count: qaCardCount(param(query, 'card_count')),
        force_new: forceNew === '1' || forceNew === 'true',
        start_request_id: startRequestId(),
      },
      kind: 'admin_qa',
      qa,
    };
  }
  if (recall) {
    // The service judges the subject of a recall: a missing one goes as 0, an unreadable one as null.
    const subjectId = subject === '' ? 0 : Number.isNaN(Number(subject)) ? null : Number(subject);
    return { path: '/study/recall/start', body: { subject_id: subjectId, session_type: 'recall' }, kind: 'recall', qa };
  }
  return { path: '/study/start', body: { subject_id: Number(subject), topic_id: Number(topic) }, kind: 'topic', qa };
}

interface StartAnswer {
  cards?: unknown;
  study_mode?: unknown;
  session_type?: unknown;
  session_id?: unknown;
}

export async function startSession(query: URLSearchParams, startRequestId: () => string): Promise<StartedSession> {
  const request = startRequestFor(query, startRequestId);
  const result = await apiClient.post<StartAnswer>(request.path, request.body);
  const data = result.data?.data ?? {};
  const kind =
    request.kind === 'admin_qa'
      ? 'admin_qa'
      : typeof data.session_type === 'string' && data.session_type !== ''
        ? (data.session_type as SessionKind)
        : request.kind;
  return {
    cards: Array.isArray(data.cards) ? data.cards.map(normalizeCard) : [],
    mode: data.study_mode === LATIHAN ? LATIHAN : HAFALAN,
    kind,
    sessionId: Number(data.session_id) || 0,
    qa: request.qa,
  };
}

/** Where the summary and the empty panel lead: the collection, the subject, or home. */
export function wayBack(query: URLSearchParams): string {
  const collection = Number(param(query, 'koleksi'));
  if (collection > 0) return `/soal-saya/${collection}`;
  const subject = param(query, 'subject_id');
  if (subject !== '') return `/subjects/${encodeURIComponent(subject)}`;
  return '/';
}

/** Percent of answers that were right, halves rounded up; 0 before any answer. */
export function accuracy(correct: number, wrong: number): number {
  const answered = correct + wrong;
  return answered === 0 ? 0 : Math.floor((100 * correct) / answered + 0.5);
}
