// The study session's state machine: start (once per address), reveal,
// review with its retry, and the move to the next card. In-flight marks live
// in refs and are set before any await, so a second press is ignored even
// before the buttons show as disabled.
import { useEffect, useRef, useState } from 'react';
import { summarizeApiError } from '../../foundation/apiClient';
import { prepareReview, ratingCeiling, reveal, sendReview, type AnswerRecord, type PreparedReview } from './answers';
import type { StudyCard } from './cards';
import { HAFALAN, LATIHAN, startSession, type SessionKind, type StartedSession, type StudyMode } from './sessionStart';
import { makeUuid } from './uuid';

export const INGAT = 'ingat';
export const PILIHAN = 'pilihan';
export const JAWABAN = 'jawaban';
export type Phase = typeof INGAT | typeof PILIHAN | typeof JAWABAN;

export interface Tally {
  correct: number;
  wrong: number;
  xp: number;
}

export interface SessionView {
  cards: StudyCard[];
  index: number;
  mode: StudyMode;
  kind: SessionKind;
  phase: Phase;
  optionsShown: boolean;
  selected: number | null;
  answer: AnswerRecord | null;
  loading: boolean;
  finished: boolean;
  saving: boolean;
  opening: boolean;
  loadError: string;
  actionError: string;
  actionKind: 'review' | 'reveal' | null;
  tally: Tally;
}

const INITIAL: SessionView = {
  cards: [],
  index: 0,
  mode: HAFALAN,
  kind: 'topic',
  phase: INGAT,
  optionsShown: false,
  selected: null,
  answer: null,
  loading: true,
  finished: false,
  saving: false,
  opening: false,
  loadError: '',
  actionError: '',
  actionKind: null,
  tally: { correct: 0, wrong: 0, xp: 0 },
};

const firstPhase = (mode: StudyMode): Phase => (mode === LATIHAN ? PILIHAN : INGAT);

/** Practice always offers the options; memorisation once the learner asked for them. */
export function optionsVisible(view: SessionView): boolean {
  return view.mode === LATIHAN || (view.optionsShown && (view.phase === PILIHAN || view.phase === JAWABAN));
}

export interface StudyActions {
  reveal(): void;
  showOptions(): void;
  chooseOption(index: number): void;
  rate(rating: number): void;
  retryReview(): void;
  advance(): void;
}

export function useStudySession(pathname: string, search: string): [SessionView, StudyActions, boolean] {
  const [view, setView] = useState<SessionView>(INITIAL);
  const latest = useRef(view);
  latest.current = view;
  const update = (change: Partial<SessionView> | ((current: SessionView) => Partial<SessionView>)) =>
    setView((current) => ({ ...current, ...(typeof change === 'function' ? change(current) : change) }));

  const shownAt = useRef(0);
  const sessionId = useRef(0);
  const qa = useRef(false);
  const startId = useRef<string | null>(null);
  const pending = useRef<PreparedReview | null>(null);
  const reviewing = useRef(false);
  const revealing = useRef(false);
  const memo = useRef<{ key: string; request: Promise<StartedSession> } | null>(null);
  const loadRun = useRef(0);

  // The identifier of a quality-check start is made once per screen, and only when such a start needs it.
  const startRequestId = () => (startId.current ??= makeUuid());

  useEffect(() => {
    const run = ++loadRun.current;
    update({ loading: true, loadError: '' });
    const key = pathname + search;
    if (memo.current?.key !== key) {
      memo.current = { key, request: startSession(new URLSearchParams(search), startRequestId) };
    }
    memo.current.request.then(
      (started) => {
        if (run !== loadRun.current) return;
        sessionId.current = started.sessionId;
        qa.current = started.qa;
        pending.current = null;
        shownAt.current = Date.now();
        setView({
          ...INITIAL,
          loading: false,
          cards: started.cards,
          mode: started.mode,
          kind: started.kind,
          phase: firstPhase(started.mode),
        });
      },
      (failure) => {
        if (run === loadRun.current) update({ loading: false, loadError: summarizeApiError(failure).message });
      },
    );
    return () => {
      loadRun.current += 1;
    };
  }, [pathname, search]);

  const currentCard = () => latest.current.cards[latest.current.index];

  async function revealCurrent() {
    if (revealing.current || latest.current.answer || reviewing.current) return;
    const card = currentCard();
    if (!card) return;
    revealing.current = true;
    update({ opening: true, actionError: '', actionKind: null });
    try {
      const answer = await reveal(sessionId.current, card, qa.current);
      update({ answer, phase: JAWABAN });
    } catch (failure) {
      update({ actionError: summarizeApiError(failure).message, actionKind: 'reveal' });
    } finally {
      revealing.current = false;
      update({ opening: false });
    }
  }

  function advance() {
    pending.current = null;
    const { index, cards, mode } = latest.current;
    const cleared = { actionError: '', actionKind: null, answer: null, selected: null, optionsShown: false } as const;
    if (index + 1 < cards.length) {
      shownAt.current = Date.now();
      update({ ...cleared, index: index + 1, phase: firstPhase(mode) });
    } else {
      update({ ...cleared, finished: true });
    }
  }

  async function review(rating: number, optionId: number) {
    const { mode, optionsShown } = latest.current;
    const card = currentCard();
    if (!card) return;
    const practice = mode === LATIHAN;
    try {
      pending.current = prepareReview(pending.current, {
        qa: qa.current,
        sessionId: sessionId.current,
        cardId: Number(card.id),
        rating: practice ? 0 : Math.min(rating, ratingCeiling(optionsShown)),
        optionId,
        timeSpentMs: Math.max(0, Date.now() - shownAt.current),
      });
    } catch (failure) {
      update({ actionError: summarizeApiError(failure).message, actionKind: 'review' });
      return;
    }
    const prepared = pending.current;
    if (reviewing.current) return;
    reviewing.current = true;
    update({ saving: true, actionError: '', actionKind: null });
    try {
      const outcome = await sendReview(prepared, practice, card);
      const correct = practice ? outcome.record?.isCorrect === true : prepared.rating >= 2;
      update((current) => ({
        tally: {
          correct: current.tally.correct + (correct ? 1 : 0),
          wrong: current.tally.wrong + (correct ? 0 : 1),
          xp: current.tally.xp + outcome.xp,
        },
      }));
      if (practice) update({ answer: outcome.record, phase: JAWABAN });
      else advance();
    } catch (failure) {
      update({ actionError: summarizeApiError(failure).message, actionKind: 'review' });
    } finally {
      reviewing.current = false;
      update({ saving: false });
    }
  }

  const idle = () => !latest.current.saving && !latest.current.opening && !reviewing.current && !revealing.current;

  const actions: StudyActions = {
    reveal: () => void revealCurrent(),
    showOptions() {
      if (!idle() || pending.current) return;
      update({ optionsShown: true, phase: PILIHAN, actionError: '', actionKind: null });
    },
    chooseOption(index) {
      const card = currentCard();
      const option = card?.options[index];
      if (latest.current.phase !== PILIHAN || !idle() || pending.current || option?.id == null) return;
      update({ selected: index });
      if (latest.current.mode === LATIHAN) void review(0, Number(option.id));
      else void revealCurrent();
    },
    rate(rating) {
      if (latest.current.mode === HAFALAN && latest.current.phase === JAWABAN) void review(rating, 0);
    },
    retryReview() {
      if (pending.current) void review(pending.current.rating, pending.current.body.option_id);
    },
    advance,
  };

  return [view, actions, pending.current !== null];
}
