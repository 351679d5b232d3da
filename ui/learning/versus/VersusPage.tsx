import { Loader2, Swords, Timer, Trophy } from 'lucide-react';
import { useEffect, useRef, useState, type FormEvent } from 'react';
import { Link, useNavigate, useParams } from 'react-router';
import { useAuth, type User } from '../../foundation/auth/AuthProvider';
import { SafeContent } from '../../foundation/content/SafeContent';
import { InlineLoader } from '../../foundation/frame/InlineLoader';
import { useVersusMatch, type VersusState } from './useVersusMatch';
import {
  activeCode,
  enteredCode,
  fastestBonus,
  interimRows,
  intermissionSeconds,
  myRow,
  myScore,
  optionForKey,
  poolOf,
  questionSeconds,
  DEFAULT_INTERMISSION_SEC,
  type LeaderboardRow,
  type Match,
  type MatchOption,
} from './versus';

/** Versus: the code entry at `/versus`, the live match at `/versus/:code`. */
export function VersusPage() {
  const params = useParams();
  const code = activeCode(params.code);
  const auth = useAuth();
  const user = auth?.user ?? null;
  const userKey = user && user.id !== undefined && user.id !== null ? String(user.id) : null;
  const [state, answer] = useVersusMatch(code, userKey);
  const navigate = useNavigate();

  // Keys act on the question as last rendered.
  const current = useRef({ state, answer });
  current.current = { state, answer };
  useEffect(() => {
    function onKey(event: KeyboardEvent) {
      if (event.ctrlKey || event.metaKey || event.altKey) return;
      const target = event.target;
      if (target instanceof HTMLElement && (['INPUT', 'TEXTAREA', 'SELECT'].includes(target.tagName) || target.isContentEditable)) return;
      const { state: shown, answer: send } = current.current;
      if (shown.match?.status !== 'in_progress' || !shown.question) return;
      const option = optionForKey(shown.question.options ?? [], event.key);
      if (!option) return;
      event.preventDefault();
      void send(option);
    }
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, []);

  if (!auth || auth.loading) return <InlineLoader text="Memuat…" />;
  if (!code) return <EntryScreen />;
  if (!user) return <Invitation code={code} />;
  if (state.loading && !state.match) return <InlineLoader text="Memuat pertandingan…" />;
  if (state.error) {
    return (
      <section className="learning-page versus-page">
        <div className="panel versus-error" role="alert">
          <h1>Pertandingan Tidak Ditemukan</h1>
          <p>{state.error}</p>
          <button type="button" className="btn primary" onClick={() => navigate('/versus')}>
            Kembali ke Menu Versus
          </button>
        </div>
      </section>
    );
  }
  const match = state.match;
  if (!match) return null;
  const mine = myRow(state.leaderboard, user.id);
  const score = myScore(mine, state.result);
  switch (match.status) {
    case 'lobby':
      return <Lobby match={match} />;
    case 'in_progress':
      return <QuestionStage match={match} state={state} rank={mine?.rank ?? null} score={score} onAnswer={answer} />;
    case 'round_review':
      return <ReviewStage match={match} state={state} mine={mine} score={score} user={user} />;
    case 'finished':
      return <FinalStage match={match} leaderboard={state.leaderboard} mine={mine} score={score} />;
    default:
      return null;
  }
}

function EntryScreen() {
  const [typed, setTyped] = useState('');
  const navigate = useNavigate();
  function enter(event: FormEvent) {
    event.preventDefault();
    const code = enteredCode(typed);
    if (code) navigate(`/versus/${code}`);
  }
  return (
    <section className="learning-page versus-page">
      <div className="panel versus-entry">
        <Swords size={40} aria-hidden="true" className="versus-entry-icon" />
        <h1>Arena Versus Lumra</h1>
        <p className="lede">
          Uji ketangkasan dan kecepatan menjawab soal secara langsung melawan peserta lain dalam pertandingan real-time.
        </p>
        <form className="versus-code-form" aria-labelledby="versus-code-label" onSubmit={enter}>
          <label id="versus-code-label" htmlFor="versus-code">
            Masukkan Kode Pertandingan
          </label>
          <div className="versus-code-row">
            <input
              id="versus-code"
              className="versus-code-input"
              required
              placeholder="Contoh: VS-882910"
              autoComplete="off"
              value={typed}
              onChange={(event) => setTyped(event.target.value)}
            />
            <button type="submit" className="btn primary">
              Masuk
            </button>
          </div>
        </form>
        <p className="versus-note">Kode pertandingan diperoleh dari host/admin penyelenggara kuis.</p>
      </div>
    </section>
  );
}

function Invitation({ code }: { code: string }) {
  const redirect = encodeURIComponent(`/versus/${code}`);
  return (
    <section className="learning-page versus-page">
      <div className="panel versus-entry">
        <h1>Masuk untuk Bergabung di Laga</h1>
        <p>
          Anda diundang ke pertandingan dengan kode <strong>{code}</strong>. Peserta wajib memiliki akun Lumra agar skor
          dan prestasi pertandingan tercatat.
        </p>
        <div className="versus-invite-actions">
          <Link className="btn primary" to={`/register?redirect=${redirect}`}>
            Daftar Akun Baru (Gratis)
          </Link>
          <Link className="btn" to={`/login?redirect=${redirect}`}>
            Sudah Punya Akun? Masuk di Sini
          </Link>
        </div>
      </div>
    </section>
  );
}

function Lobby({ match }: { match: Match }) {
  return (
    <section className="learning-page versus-page">
      <div className="panel versus-lobby">
        <span className="badge badge-accent">KODE: {match.code}</span>
        <h1>{match.title}</h1>
        <p>
          Mata Pelajaran: <strong>{match.subject_name}</strong>
          {match.topic_name ? ` • ${match.topic_name}` : ''}
        </p>
        <dl className="versus-figures">
          <div>
            <dt>Jumlah Soal</dt>
            <dd>{match.total_questions}</dd>
          </div>
          <div>
            <dt>Waktu / Soal</dt>
            <dd>{match.question_time_limit_sec}s</dd>
          </div>
          <div>
            <dt>Peserta Hadir</dt>
            <dd>{match.participant_count}</dd>
          </div>
        </dl>
        <div className="versus-waiting" role="status">
          <Loader2 size={18} className="spin" aria-hidden="true" />
          <span>Menunggu Host/Admin memulai pertandingan...</span>
        </div>
      </div>
    </section>
  );
}

interface QuestionProps {
  match: Match;
  state: VersusState;
  rank: number | null;
  score: number;
  onAnswer(option: MatchOption): void;
}

function QuestionStage({ match, state, rank, score, onAnswer }: QuestionProps) {
  const question = state.question;
  if (!question) return <InlineLoader text="Memuat soal…" />;
  const seconds = state.questionCountdown ?? questionSeconds(question) ?? 0;
  const answered = Boolean(question.has_answered) || state.result !== null;
  const result = state.result;
  return (
    <section className="learning-page versus-page">
      <div className="panel versus-question">
        <div className="versus-question-head">
          <span className="badge">
            Soal {question.order_index + 1} / {match.total_questions}
          </span>
          <span className="badge">Level {question.difficulty}</span>
          <span className="badge badge-accent versus-standing">
            {rank !== null ? `Peringkat #${rank} (${score} pts)` : `${score} pts`}
          </span>
          <span className={`versus-countdown${seconds <= 5 ? ' urgent' : ''}`} role="timer" aria-label="Sisa waktu">
            <Timer size={16} aria-hidden="true" />
            {seconds}s
          </span>
        </div>
        <div className="versus-points">
          <span>Total Pool: {poolOf(question)} Pts</span>
          <span>Penjawab Tercepat: +{fastestBonus(question)} Pts</span>
          <span>Sisa Pool: {question.remaining_points_pool ?? 0} Pts</span>
        </div>
        <SafeContent className="versus-stem" content={question.stem} />
        {result && (
          <div className={`versus-result ${result.is_correct ? 'correct' : 'incorrect'}`} role="status">
            <strong>{result.is_correct ? 'Jawaban Benar!' : 'Jawaban Salah!'}</strong>
            <span>
              {result.is_correct
                ? result.answer_order === 1
                  ? 'Hebat! Anda adalah penjawab tercepat #1!'
                  : `Penjawab benar urutan ke-#${result.answer_order ?? ''}`
                : 'Tidak mendapat poin untuk ronde ini.'}
            </span>
            <span className="versus-result-points">
              {result.points_awarded > 0 ? `+${result.points_awarded} Pts` : '0 Pts'}
            </span>
          </div>
        )}
        <div className="versus-options" role="group" aria-label="Pilihan jawaban">
          {(question.options ?? []).map((option, index) => {
            const chosen = question.user_selected_option_id === option.id;
            return (
              <button
                key={option.id}
                type="button"
                className={`versus-option${chosen ? ' chosen' : ''}`}
                disabled={answered || state.sending}
                aria-pressed={chosen}
                aria-keyshortcuts={`${option.label} ${index + 1}`}
                onClick={() => onAnswer(option)}
              >
                <span className="versus-option-label">{option.label}</span>
                <SafeContent as="span" className="versus-option-body" content={option.body} />
              </button>
            );
          })}
        </div>
      </div>
    </section>
  );
}

const rankClass = (rank: number) => (rank === 1 ? 'gold' : rank === 2 ? 'slate' : rank === 3 ? 'bronze' : '');

function displayName(user: User): string {
  return user.name || user.email || 'Peserta';
}

interface ReviewProps {
  match: Match;
  state: VersusState;
  mine: LeaderboardRow | null;
  score: number;
  user: User;
}

function ReviewStage({ match, state, mine, score, user }: ReviewProps) {
  const seconds = state.intermissionCountdown ?? (state.review ? intermissionSeconds(state.review) : null) ?? DEFAULT_INTERMISSION_SEC;
  const rows = interimRows(state.leaderboard, mine);
  return (
    <section className="learning-page versus-page">
      <div className="panel versus-review">
        <header className="versus-review-head">
          <h1>Jeda Pembahasan Soal #{match.current_question_index + 1}</h1>
          <span className="versus-countdown">Lanjut otomatis dalam {seconds}s...</span>
        </header>
        <div className="versus-position">
          <div>
            <span className="versus-caption">Posisi Anda Saat Ini</span>
            <strong>
              {mine ? `Peringkat #${mine.rank}` : 'Menunggu Update'} ({displayName(user)})
            </strong>
          </div>
          <div>
            <span className="versus-caption">Total Poin</span>
            <strong>{score} pts</strong>
          </div>
        </div>
        {state.review ? (
          <div className="versus-explanation">
            <h2>Pertanyaan:</h2>
            <SafeContent content={state.review.stem} />
            <h2>Pembahasan Resmi:</h2>
            <SafeContent content={state.review.explanation} />
          </div>
        ) : (
          <InlineLoader text="Memuat pembahasan…" />
        )}
        {state.leaderboard.length > 0 && (
          <div className="versus-standings">
            <h2>
              Klasemen Sementara <span className="badge">{state.leaderboard.length} Peserta</span>
            </h2>
            <table className="versus-table">
              <thead>
                <tr>
                  <th>Pos</th>
                  <th>Peserta</th>
                  <th>Poin</th>
                  <th>B / S</th>
                </tr>
              </thead>
              <tbody>
                {rows.map((row, index) =>
                  row === 'gap' ? (
                    <tr key="gap" className="versus-gap">
                      <td colSpan={4}>• • •</td>
                    </tr>
                  ) : (
                    <StandingRow key={`${row.user_id}-${index}`} row={row} mine={row === mine} points={`${row.total_score} pts`} />
                  ),
                )}
              </tbody>
            </table>
          </div>
        )}
      </div>
    </section>
  );
}

function StandingRow({ row, mine, points }: { row: LeaderboardRow; mine: boolean; points: string }) {
  return (
    <tr className={mine ? 'mine' : undefined}>
      <td className={`versus-rank ${rankClass(row.rank)}`}>#{row.rank}</td>
      <td>
        {row.display_name}
        {mine && <span className="badge badge-accent versus-you">Anda</span>}
      </td>
      <td>{points}</td>
      <td>
        {row.correct_count} / {row.wrong_count}
      </td>
    </tr>
  );
}

interface FinalProps {
  match: Match;
  leaderboard: LeaderboardRow[];
  mine: LeaderboardRow | null;
  score: number;
}

function FinalStage({ match, leaderboard, mine, score }: FinalProps) {
  return (
    <section className="learning-page versus-page">
      <div className="panel versus-final">
        <header>
          <Trophy size={36} aria-hidden="true" className="versus-trophy" />
          <h1>Hasil Pertandingan</h1>
          <p className="lede">
            {match.title} • {match.subject_name}
          </p>
        </header>
        {mine && (
          <div className="versus-position">
            <div>
              <span className="versus-caption">Hasil Akhir Anda</span>
              <strong>
                Peringkat #{mine.rank} dari {leaderboard.length} Peserta
              </strong>
            </div>
            <div>
              <span className="versus-caption">Skor Akhir</span>
              <strong>{score} pts</strong>
            </div>
          </div>
        )}
        <ol className="versus-podium" aria-label="Podium">
          {leaderboard.slice(0, 3).map((row, index) => (
            <li key={String(row.user_id)} className={`versus-podium-place place-${index + 1}`}>
              <span className="versus-podium-title">Juara {index + 1}</span>
              <strong>{row.display_name}</strong>
              <span>{row.total_score} pts</span>
            </li>
          ))}
        </ol>
        <h2>Klasemen Lengkap</h2>
        <table className="versus-table">
          <thead>
            <tr>
              <th>Pos</th>
              <th>Peserta</th>
              <th>Total Poin</th>
              <th>Akurasi (B/S)</th>
            </tr>
          </thead>
          <tbody>
            {leaderboard.map((row) => (
              <StandingRow key={String(row.user_id)} row={row} mine={row === mine} points={`${row.total_score} pts`} />
            ))}
          </tbody>
        </table>
        <Link className="btn primary" to="/">
          Kembali ke Beranda
        </Link>
      </div>
    </section>
  );
}
