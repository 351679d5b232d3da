import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { StrictMode } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { App } from '../../foundation/frame/App';
import { reloadPage } from '../../foundation/frame/pageLoad';
import { openAt } from '../../tests/renderApp';
import { resetService, signedInService } from '../../tests/learningService';
import { deferred, ok, refused, type Reply, type SeenRequest } from '../../tests/serviceDouble';

vi.mock('../../foundation/frame/pageLoad', () => ({ reloadPage: vi.fn(), loadStartPage: vi.fn() }));

const UUID_V4 = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;
const LABELS = ['A', 'B', 'C', 'D', 'E'];

afterEach(() => {
  vi.unstubAllGlobals();
  resetService();
});

interface TestCard {
  id: number;
  topic_name?: string;
  stem: string;
  options: { id: number; card_id: number; order: number; label: string; body: string }[];
  [more: string]: unknown;
}

/** A card of five options; the answer fields a careless service might add must never reach the screen. */
function card(id: number, more: Partial<TestCard> = {}): TestCard {
  return {
    id,
    topic_id: 5,
    topic_name: 'Sinonim',
    stem: `Soal nomor ${id}`,
    options: LABELS.map((label, i) => ({ id: id * 10 + i + 1, card_id: id, order: i + 1, label, body: `Pilihan ${label}${id}` })),
    correct_option_id: id * 10 + 1,
    explanation: `Bocoran ${id}`,
    ...more,
  };
}

/** Option A (id × 10 + 1) is right on every card unless a test says otherwise. */
const correctOf = (cardId: number) => cardId * 10 + 1;

type Handler = (request: SeenRequest) => Reply | Promise<Reply> | undefined;

interface Setup {
  cards?: TestCard[];
  mode?: string;
  start?: Handler;
  reveal?: Handler;
  review?: Handler;
}

function studyService({ cards = [card(1)], mode, start, reveal, review }: Setup = {}) {
  return signedInService(async (request) => {
    if (request.path.endsWith('/start')) {
      return (await start?.(request)) ?? ok({ session_id: 77, ...(mode ? { study_mode: mode } : {}), cards });
    }
    if (request.path.endsWith('/reveal')) {
      const own = await reveal?.(request);
      if (own) return own;
      const { card_id } = request.json();
      return ok({ card_id, correct_option_id: correctOf(card_id), explanation: `Penjelasan ${card_id}` });
    }
    if (request.path.endsWith('/review')) {
      const own = await review?.(request);
      if (own) return own;
      const { card_id, option_id, interaction_id } = request.json();
      return ok({
        interaction_id,
        xp_earned: 5,
        is_correct: option_id === correctOf(card_id),
        correct_option_id: correctOf(card_id),
        explanation: `Penjelasan ${card_id}`,
      });
    }
    return undefined;
  });
}

const sent = (requests: SeenRequest[], ending: string) => requests.filter((r) => r.path.endsWith(ending));
const cardPanel = (n: number, of: number) => screen.findByLabelText(`Kartu ${n} dari ${of}`);
const optionButtons = () => Array.from(document.querySelectorAll<HTMLButtonElement>('.option-card'));
/** Lets every call already started reach the bridge, so a count of requests is final. */
const settle = () => act(() => new Promise<void>((resolve) => setTimeout(resolve, 20)));
const tiles = () => Array.from(document.querySelectorAll('.session-summary .summary-tile'), (tile) => tile.textContent);

async function openStudy(query: string, cards = 1) {
  openAt(`/study?${query}`);
  return cardPanel(1, cards);
}

