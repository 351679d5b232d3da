import { Check, Loader2, X } from 'lucide-react';
import { useEffect, useRef } from 'react';
import { Link, useLocation } from 'react-router';
import { QuestionImage } from '../../foundation/content/QuestionImage';
import { SafeContent } from '../../foundation/content/SafeContent';
import { reloadPage } from '../../foundation/frame/pageLoad';
import { SELF_RATINGS } from './answers';
import { handleStudyKey } from './keyboard';
import { OptionList } from './OptionList';
import { SessionSummary } from './SessionSummary';
import { LATIHAN, wayBack } from './sessionStart';
import { INGAT, JAWABAN, optionsVisible, PILIHAN, useStudySession } from './useStudySession';
import { InlineLoader } from '../../foundation/frame/InlineLoader';

function Spinner() {
  return <Loader2 size={16} className="spin" aria-hidden="true" />;
}

/** One adaptive card session: the card, its answer once asked for, and the tally. */
export function StudySession() {
  const { pathname, search } = useLocation();
  const [view, actions, reviewPending] = useStudySession(pathname, search);
  const cardPanel = useRef<HTMLDivElement>(null);
  const retryButton = useRef<HTMLButtonElement>(null);
  const query = new URLSearchParams(search);
  const back = wayBack(query);
  const card = view.cards[view.index];
  const practice = view.mode === LATIHAN;
  const busy = view.saving || view.opening;
  const showOptions = optionsVisible(view);
  // Keys act on the screen as last rendered, even before this render's effects have run.
  const current = useRef({ view, actions });
  current.current = { view, actions };

  // A new card takes the focus, so keys and screen readers start from its question.
  useEffect(() => {
    if (!view.loading && card) cardPanel.current?.focus();
  }, [view.loading, view.index, card]);

  // The retry is one key press away: Enter on the focused button.
  useEffect(() => {
    if (view.actionError) retryButton.current?.focus();
  }, [view.actionError]);

  useEffect(() => {
    function onKey(event: KeyboardEvent) {
      const { view: shown, actions: act } = current.current;
      if (shown.loading || shown.finished || shown.loadError || !shown.cards[shown.index]) return;
      if (handleStudyKey(event, shown, act)) event.preventDefault();
    }
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, []);

  if (view.loading) {
    return (
      <InlineLoader text="Memuat kartu…" />
    );
  }
  if (view.loadError) {
    return (
      <section className="panel study-message" role="alert">
        <h1>Kartu belum dapat dimuat</h1>
        <p>{view.loadError}</p>
        <button type="button" className="primary" onClick={reloadPage}>
          Coba lagi
        </button>
      </section>
    );
  }
  if (view.finished) {
    return (
      <SessionSummary mode={view.mode} kind={view.kind} tally={view.tally} back={back}
        fromCollection={Number(query.get('koleksi')) > 0} />
    );
  }
  if (!card) {
    const recall = view.kind === 'recall';
    return (
      <section className="panel study-message">
        <h1>{recall ? 'Recall selesai' : 'Semua selesai'}</h1>
        <p className="muted">
          {recall
            ? 'Tidak ada kartu yang perlu diulang saat ini untuk mata pelajaran ini.'
            : 'Tidak ada kartu yang perlu dipelajari saat ini.'}
        </p>
        <Link to={back} className="btn primary">
          Kembali ke mata pelajaran
        </Link>
      </section>
    );
  }

  const badge =
    view.kind === 'admin_qa'
      ? '🧪 Admin QA'
      : view.kind === 'recall'
        ? '🧠 Recall Subject'
        : practice
          ? 'Latihan adaptif'
          : 'Hafalan terjadwal';
  const last = view.index + 1 === view.cards.length;
  const correctOption = view.answer ? card.options.find((option) => Number(option.id) === view.answer!.correctOptionId) : undefined;
  const verdict =
    practice && view.phase === JAWABAN && view.answer ? (view.answer.isCorrect ? 'Jawaban benar' : 'Belum tepat') : '';

  return (
    <section className="study-session" aria-label="Sesi belajar">
      <header className="study-head">
        <span className="study-count">
          Kartu {view.index + 1} <span className="muted">/ {view.cards.length}</span>
        </span>
        <span className="study-tally">
          <span className="tally-correct" aria-label={`${view.tally.correct} benar`}>
            <Check size={16} aria-hidden="true" /> {view.tally.correct}
          </span>
          <span className="tally-wrong" aria-label={`${view.tally.wrong} salah`}>
            <X size={16} aria-hidden="true" /> {view.tally.wrong}
          </span>
        </span>
        <span className="badge badge-accent">{badge}</span>
      </header>
      <div className="study-progress" role="progressbar" aria-label="Kemajuan sesi" aria-valuemin={1}
        aria-valuemax={view.cards.length} aria-valuenow={view.index + 1}>
        <span style={{ width: `${((view.index + 1) / view.cards.length) * 100}%` }} />
      </div>

      <div key={view.index} ref={cardPanel} className="panel study-card" tabIndex={-1}
        aria-label={`Kartu ${view.index + 1} dari ${view.cards.length}`}>
        {view.kind === 'recall' && card.topic_name && (
          <p className="study-topic">
            Topik asal: <strong>{card.topic_name}</strong>
          </p>
        )}
        <SafeContent className="study-stem" content={card.stem} />
        <QuestionImage imageKey={card.question_image} placement="question_image" />
      </div>

      {!practice && view.phase === INGAT && (
        <div className="study-actions">
          <button type="button" className="primary" disabled={busy} onClick={actions.reveal}>
            {view.opening ? (
              <>
                <Spinner /> Membuka…
              </>
            ) : (
              <>
                Lihat jawaban <kbd aria-hidden="true">Enter</kbd>
              </>
            )}
          </button>
          <button type="button" disabled={busy} onClick={actions.showOptions} aria-keyshortcuts="P">
            Tidak yakin? Tampilkan pilihan <kbd aria-hidden="true">P</kbd>
          </button>
          <p className="muted study-note">
            Memakai pilihan membuat kartu ini <strong>lebih cepat muncul kembali</strong>.
          </p>
        </div>
      )}

      {showOptions && (
        <OptionList card={card} view={view} locked={busy || reviewPending} onChoose={actions.chooseOption} />
      )}

      {!practice && view.phase === PILIHAN && (
        <div className="study-actions">
          <button type="button" disabled={busy} onClick={actions.reveal}>
            {view.opening ? 'Membuka…' : 'Tetap tidak tahu — lihat jawaban'}
          </button>
        </div>
      )}

      {view.phase === JAWABAN && correctOption && (
        <div className="answer-box">
          <h2>Jawaban</h2>
          <SafeContent content={correctOption.body} />
        </div>
      )}

      {view.phase === JAWABAN && view.answer && (view.answer.explanation || view.answer.explanationImage) && (
        <div className="explanation-box">
          <h2>Penjelasan singkat</h2>
          <SafeContent content={view.answer.explanation} />
          <QuestionImage imageKey={view.answer.explanationImage} placement="explanation_image" />
        </div>
      )}

      {view.actionError && (
        <div className="alert alert-danger review-save-error" role="alert">
          <span>
            <strong>Permintaan belum berhasil.</strong> {view.actionError}
          </span>
          {view.actionKind === 'review' && reviewPending ? (
            <button ref={retryButton} type="button" disabled={view.saving} onClick={actions.retryReview}>
              {view.saving ? 'Menyimpan…' : 'Coba simpan lagi'}
            </button>
          ) : view.actionKind === 'reveal' ? (
            <button ref={retryButton} type="button" disabled={view.opening} onClick={actions.reveal}>
              {view.opening ? 'Membuka…' : 'Coba buka lagi'}
            </button>
          ) : (
            <button ref={retryButton} type="button" onClick={reloadPage}>
              Muat ulang
            </button>
          )}
        </div>
      )}

      {practice && view.phase === JAWABAN && view.answer && (
        <div className="study-actions verdict-row">
          <strong className={view.answer.isCorrect ? 'verdict verdict-correct' : 'verdict verdict-wrong'}>{verdict}</strong>
          <button type="button" className="primary" onClick={actions.advance}>
            {last ? 'Selesaikan sesi' : 'Soal berikutnya'} <kbd aria-hidden="true">Enter</kbd>
          </button>
        </div>
      )}

      {!practice && view.phase === JAWABAN && view.answer && (
        <div className="rating-row">
          <p>Apakah Anda ingat jawabannya?</p>
          <div className="rating-buttons">
            {SELF_RATINGS.map((choice) => (
              <button key={choice.rating} type="button" className={choice.rating === 0 ? 'rating-forgot' : 'rating-remembered'}
                disabled={view.saving || reviewPending} aria-keyshortcuts={choice.key}
                onClick={() => actions.rate(choice.rating)}>
                <strong>{choice.label}</strong>
                <small>{choice.hint}</small>
                <kbd aria-hidden="true">{choice.key}</kbd>
              </button>
            ))}
          </div>
          {view.optionsShown && (
            <p className="muted study-note">
              Karena pilihan sudah ditampilkan, kartu ini tetap dijadwalkan lebih cepat kembali daripada bila Anda
              mengingatnya sendiri.
            </p>
          )}
        </div>
      )}

      <p className="visually-hidden" aria-live="polite">
        {view.phase === JAWABAN && correctOption
          ? `${verdict ? `${verdict}. ` : ''}Jawaban: ${String(correctOption.label ?? '')}.`
          : ''}
      </p>
      <p className="muted keyboard-help">
        Papan ketik: <kbd>A</kbd>–<kbd>E</kbd> atau <kbd>1</kbd>–<kbd>5</kbd> memilih jawaban, <kbd>L</kbd> Lupa,{' '}
        <kbd>I</kbd> Ingat, <kbd>Enter</kbd> lanjut.
      </p>
    </section>
  );
}
