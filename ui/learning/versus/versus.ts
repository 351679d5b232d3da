// The records of a versus match as the service sends them, and the screen's rules that do not
// need React: codes, the countdown's drift rule, the points strip and the standings.

export type MatchStatus = 'lobby' | 'in_progress' | 'round_review' | 'finished' | string;

export interface Match {
  code: string;
  title: string;
  subject_name: string;
  topic_name?: string | null;
  status: MatchStatus;
  total_questions: number;
  question_time_limit_sec: number;
  participant_count: number;
  current_question_index: number;
}

export interface MatchOption {
  id: number;
  label: string;
  body: string;
}

export interface CurrentQuestion {
  id: number;
  order_index: number;
  difficulty: number;
  max_points_pool?: number | null;
  remaining_points_pool?: number | null;
  stem: string;
  options: MatchOption[];
  time_remaining_sec?: number | null;
  timeRemainingSec?: number | null;
  has_answered?: boolean;
  user_selected_option_id?: number | null;
}

export interface RoundReview {
  stem: string;
  explanation: string;
  intermission_remaining_sec?: number | null;
  intermissionRemainingSec?: number | null;
}

export interface LeaderboardRow {
  user_id: number | string;
  rank: number;
  display_name: string;
  total_score: number;
  correct_count: number;
  wrong_count: number;
}

export interface AnswerResult {
  is_correct: boolean;
  answer_order?: number | null;
  points_awarded: number;
  total_score: number;
}

export const POLL_MS = 1500;
export const DEFAULT_INTERMISSION_SEC = 10;
export const TOP_PLACES = 5;

/** The code the screen follows: the route's, in capitals, or none. */
export function activeCode(routeCode: string | undefined): string | null {
  return routeCode ? routeCode.toUpperCase() : null;
}

/** What the entry form sends on: the typed text trimmed and in capitals, or none when empty. */
export function enteredCode(typed: string): string | null {
  const code = typed.trim().toUpperCase();
  return code === '' ? null : code;
}

const whole = (value: unknown): number | null => (typeof value === 'number' && Number.isFinite(value) ? value : null);

export function questionSeconds(question: CurrentQuestion): number | null {
  return whole(question.time_remaining_sec) ?? whole(question.timeRemainingSec);
}

export function intermissionSeconds(review: RoundReview): number | null {
  return whole(review.intermission_remaining_sec) ?? whole(review.intermissionRemainingSec);
}

/**
 * The countdown after a fetch: the local count goes on unless it is missing or more than one
 * second away from the service's figure, so small delays in polling do not make it jump.
 */
export function syncCountdown(local: number | null, fetched: number): number {
  if (local === null || Math.abs(local - fetched) > 1) return fetched;
  return local;
}

export function poolOf(question: CurrentQuestion): number {
  const pool = whole(question.max_points_pool);
  return pool ? pool : question.difficulty * 10;
}

export function fastestBonus(question: CurrentQuestion): number {
  return question.difficulty * 3;
}

/** Milliseconds since the question was first seen, at least 100; 1000 when that is unknown. */
export function responseTime(firstSeenAt: number | null, now: number): number {
  if (firstSeenAt === null) return 1000;
  return Math.max(100, Math.round(now - firstSeenAt));
}

export function myRow(leaderboard: LeaderboardRow[], userId: unknown): LeaderboardRow | null {
  if (userId === undefined || userId === null) return null;
  return leaderboard.find((row) => String(row.user_id) === String(userId)) ?? null;
}

export function myScore(row: LeaderboardRow | null, result: AnswerResult | null): number {
  return row?.total_score ?? result?.total_score ?? 0;
}

/** The interim table: the top places, and, when I am ranked below them, a gap and my own row. */
export function interimRows(leaderboard: LeaderboardRow[], mine: LeaderboardRow | null): (LeaderboardRow | 'gap')[] {
  const rows: (LeaderboardRow | 'gap')[] = leaderboard.slice(0, TOP_PLACES);
  if (mine && mine.rank > TOP_PLACES) rows.push('gap', mine);
  return rows;
}

/** The option a key picks: a digit (1–5) by its place, a letter (A–E) by the option's label. */
export function optionForKey(options: MatchOption[], key: string): MatchOption | null {
  if (/^[1-5]$/.test(key)) return options[Number(key) - 1] ?? null;
  if (!/^[a-e]$/i.test(key)) return null;
  return options.find((option) => String(option.label).toUpperCase() === key.toUpperCase()) ?? null;
}