describe('memorisation by keyboard only', () => {
  it('reveals with Enter, rates with L and I, shows options with P and picks by letter or digit', async () => {
    const cards = [card(1), card(2), card(3), card(4)];
    const { requests } = studyService({ cards, mode: 'hafalan' });
    const user = userEvent.setup();
    const first = await openStudy('subject_id=3&topic_id=5', 4);
    await waitFor(() => expect(first).toHaveFocus());
    expect(screen.getByText('Hafalan terjadwal')).toBeInTheDocument();
    expect(screen.getByText('Soal nomor 1')).toBeInTheDocument();
    expect(screen.queryByText(/Bocoran/)).toBeNull();
    expect(optionButtons()).toHaveLength(0);
    // The keys are shown on the buttons.
    expect(screen.getByRole('button', { name: /Lihat jawaban/ }).querySelector('kbd')).toHaveTextContent('Enter');
    expect(screen.getByRole('button', { name: /Tidak yakin/ }).querySelector('kbd')).toHaveTextContent('P');

    // Card 1: Enter reveals, I rates "Ingat".
    await user.keyboard('l'); // no answer yet: nothing to rate
    await settle();
    expect(sent(requests, '/study/review')).toHaveLength(0);
    await user.keyboard('{Enter}');
    expect(await screen.findByRole('heading', { name: 'Jawaban' })).toBeInTheDocument();
    expect(screen.getByText('Pilihan A1')).toBeInTheDocument();
    expect(screen.getByText('Penjelasan 1')).toBeInTheDocument();
    expect(screen.getByText('Apakah Anda ingat jawabannya?')).toBeInTheDocument();
    await user.keyboard('i');

    // Card 2: Enter reveals, L rates "Lupa". Focus moved to the new card.
    const card2of4 = await cardPanel(2, 4);
    await waitFor(() => expect(card2of4).toHaveFocus());
    await user.keyboard('{Enter}');
    await screen.findByText('Penjelasan 2');
    await user.keyboard('l');

    // Card 3: P shows the options, B picks one (which reveals), I is sent as 1.
    const card3of4 = await cardPanel(3, 4);
    await waitFor(() => expect(card3of4).toHaveFocus());
    await user.keyboard('p');
    expect(optionButtons().map((b) => b.textContent)).toEqual(['A. Pilihan A31', 'B. Pilihan B32', 'C. Pilihan C33', 'D. Pilihan D34', 'E. Pilihan E35']);
    await user.keyboard('b');
    await screen.findByText('Penjelasan 3');
    expect(optionButtons()[1]).toHaveClass('incorrect');
    expect(optionButtons()[0]).toHaveClass('correct', 'animate-pulse-soft');
    await user.keyboard('i');

    // Card 4: P, then the digit 3 picks the third option; L rates.
    const card4of4 = await cardPanel(4, 4);
    await waitFor(() => expect(card4of4).toHaveFocus());
    await user.keyboard('p');
    await user.keyboard('3');
    await screen.findByText('Penjelasan 4');
    expect(optionButtons()[2]).toHaveClass('incorrect');
    await user.keyboard('l');

    const finished = await screen.findByRole('heading', { name: 'Sesi selesai' });
    await waitFor(() => expect(finished).toHaveFocus());
    expect(screen.getByText('Progres sesi ini sudah disimpan.')).toBeInTheDocument();
    expect(tiles()).toEqual(['1Ingat sendiri', '3Belum hafal', '25%Akurasi', '+20XP']);

    expect(sent(requests, '/study/reveal').map((r) => r.body)).toEqual([1, 2, 3, 4].map((id) => `{"session_id":77,"card_id":${id}}`));
    const reviews = sent(requests, '/study/review').map((r) => r.json());
    expect(reviews.map((r) => [r.card_id, r.rating, r.option_id, r.session_id])).toEqual([
      [1, 2, 0, 77],
      [2, 0, 0, 77],
      [3, 1, 0, 77],
      [4, 0, 0, 77],
    ]);
    for (const review of reviews) {
      expect(Object.keys(review)).toEqual(['card_id', 'rating', 'interaction_id', 'option_id', 'time_spent_ms', 'session_id']);
      expect(review.interaction_id).toMatch(UUID_V4);
      expect(Number.isInteger(review.time_spent_ms) && review.time_spent_ms >= 0).toBe(true);
    }
    expect(new Set(reviews.map((r) => r.interaction_id)).size).toBe(4);

    expect(screen.getByRole('link', { name: 'Kembali ke daftar topik' })).toHaveAttribute('href', '#/subjects/3');
    await user.click(screen.getByRole('button', { name: 'Lanjut belajar' }));
    expect(reloadPage).toHaveBeenCalled();
  });

  it('offers the options and the fallback reveal with the mouse, and sends "Ingat" as 1 counted as "Belum hafal"', async () => {
    const { requests } = studyService();
    await openStudy('subject_id=3&topic_id=5');
    expect(screen.getByText('lebih cepat muncul kembali').tagName).toBe('STRONG');
    fireEvent.click(screen.getByRole('button', { name: /Tidak yakin\? Tampilkan pilihan/ }));
    expect(screen.queryByRole('button', { name: /Lihat jawaban/ })).toBeNull();
    expect(optionButtons()).toHaveLength(5);
    fireEvent.click(screen.getByRole('button', { name: 'Tetap tidak tahu — lihat jawaban' }));
    await screen.findByText('Penjelasan 1');
    // Nothing was chosen: only the correct option is marked, the rest dimmed.
    expect(optionButtons().map((b) => b.className)).toEqual([
      'option-card correct animate-pulse-soft',
      ...Array(4).fill('option-card dimmed disabled'),
    ]);
    expect(within(optionButtons()[0]).getByText('Benar')).toBeInTheDocument();
    expect(
      screen.getByText('Karena pilihan sudah ditampilkan, kartu ini tetap dijadwalkan lebih cepat kembali daripada bila Anda mengingatnya sendiri.'),
    ).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: /Ingat/ }));
    expect(await screen.findByRole('heading', { name: 'Sesi selesai' })).toBeInTheDocument();
    expect(sent(requests, '/study/review').map((r) => r.json().rating)).toEqual([1]);
    expect(tiles()).toEqual(['0Ingat sendiri', '1Belum hafal', '0%Akurasi', '+5XP']);
  });

  it('names every rating button with its label and hint, and keeps the options hidden without asking', async () => {
    studyService();
    await openStudy('subject_id=3&topic_id=5');
    fireEvent.click(screen.getByRole('button', { name: /Lihat jawaban/ }));
    const forgot = await screen.findByRole('button', { name: /Lupa/ });
    expect(forgot).toHaveTextContent('Tampilkan lagi segera');
    expect(forgot).toHaveAttribute('aria-keyshortcuts', 'L');
    expect(screen.getByRole('button', { name: /Ingat/ })).toHaveTextContent('Jadwalkan lebih lama');
    expect(optionButtons()).toHaveLength(0);
    expect(screen.queryByText(/Karena pilihan sudah ditampilkan/)).toBeNull();
  });
});

