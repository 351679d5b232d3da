import { fireEvent, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { currentRoute, openAt } from '../../tests/renderApp';
import { LEARNER, resetService, signedInService, visitorService } from '../../tests/learningService';
import { ok, refused, type Reply, type SeenRequest } from '../../tests/serviceDouble';
import type { CurrentQuestion, LeaderboardRow, Match } from './versus';

afterEach(() => {
  resetService();
  vi.restoreAllMocks();
});

const MATCH: Match = {
  code: 'VS-123456', title: 'Kuis Kamis', subject_name: 'Matematika', topic_name: 'Aljabar', status: 'lobby',
  total_questions: 5, question_time_limit_sec: 20, participant_count: 3, current_question_index: 0,
};

const QUESTION: CurrentQuestion = {
  id: 77, order_index: 1, difficulty: 4, remaining_points_pool: 25, stem: 'Berapa $2+2$?',
  options: ['3', '4', '5', '6', '7'].map((body, i) => ({ id: 700 + i, label: 'ABCDE'[i], body })),
  time_remaining_sec: 13, has_answered: false, user_selected_option_id: null,
};

const row = (user_id: number, rank: number, total_score: number, name = `Peserta ${user_id}`): LeaderboardRow => ({
  user_id, rank, display_name: name, total_score, correct_count: 2, wrong_count: 1,
});

type Handler = (request: SeenRequest) => Reply | undefined | Promise<Reply | undefined>;

function matchService(match: Partial<Match>, more: Handler = () => undefined) {
  return signedInService(async (request) => {
    const answer = await more(request);
    if (answer) return answer;
    const base = '/versus/matches/VS-123456';
    if (request.path === `${base}/join`) return ok(null);
    if (request.path === base) return ok({ ...MATCH, ...match });
    if (request.path === `${base}/leaderboard`) return ok({ leaderboard: [] });
    return undefined;
  });
}

const polls = (requests: SeenRequest[], path: string) => requests.filter((r) => r.method === 'GET' && r.path === path).length;

describe('the versus screen', () => {
  it('enters a typed code in capitals', async () => {
    signedInService(() => undefined);
    openAt('/versus');
    expect(await screen.findByRole('heading', { name: 'Arena Versus Lumra' })).toBeInTheDocument();
    expect(screen.getByText('Kode pertandingan diperoleh dari host/admin penyelenggara kuis.')).toBeInTheDocument();
    const field = screen.getByRole('textbox', { name: 'Masukkan Kode Pertandingan' });
    expect(field).toHaveAttribute('placeholder', 'Contoh: VS-882910');
    expect(field).toBeRequired();
    await userEvent.type(field, ' vs-123 ');
    await userEvent.click(screen.getByRole('button', { name: 'Masuk' }));
    await waitFor(() => expect(currentRoute()).toBe('/versus/VS-123'));
  });

  it('invites a visitor to sign in and come back to the match', async () => {
    visitorService(() => undefined);
    openAt('/versus/ABC');
    expect(await screen.findByRole('heading', { name: 'Masuk untuk Bergabung di Laga' })).toBeInTheDocument();
    expect(screen.getByText('ABC').tagName).toBe('STRONG');
    expect(screen.getByRole('link', { name: 'Daftar Akun Baru (Gratis)' })).toHaveAttribute('href', '#/register?redirect=%2Fversus%2FABC');
    expect(screen.getByRole('link', { name: 'Sudah Punya Akun? Masuk di Sini' })).toHaveAttribute('href', '#/login?redirect=%2Fversus%2FABC');
  });

  it('joins and polls the code of the route in capitals, and shows the lobby', async () => {
    const { requests } = signedInService((request) =>
      request.path === '/versus/matches/ABC' ? ok({ ...MATCH, code: 'ABC' }) : undefined,
    );
    openAt('/versus/abc');
    expect(await screen.findByText('KODE: ABC')).toBeInTheDocument();
    expect(requests.some((r) => r.method === 'POST' && r.path === '/versus/matches/ABC/join')).toBe(true);
    expect(screen.getByRole('heading', { name: 'Kuis Kamis' })).toBeInTheDocument();
    expect(screen.getByText('Matematika').tagName).toBe('STRONG');
    expect(screen.getByText(/• Aljabar/)).toBeInTheDocument();
    expect(screen.getByText('Jumlah Soal').nextSibling).toHaveTextContent('5');
    expect(screen.getByText('Waktu / Soal').nextSibling).toHaveTextContent('20s');
    expect(screen.getByText('Peserta Hadir').nextSibling).toHaveTextContent('3');
    expect(screen.getByText('Menunggu Host/Admin memulai pertandingan...')).toBeInTheDocument();
  });

  it('answers with a key once, shows the result and the points strip', async () => {
    const { requests } = matchService({ status: 'in_progress' }, (request) => {
      if (request.path.endsWith('/current-question')) return ok(QUESTION);
      if (request.path.endsWith('/answer')) return ok({ is_correct: true, answer_order: 1, points_awarded: 32, total_score: 50 });
      return undefined;
    });
    openAt('/versus/VS-123456');
    expect(await screen.findByText('Soal 2 / 5')).toBeInTheDocument();
    expect(screen.getByText('Level 4')).toBeInTheDocument();
    expect(screen.getByText('0 pts')).toBeInTheDocument();
    expect(screen.getByText('Total Pool: 40 Pts')).toBeInTheDocument();
    expect(screen.getByText('Penjawab Tercepat: +12 Pts')).toBeInTheDocument();
    expect(screen.getByText('Sisa Pool: 25 Pts')).toBeInTheDocument();
    expect(screen.getByLabelText('Sisa waktu')).toHaveTextContent('13s');

    fireEvent.keyDown(window, { key: '2' });
    expect(await screen.findByText('Jawaban Benar!')).toBeInTheDocument();
    expect(screen.getByText('Hebat! Anda adalah penjawab tercepat #1!')).toBeInTheDocument();
    expect(screen.getByText('+32 Pts')).toBeInTheDocument();
    const sent = requests.filter((r) => r.path.endsWith('/answer'));
    expect(sent).toHaveLength(1);
    expect(sent[0].json()).toMatchObject({ match_question_id: 77, selected_option_id: 701 });
    expect(sent[0].json().response_time_ms).toBeGreaterThanOrEqual(100);
    const chosen = screen.getByRole('button', { name: /^B/ });
    expect(chosen).toHaveClass('chosen');
    expect(chosen).toBeDisabled();

    fireEvent.keyDown(window, { key: 'C' });
    await userEvent.click(screen.getByRole('button', { name: /^D/ }));
    expect(requests.filter((r) => r.path.endsWith('/answer'))).toHaveLength(1);
  });

  it.each([
    [{ is_correct: true, answer_order: 3, points_awarded: 6, total_score: 6 }, 'Jawaban Benar!', 'Penjawab benar urutan ke-#3', '+6 Pts'],
    [{ is_correct: false, answer_order: null, points_awarded: 0, total_score: 0 }, 'Jawaban Salah!', 'Tidak mendapat poin untuk ronde ini.', '0 Pts'],
  ])('shows the result of an answer: %j', async (result, verdict, line, points) => {
    matchService({ status: 'in_progress' }, (request) => {
      if (request.path.endsWith('/current-question')) return ok(QUESTION);
      if (request.path.endsWith('/answer')) return ok(result);
      return undefined;
    });
    openAt('/versus/VS-123456');
    await userEvent.click(await screen.findByRole('button', { name: /^A/ }));
    expect(await screen.findByText(verdict)).toBeInTheDocument();
    expect(screen.getByText(line)).toBeInTheDocument();
    expect(screen.getByText(points)).toBeInTheDocument();
  });

  it('alerts a refused answer and lets the learner try again', async () => {
    const alert = vi.spyOn(window, 'alert').mockImplementation(() => undefined);
    const { requests } = matchService({ status: 'in_progress' }, (request) => {
      if (request.path.endsWith('/current-question')) return ok(QUESTION);
      if (request.path.endsWith('/answer')) return refused(409, 'Waktu menjawab soal ini sudah habis.');
      return undefined;
    });
    openAt('/versus/VS-123456');
    await userEvent.click(await screen.findByRole('button', { name: /^A/ }));
    await waitFor(() => expect(alert).toHaveBeenCalledWith('Waktu menjawab soal ini sudah habis.'));
    await waitFor(() => expect(screen.getByRole('button', { name: /^A/ })).toBeEnabled());
    await userEvent.click(screen.getByRole('button', { name: /^B/ }));
    await waitFor(() => expect(requests.filter((r) => r.path.endsWith('/answer'))).toHaveLength(2));
  });

  it('shows the review with the interim standings: the top five, a gap and my row', async () => {
    const board = [1, 2, 3, 4, 5, 6, 7].map((place) => row(10 + place, place, 100 - place, `Peserta ${place}`));
    board.push(row(Number(LEARNER.id), 8, 10, 'Sari'));
    matchService({ status: 'round_review', current_question_index: 2 }, (request) => {
      if (request.path.endsWith('/round-review')) return ok({ stem: 'Soal tadi', explanation: 'Begini caranya.' });
      if (request.path.endsWith('/leaderboard')) return ok({ leaderboard: board });
      return undefined;
    });
    openAt('/versus/VS-123456');
    expect(await screen.findByRole('heading', { name: 'Jeda Pembahasan Soal #3' })).toBeInTheDocument();
    expect(await screen.findByText('Begini caranya.')).toBeInTheDocument();
    expect(screen.getByText('Lanjut otomatis dalam 10s...')).toBeInTheDocument();
    expect(screen.getByText('Pertanyaan:')).toBeInTheDocument();
    expect(screen.getByText('Pembahasan Resmi:')).toBeInTheDocument();
    expect(await screen.findByText('Peringkat #8 (Sari Dewi Lestari)')).toBeInTheDocument();
    expect(screen.getByText('8 Peserta')).toBeInTheDocument();
    const rows = within(screen.getByRole('table')).getAllByRole('row').slice(1);
    expect(rows.map((r) => r.textContent)).toEqual([
      '#1Peserta 199 pts2 / 1', '#2Peserta 298 pts2 / 1', '#3Peserta 397 pts2 / 1', '#4Peserta 496 pts2 / 1',
      '#5Peserta 595 pts2 / 1', '• • •', '#8SariAnda10 pts2 / 1',
    ]);
    expect(rows[6]).toHaveClass('mine');
    expect(within(rows[0]).getByText('#1')).toHaveClass('gold');
  });

  it('finishes on the podium with my final place and the full table', async () => {
    const board = [row(9, 1, 80, 'Budi'), row(Number(LEARNER.id), 2, 60, 'Sari'), row(4, 3, 20, 'Citra'), row(3, 4, 0, 'Dedi')];
    matchService({ status: 'finished' }, (request) => (request.path.endsWith('/leaderboard') ? ok({ leaderboard: board }) : undefined));
    openAt('/versus/VS-123456');
    expect(await screen.findByRole('heading', { name: 'Hasil Pertandingan' })).toBeInTheDocument();
    expect(screen.getByText('Kuis Kamis • Matematika')).toBeInTheDocument();
    expect(await screen.findByText('Peringkat #2 dari 4 Peserta')).toBeInTheDocument();
    expect(screen.getByText('Skor Akhir').nextSibling).toHaveTextContent('60 pts');
    const podium = within(screen.getByRole('list', { name: 'Podium' })).getAllByRole('listitem');
    expect(podium.map((p) => p.textContent)).toEqual(['Juara 1Budi80 pts', 'Juara 2Sari60 pts', 'Juara 3Citra20 pts']);
    expect(screen.getByText('Klasemen Lengkap')).toBeInTheDocument();
    expect(within(screen.getByRole('table')).getAllByRole('row')).toHaveLength(5);
    expect(screen.getByRole('columnheader', { name: 'Akurasi (B/S)' })).toBeInTheDocument();
    expect(screen.getByRole('link', { name: 'Kembali ke Beranda' })).toHaveAttribute('href', '#/');
  });

  it('shows a failed match and leaves it for the entry screen, which ends the polling', async () => {
    const { requests } = signedInService((request) =>
      request.path.startsWith('/versus/matches/VS-404') ? refused(404, 'Pertandingan tidak ditemukan.') : undefined,
    );
    openAt('/versus/VS-404');
    expect(await screen.findByRole('heading', { name: 'Pertandingan Tidak Ditemukan' })).toBeInTheDocument();
    expect(screen.getByText('Pertandingan tidak ditemukan.')).toBeInTheDocument();
    await userEvent.click(screen.getByRole('button', { name: 'Kembali ke Menu Versus' }));
    expect(await screen.findByRole('heading', { name: 'Arena Versus Lumra' })).toBeInTheDocument();
    const seen = polls(requests, '/versus/matches/VS-404');
    await new Promise((resolve) => setTimeout(resolve, 1700));
    expect(polls(requests, '/versus/matches/VS-404')).toBe(seen);
  });
});
