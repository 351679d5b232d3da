// The state of one match as the service shows it: the service runs the match, this hook polls
// it on a fixed timer, keeps the countdowns between polls and sends this participant's answer.
import { useCallback, useEffect, useRef, useState } from 'react';
import { apiClient } from '../../foundation/apiClient';
import { serviceMessage } from '../../foundation/serviceMessage';
import {
  DEFAULT_INTERMISSION_SEC,
  intermissionSeconds,
  POLL_MS,
  questionSeconds,
  responseTime,
  syncCountdown,
  type AnswerResult,
  type CurrentQuestion,
  type LeaderboardRow,
  type Match,
  type MatchOption,
  type RoundReview,
} from './versus';

export const MATCH_NOT_FOUND = 'Pertandingan tidak ditemukan';
export const ANSWER_FAILED = 'Gagal mengirim jawaban';

export interface VersusState {
  match: Match | null;
  loading: boolean;
  error: string;
  question: CurrentQuestion | null;
  sending: boolean;
  result: AnswerResult | null;
  questionCountdown: number | null;
  intermissionCountdown: number | null;
  review: RoundReview | null;
  leaderboard: LeaderboardRow[];
}

const matchPath = (code: string) => `/versus/matches/${encodeURIComponent(code)}`;

/** Polls the match `code` while `userKey` (the signed-in user) is there; both none: idle. */
export function useVersusMatch(code: string | null, userKey: string | null) {
  const [match, setMatch] = useState<Match | null>(null);
  const [loading, setLoading] = useState(false);
  const [error, setError] = useState('');
  const [question, setQuestion] = useState<CurrentQuestion | null>(null);
  const [sending, setSending] = useState(false);
  const [result, setResult] = useState<AnswerResult | null>(null);
  const [questionCountdown, setQuestionCountdown] = useState<number | null>(null);
  const [intermissionCountdown, setIntermissionCountdown] = useState<number | null>(null);
  const [review, setReview] = useState<RoundReview | null>(null);
  const [leaderboard, setLeaderboard] = useState<LeaderboardRow[]>([]);
  // What the answer call and the polls read between renders.
  const questionRef = useRef<CurrentQuestion | null>(null);
  const resultRef = useRef<AnswerResult | null>(null);
  const sendingRef = useRef(false);
  const firstSeenAt = useRef<number | null>(null);

  const fetchLeaderboard = useCallback(async (active: string, live: () => boolean) => {
    try {
      const answer = await apiClient.get<{ leaderboard?: LeaderboardRow[] | null }>(`${matchPath(active)}/leaderboard`);
      const rows = answer.data?.data?.leaderboard;
      if (live()) setLeaderboard(Array.isArray(rows) ? rows : []);
    } catch {
      // The last good standings stay.
    }
  }, []);

  useEffect(() => {
    setMatch(null);
    setLoading(false);
    setError('');
    setQuestion(null);
    setResult(null);
    setReview(null);
    setLeaderboard([]);
    setQuestionCountdown(null);
    setIntermissionCountdown(null);
    questionRef.current = null;
    resultRef.current = null;
    firstSeenAt.current = null;
    if (!code || !userKey) return undefined;
    let live = true;
    const isLive = () => live;

    function takeQuestion(next: CurrentQuestion) {
      const seconds = questionSeconds(next) ?? 0;
      if (questionRef.current === null || questionRef.current.id !== next.id) {
        resultRef.current = null;
        setResult(null);
        firstSeenAt.current = Date.now();
        setQuestionCountdown(seconds);
      } else {
        setQuestionCountdown((local) => syncCountdown(local, seconds));
      }
      questionRef.current = next;
      setQuestion(next);
    }

    async function fetchQuestion(active: string) {
      try {
        const answer = await apiClient.get<CurrentQuestion>(`${matchPath(active)}/current-question`);
        if (live && answer.data?.data) takeQuestion(answer.data.data);
      } catch {
        // The last good question stays.
      }
    }

    async function fetchReview(active: string) {
      try {
        const answer = await apiClient.get<RoundReview>(`${matchPath(active)}/round-review`);
        const next = answer.data?.data;
        if (!live || !next) return;
        setReview(next);
        setIntermissionCountdown((local) => syncCountdown(local, intermissionSeconds(next) ?? DEFAULT_INTERMISSION_SEC));
      } catch {
        // The last good review stays.
      }
    }

    async function pollMatch(active: string) {
      try {
        const answer = await apiClient.get<Match>(matchPath(active));
        const next = answer.data?.data;
        if (!live || !next) return;
        setMatch(next);
        setError('');
        if (next.status === 'in_progress') {
          setReview(null);
          void fetchQuestion(active);
          void fetchLeaderboard(active, isLive);
        } else if (next.status === 'round_review') {
          void fetchReview(active);
          void fetchLeaderboard(active, isLive);
        } else if (next.status === 'finished') {
          void fetchLeaderboard(active, isLive);
        }
      } catch (failure) {
        if (live) setError(serviceMessage(failure) || MATCH_NOT_FOUND);
      }
    }

    setLoading(true);
    apiClient.post(`${matchPath(code)}/join`, {}).catch((failure: unknown) => {
      console.warn('Gagal bergabung ke pertandingan', failure);
    });
    void pollMatch(code).finally(() => {
      if (live) setLoading(false);
    });
    // A fixed beat, whether or not the last round of requests has come back.
    const timer = window.setInterval(() => void pollMatch(code), POLL_MS);
    return () => {
      live = false;
      window.clearInterval(timer);
    };
  }, [code, userKey, fetchLeaderboard]);

  const status = match?.status;
  useEffect(() => {
    if (status !== 'in_progress') {
      setQuestionCountdown(null);
      return undefined;
    }
    const timer = window.setInterval(() => setQuestionCountdown((c) => (c === null ? c : Math.max(0, c - 1))), 1000);
    return () => window.clearInterval(timer);
  }, [status]);
  useEffect(() => {
    if (status !== 'round_review') {
      setIntermissionCountdown(null);
      return undefined;
    }
    const timer = window.setInterval(() => setIntermissionCountdown((c) => (c === null ? c : Math.max(0, c - 1))), 1000);
    return () => window.clearInterval(timer);
  }, [status]);

  const answer = useCallback(
    async (option: MatchOption) => {
      const shown = questionRef.current;
      if (!code || sendingRef.current || !shown || shown.has_answered || resultRef.current) return;
      sendingRef.current = true;
      setSending(true);
      try {
        const sent = await apiClient.post<AnswerResult>(`${matchPath(code)}/answer`, {
          match_question_id: shown.id,
          selected_option_id: option.id,
          response_time_ms: responseTime(firstSeenAt.current, Date.now()),
        });
        resultRef.current = sent.data?.data ?? null;
        setResult(resultRef.current);
        if (questionRef.current?.id === shown.id) {
          questionRef.current = { ...questionRef.current, has_answered: true, user_selected_option_id: option.id };
          setQuestion(questionRef.current);
        }
        void fetchLeaderboard(code, () => true);
      } catch (failure) {
        window.alert(serviceMessage(failure) || ANSWER_FAILED);
      } finally {
        sendingRef.current = false;
        setSending(false);
      }
    },
    [code, fetchLeaderboard],
  );

  const state: VersusState = {
    match,
    loading,
    error,
    question,
    sending,
    result,
    questionCountdown,
    intermissionCountdown,
    review,
    leaderboard,
  };
  return [state, answer] as const;
}