describe('practice session', () => {
  it('grades the choice, shows the verdict, moves on and finishes with "Selesaikan sesi"', async () => {
    const { requests } = studyService({ cards: [card(1), card(2)], mode: 'latihan' });
    const user = userEvent.setup();
    await openStudy('subject_id=3&topic_id=5', 2);
    expect(screen.getByText('Latihan adaptif')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: /Lihat jawaban/ })).toBeNull();
    expect(optionButtons()).toHaveLength(5);

    await user.click(optionButtons()[1]); // B is wrong
    expect(await screen.findByText('Belum tepat')).toHaveClass('verdict-wrong');
    expect(optionButtons().map((b) => b.className)).toEqual([
      'option-card correct animate-pulse-soft',
      'option-card incorrect',
      ...Array(3).fill('option-card dimmed disabled'),
    ]);
    expect(within(optionButtons()[1]).getByText('Salah')).toBeInTheDocument();
    expect(within(screen.getByRole('heading', { name: 'Jawaban' }).parentElement!).getByText('Pilihan A1')).toBeInTheDocument();
    expect(within(screen.getByRole('heading', { name: 'Penjelasan singkat' }).parentElement!).getByText('Penjelasan 1')).toBeInTheDocument();
    expect(document.querySelector('[aria-live="polite"]:not(.subject-count)')).toHaveTextContent('Belum tepat. Jawaban: A.');
    expect(screen.getByLabelText('0 benar')).toBeInTheDocument();
    expect(screen.getByLabelText('1 salah')).toBeInTheDocument();
    // The answer is in: the options cannot be pressed again.
    await user.click(optionButtons()[0]);
    await user.keyboard('c');
    await settle();
    expect(sent(requests, '/study/review')).toHaveLength(1);

    await user.click(screen.getByRole('button', { name: /Soal berikutnya/ }));
    const card2of2 = await cardPanel(2, 2);
    await waitFor(() => expect(card2of2).toHaveFocus());
    await user.keyboard('a');
    expect(await screen.findByText('Jawaban benar')).toHaveClass('verdict-correct');
    expect(screen.getByRole('button', { name: /Selesaikan sesi/ })).toBeInTheDocument();
    await user.keyboard('{Enter}');

    expect(await screen.findByRole('heading', { name: 'Sesi selesai' })).toBeInTheDocument();
    expect(tiles()).toEqual(['1Jawaban benar', '1Belum tepat', '50%Akurasi', '+10XP']);
    expect(sent(requests, '/reveal')).toHaveLength(0);
    expect(sent(requests, '/study/review').map((r) => r.json())).toEqual([
      expect.objectContaining({ card_id: 1, rating: 0, option_id: 12, session_id: 77 }),
      expect.objectContaining({ card_id: 2, rating: 0, option_id: 21, session_id: 77 }),
    ]);
  });

  it('hides an option with a blank body; keys still pick by label and place', async () => {
    const options = [
      { id: 101, card_id: 1, order: 1, label: 'A', body: 'Pertama' },
      { id: 102, card_id: 1, order: 2, label: 'B', body: '   ' },
      { id: 103, card_id: 1, order: 3, label: 'C', body: 'Ketiga' },
    ];
    const { requests } = studyService({
      cards: [card(1, { options })],
      mode: 'latihan',
      review: (request) =>
        ok({ interaction_id: request.json().interaction_id, is_correct: true, correct_option_id: 103, explanation: 'Ya.' }),
    });
    const user = userEvent.setup();
    await openStudy('subject_id=3&topic_id=5');
    expect(optionButtons().map((b) => b.textContent)).toEqual(['A. Pertama1', 'C. Ketiga3']);
    await user.keyboard('b');
    await user.keyboard('2');
    await settle();
    expect(sent(requests, '/study/review')).toHaveLength(0);
    await user.keyboard('c');
    expect(await screen.findByText('Jawaban benar')).toBeInTheDocument();
    expect(sent(requests, '/study/review').map((r) => r.json().option_id)).toEqual([103]);
    expect(optionButtons()[1]).toHaveClass('correct');
  });

  it('refuses an answer naming an option that is not on the card, and counts nothing', async () => {
    let replies = 0;
    const { requests } = studyService({
      mode: 'latihan',
      review: (request) =>
        ++replies === 1
          ? ok({ interaction_id: request.json().interaction_id, is_correct: false, correct_option_id: 99, explanation: 'x' })
          : undefined,
    });
    await openStudy('subject_id=3&topic_id=5');
    fireEvent.click(optionButtons()[1]);
    const alert = await screen.findByRole('alert');
    expect(alert).toHaveClass('alert', 'alert-danger', 'review-save-error');
    expect(alert).toHaveTextContent('Permintaan belum berhasil. Opsi jawaban dari server tidak terdapat pada kartu ini. Coba lagi.');
    expect(screen.queryByText('Belum tepat')).toBeNull();
    expect(screen.getByLabelText('0 salah')).toBeInTheDocument();
    // Locked until the same answer goes through.
    expect(optionButtons().every((b) => b.classList.contains('disabled'))).toBe(true);
    fireEvent.click(optionButtons()[0]);
    fireEvent.keyDown(document.body, { key: 'a' });
    await settle();
    expect(sent(requests, '/study/review')).toHaveLength(1);
    fireEvent.click(within(alert).getByRole('button', { name: 'Coba simpan lagi' }));
    expect(await screen.findByText('Belum tepat')).toBeInTheDocument();
    const bodies = sent(requests, '/study/review').map((r) => r.body);
    expect(bodies).toHaveLength(2);
    expect(bodies[1]).toBe(bodies[0]);
    expect(JSON.parse(bodies[0]).option_id).toBe(12);
  });
});

describe('in-flight marks and retries', () => {
  it('pressing a rating twice quickly sends one review; so does revealing twice', async () => {
    const held = deferred<Reply>();
    const revealHeld = deferred<Reply>();
    const { requests } = studyService({
      cards: [card(1), card(2)],
      reveal: (request) => (request.json().card_id === 1 ? revealHeld.promise : undefined),
      review: () => held.promise,
    });
    await openStudy('subject_id=3&topic_id=5', 2);
    const show = screen.getByRole('button', { name: /Lihat jawaban/ });
    act(() => {
      show.click();
      show.click();
    });
    expect(screen.getByRole('button', { name: 'Membuka…' })).toBeDisabled();
    expect(screen.getByRole('button', { name: /Tidak yakin/ })).toBeDisabled();
    await act(async () => revealHeld.resolve(ok({ card_id: 1, correct_option_id: 11, explanation: 'Penjelasan 1' })));
    await screen.findByText('Penjelasan 1');
    expect(sent(requests, '/study/reveal')).toHaveLength(1);

    const remembered = screen.getByRole('button', { name: /Ingat/ });
    act(() => {
      remembered.click();
      remembered.click();
    });
    expect(remembered).toBeDisabled();
    expect(screen.getByRole('button', { name: /Lupa/ })).toBeDisabled();
    fireEvent.keyDown(document.body, { key: 'i' });
    fireEvent.keyDown(document.body, { key: 'l' });
    await settle();
    expect(sent(requests, '/study/review')).toHaveLength(1);

    const { interaction_id } = sent(requests, '/study/review')[0].json();
    await act(async () => held.resolve(ok({ interaction_id, xp_earned: 5 })));
    await cardPanel(2, 2);
    expect(screen.getByLabelText('1 benar')).toBeInTheDocument();
    expect(sent(requests, '/study/review')).toHaveLength(1);
  });

  it('after a failed review the ratings stay disabled and "Coba simpan lagi" sends the identical body', async () => {
    let clock = 1_000_000;
    vi.spyOn(Date, 'now').mockImplementation(() => clock);
    const replies: ((request: SeenRequest) => Reply)[] = [
      () => refused(500, 'Penyimpanan sedang gangguan.'),
      () => ok({ xp_earned: 5 }), // a receipt without the interaction id
      (request) => ok({ interaction_id: request.json().interaction_id, xp_earned: 'banyak' }),
    ];
    const { requests } = studyService({ cards: [card(1), card(2)], review: (request) => replies.shift()?.(request) });
    const user = userEvent.setup();
    await openStudy('subject_id=3&topic_id=5', 2);
    await user.click(screen.getByRole('button', { name: /Lihat jawaban/ }));
    await screen.findByText('Penjelasan 1');

    clock += 4200;
    await user.click(screen.getByRole('button', { name: /Lupa/ }));
    const alert = await screen.findByRole('alert');
    expect(alert).toHaveTextContent('Permintaan belum berhasil. Penyimpanan sedang gangguan.');
    const retry = within(alert).getByRole('button', { name: 'Coba simpan lagi' });
    await waitFor(() => expect(retry).toHaveFocus());
    expect(screen.getByRole('button', { name: /Lupa/ })).toBeDisabled();
    expect(screen.getByRole('button', { name: /Ingat/ })).toBeDisabled();
    fireEvent.keyDown(document.body, { key: 'i' });
    fireEvent.click(screen.getByRole('button', { name: /Ingat/ }));
    await settle();
    expect(sent(requests, '/study/review')).toHaveLength(1);

    clock += 10_000;
    await user.click(retry);
    expect(await screen.findByText(/Tanda terima jawaban dari server tidak cocok\. Coba lagi\./)).toBeInTheDocument();
    expect(screen.getByRole('button', { name: /Ingat/ })).toBeDisabled();
    expect(screen.getByLabelText('0 salah')).toBeInTheDocument();

    clock += 10_000;
    await user.keyboard('{Enter}'); // on the focused retry button
    expect(await cardPanel(2, 2)).toBeInTheDocument();
    const bodies = sent(requests, '/study/review').map((r) => r.body);
    expect(bodies).toHaveLength(3);
    expect(new Set(bodies).size).toBe(1);
    expect(JSON.parse(bodies[0])).toMatchObject({ rating: 0, time_spent_ms: 4200 });
    expect(screen.queryByRole('alert')).toBeNull();
    expect(screen.getByLabelText('1 salah')).toBeInTheDocument();

    // The next card starts afresh, with its own identifier and time.
    await user.keyboard('{Enter}');
    await screen.findByText('Penjelasan 2');
    clock += 700;
    await user.keyboard('i');
    await screen.findByRole('heading', { name: 'Sesi selesai' });
    const last = sent(requests, '/study/review')[3].json();
    expect(last.interaction_id).not.toBe(JSON.parse(bodies[0]).interaction_id);
    expect(last.time_spent_ms).toBe(700);
    expect(tiles()).toEqual(['1Ingat sendiri', '1Belum hafal', '50%Akurasi', '+5XP']);
  });

  it('a failed reveal offers "Coba buka lagi", which asks again', async () => {
    let replies = 0;
    const { requests } = studyService({
      reveal: () => (++replies === 1 ? ok({ card_id: 2, correct_option_id: 11, explanation: 'Salah kartu' }) : undefined),
    });
    const user = userEvent.setup();
    await openStudy('subject_id=3&topic_id=5');
    await user.keyboard('{Enter}');
    const alert = await screen.findByRole('alert');
    expect(alert).toHaveTextContent('Permintaan belum berhasil. Server belum mengembalikan jawaban yang lengkap. Coba lagi.');
    expect(screen.queryByText('Salah kartu')).toBeNull();
    expect(screen.queryByRole('heading', { name: 'Jawaban' })).toBeNull();
    expect(screen.getByRole('button', { name: /Lihat jawaban/ })).toBeEnabled();
    await user.click(within(alert).getByRole('button', { name: 'Coba buka lagi' }));
    expect(await screen.findByText('Penjelasan 1')).toBeInTheDocument();
    expect(screen.queryByRole('alert')).toBeNull();
    expect(sent(requests, '/study/reveal')).toHaveLength(2);
  });

  it('without a secure UUID source a rating offers only to reload', async () => {
    const { requests } = studyService();
    await openStudy('subject_id=3&topic_id=5');
    fireEvent.click(screen.getByRole('button', { name: /Lihat jawaban/ }));
    await screen.findByText('Penjelasan 1');
    vi.stubGlobal('crypto', {});
    fireEvent.click(screen.getByRole('button', { name: /Lupa/ }));
    const alert = await screen.findByRole('alert');
    expect(alert).toHaveTextContent('Browser tidak mendukung pembuatan UUID yang aman');
    expect(within(alert).queryByRole('button', { name: 'Coba simpan lagi' })).toBeNull();
    fireEvent.click(within(alert).getByRole('button', { name: 'Muat ulang' }));
    expect(reloadPage).toHaveBeenCalled();
    expect(sent(requests, '/study/review')).toHaveLength(0);
  });
});

describe('starting', () => {
  it('sends one start request per address, even when the screen runs its loading twice', async () => {
    const held = deferred<Reply>();
    const { requests } = studyService({ start: (request) => (request.json().topic_id === 5 ? held.promise : undefined) });
    window.history.replaceState(null, '', '#/study?subject_id=3&topic_id=5');
    render(
      <StrictMode>
        <App />
      </StrictMode>,
    );
    await waitFor(() => expect(sent(requests, '/start')).toHaveLength(1));
    await act(async () => held.resolve(ok({ session_id: 1, cards: [card(1)] })));
    await cardPanel(1, 1);
    expect(sent(requests, '/start')).toHaveLength(1);

    act(() => {
      window.location.hash = '#/study?subject_id=3&topic_id=6';
    });
    await waitFor(() => expect(sent(requests, '/start')).toHaveLength(2));
    await cardPanel(1, 1);
    expect(sent(requests, '/start')[1].json()).toEqual({ subject_id: 3, topic_id: 6 });
    expect(sent(requests, '/start')).toHaveLength(2);
  });

  it('drops a start answer that arrives after the address changed', async () => {
    const held = deferred<Reply>();
    studyService({
      start: (request) => (request.json().topic_id === 5 ? held.promise : ok({ session_id: 2, cards: [card(2)] })),
    });
    openAt('/study?subject_id=3&topic_id=5');
    expect(await screen.findByText('Memuat kartu…')).toBeInTheDocument();
    act(() => {
      window.location.hash = '#/study?subject_id=3&topic_id=6';
    });
    expect(await screen.findByText('Soal nomor 2')).toBeInTheDocument();
    await act(async () => held.resolve(ok({ session_id: 1, cards: [card(1), card(3)] })));
    await settle();
    expect(screen.getByText('Soal nomor 2')).toBeInTheDocument();
    expect(screen.queryByText('Soal nomor 1')).toBeNull();
    expect(screen.getByLabelText('Kartu 1 dari 1')).toBeInTheDocument();
  });

  it.each([
    ['subject_id=0&topic_id=5', 'Mata pelajaran belum dipilih.'],
    ['subject_id=3', 'Topik belum dipilih.'],
    ['topic_id=5', 'Mata pelajaran belum dipilih.'],
  ])('%s fails with "%s" before sending anything', async (query, message) => {
    const { requests } = studyService();
    openAt(`/study?${query}`);
    expect(await screen.findByRole('heading', { name: 'Kartu belum dapat dimuat' })).toBeInTheDocument();
    expect(screen.getByText(message)).toBeInTheDocument();
    expect(sent(requests, '/start')).toHaveLength(0);
    fireEvent.click(screen.getByRole('button', { name: 'Coba lagi' }));
    expect(reloadPage).toHaveBeenCalled();
  });

  it('shows the service refusal of a start', async () => {
    studyService({ start: () => refused(403, 'Topik ini terkunci.') });
    openAt('/study?subject_id=3&topic_id=5');
    expect(await screen.findByRole('heading', { name: 'Kartu belum dapat dimuat' })).toBeInTheDocument();
    expect(screen.getByText('Topik ini terkunci.')).toBeInTheDocument();
  });

  it.each([
    ['a topic', 'subject_id=3&topic_id=5', { cards: [] }, 'Semua selesai', 'Tidak ada kartu yang perlu dipelajari saat ini.', '#/subjects/3'],
    ['a topic without cards', 'subject_id=3&topic_id=5', { session_id: 2 }, 'Semua selesai',
      'Tidak ada kartu yang perlu dipelajari saat ini.', '#/subjects/3'],
    ['a recall', 'subject_id=3&session_type=recall', {}, 'Recall selesai',
      'Tidak ada kartu yang perlu diulang saat ini untuk mata pelajaran ini.', '#/subjects/3'],
    ['a collection', 'subject_id=3&topic_id=12&koleksi=12', { cards: [] }, 'Semua selesai',
      'Tidak ada kartu yang perlu dipelajari saat ini.', '#/soal-saya/12'],
    ['a quality check', 'qa=1&topic_id=5', { cards: [] }, 'Semua selesai', 'Tidak ada kartu yang perlu dipelajari saat ini.', '#/'],
  ])('an empty start of %s shows the empty panel', async (_name, query, data, heading, text, back) => {
    studyService({ start: () => ok(data) });
    openAt(`/study?${query}`);
    expect(await screen.findByRole('heading', { name: heading })).toBeInTheDocument();
    expect(screen.getByText(text)).toBeInTheDocument();
    expect(screen.getByRole('link', { name: 'Kembali ke mata pelajaran' })).toHaveAttribute('href', back);
  });

  it('a start answer without study_mode runs in memorisation mode', async () => {
    studyService({ mode: undefined });
    await openStudy('subject_id=3&topic_id=5');
    expect(screen.getByText('Hafalan terjadwal')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: /Lihat jawaban/ })).toBeInTheDocument();
    expect(optionButtons()).toHaveLength(0);
  });
});

describe('session kinds and the way back', () => {
  it('a recall session shows the topic of each card and leads back to the subject', async () => {
    const { requests } = studyService({ cards: [card(1, { topic_name: 'Partikel' })] });
    await openStudy('subject_id=3&session_type=recall');
    expect(sent(requests, '/start').map((r) => [r.path, r.json()])).toEqual([
      ['/study/recall/start', { subject_id: 3, session_type: 'recall' }],
    ]);
    expect(screen.getByText('🧠 Recall Subject')).toBeInTheDocument();
    expect(screen.getByText('Topik asal:').parentElement).toHaveTextContent('Topik asal: Partikel');
    fireEvent.click(screen.getByRole('button', { name: /Lihat jawaban/ }));
    fireEvent.click(await screen.findByRole('button', { name: /Ingat/ }));
    await screen.findByRole('heading', { name: 'Sesi selesai' });
    expect(screen.getByRole('button', { name: 'Lanjut recall' })).toBeInTheDocument();
    expect(screen.getByRole('link', { name: 'Kembali ke mata pelajaran' })).toHaveAttribute('href', '#/subjects/3');
  });

  it('a topic session does not show the topic of its cards', async () => {
    studyService({ cards: [card(1, { topic_name: 'Partikel' })] });
    await openStudy('subject_id=3&topic_id=5');
    expect(screen.queryByText('Topik asal:')).toBeNull();
  });

  it('a session from a collection returns to the collection', async () => {
    studyService({ mode: 'latihan' });
    await openStudy('subject_id=3&topic_id=12&koleksi=12');
    fireEvent.click(optionButtons()[0]);
    fireEvent.click(await screen.findByRole('button', { name: /Selesaikan sesi/ }));
    await screen.findByRole('heading', { name: 'Sesi selesai' });
    expect(screen.getByRole('link', { name: 'Kembali ke koleksi' })).toHaveAttribute('href', '#/soal-saya/12');
    expect(screen.getByRole('button', { name: 'Lanjut belajar' })).toBeInTheDocument();
  });

  it('a quality check uses the administrator endpoints and leads back to its form only', async () => {
    const { requests } = studyService();
    await openStudy('qa=1&topic_id=5&card_count=abc');
    const [start] = sent(requests, '/start');
    expect(start.path).toBe('/admin/qa/study/start');
    expect(start.json()).toEqual({ topic_id: 5, card_count: 10, force_new: false, start_request_id: expect.stringMatching(UUID_V4) });
    expect(screen.getByText('🧪 Admin QA')).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: /Lihat jawaban/ }));
    fireEvent.click(await screen.findByRole('button', { name: /Ingat/ }));
    await screen.findByRole('heading', { name: 'Sesi selesai' });
    expect(requests.filter((r) => !r.path.startsWith('/auth/')).map((r) => r.path)).toEqual([
      '/admin/qa/study/start',
      '/admin/qa/study/reveal',
      '/admin/qa/study/review',
    ]);
    expect(screen.getByRole('link', { name: 'Kembali ke Form QA' })).toHaveAttribute('href', '#/admin/qa-study');
    expect(screen.queryByRole('button', { name: /Lanjut/ })).toBeNull();
  });
});

describe('hostile service text', () => {
  const hostile = (tag: string) =>
    `${tag} <img src=x onerror="window.__pwned='${tag}-img'"><script>window.__pwned='${tag}-script'</script>` +
    `<a href="javascript:window.__pwned='${tag}-link'">klik</a>` +
    `<svg onload="window.__pwned='${tag}-svg'"><script>window.__pwned=1</script></svg>` +
    `<iframe src="javascript:alert(1)"></iframe><b onclick="alert(1)">tebal</b>`;

  it('shows stem, options and explanation without running anything', async () => {
    const alert = vi.spyOn(window, 'alert').mockImplementation(() => {});
    const options = LABELS.slice(0, 3).map((label, i) => ({ id: 11 + i, card_id: 1, order: i + 1, label, body: hostile(`opsi${label}`) }));
    studyService({
      mode: 'latihan',
      cards: [card(1, { stem: hostile('soal'), options })],
      review: (request) =>
        ok({ interaction_id: request.json().interaction_id, is_correct: true, correct_option_id: 11, explanation: hostile('bahas') }),
    });
    await openStudy('subject_id=3&topic_id=5');
    fireEvent.click(optionButtons()[0]);
    await screen.findByText('Jawaban benar');

    const session = screen.getByRole('region', { name: 'Sesi belajar' });
    for (const text of ['soal', 'opsiA', 'opsiB', 'opsiC', 'bahas']) expect(session).toHaveTextContent(text);
    expect(session.querySelectorAll('.safe-content').length).toBeGreaterThanOrEqual(6);
    expect(session.querySelectorAll('script, iframe, .safe-content svg')).toHaveLength(0);
    // An image may stay, but only without an address outside the service's media.
    expect(session.querySelectorAll('.safe-content img[src]')).toHaveLength(0);
    const everything = Array.from(session.querySelectorAll('*'));
    const handlers = everything.flatMap((element) => Array.from(element.attributes).filter((a) => a.name.startsWith('on')));
    expect(handlers).toEqual([]);
    const links = everything.filter((element) => /javascript:/i.test(element.getAttribute('href') ?? element.getAttribute('src') ?? ''));
    expect(links).toEqual([]);
    expect((window as { __pwned?: unknown }).__pwned).toBeUndefined();
    expect(alert).not.toHaveBeenCalled();
  });
});
