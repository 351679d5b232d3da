import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it } from 'vitest';
import { openAt } from '../../tests/renderApp';
import { resetService, signedInService } from '../../tests/learningService';
import { deferred, ok, refused, type Reply, type SeenRequest } from '../../tests/serviceDouble';
import type { DailyPlan } from './dailyPlan';

afterEach(resetService);

const TOPICS = [
  { id: 11, name: 'Kosakata N5', review_count: 3, total_cards: 40, mastered_count: 40, learning_count: 0, new_count: 0 },
  { id: 12, name: 'Kanji dasar', review_count: 0, total_cards: 0, mastered_count: 0, learning_count: 0, new_count: 0 },
  { id: 13, name: 'Partikel', review_count: null, total_cards: 25, mastered_count: 5, learning_count: 8, new_count: 12 },
];

const PLAN: DailyPlan = {
  pace: { mode: 'standard', new_target: 30, recall_target: 50 },
  new: { available_at_plan: 40, completed: 12, effective_target: 30, effective_max: 45 },
  recall: { available_at_plan: 60, completed: 20, effective_target: 50, effective_max: 75, available_now: 8 },
  daily_quest_complete: false,
  challenge_quest_complete: false,
  challenge_available: false,
};

type Handler = (request: SeenRequest) => Reply | Promise<Reply> | undefined;

function subjectService(plan: DailyPlan | (() => Reply | Promise<Reply>) = PLAN, more: Handler = () => undefined) {
  return signedInService(async (request) => {
    const answer = await more(request);
    if (answer) return answer;
    if (request.path === '/subjects/4/topics') return ok({ topics: TOPICS });
    if (request.path === '/subjects/4/daily-plan') return typeof plan === 'function' ? plan() : ok(plan);
    return undefined;
  });
}

async function openSubject() {
  openAt('/subjects/4');
  return screen.findByRole('heading', { name: 'Pilih Topik Belajar' });
}

const loads = (requests: SeenRequest[]) => requests.filter((r) => r.method === 'GET' && r.path.startsWith('/subjects/4/'));

describe('loading', () => {
  it('sends both requests before either answers', async () => {
    const topics = deferred<Reply>();
    const plan = deferred<Reply>();
    const { requests } = subjectService(() => plan.promise, (request) =>
      request.path === '/subjects/4/topics' ? topics.promise : undefined,
    );
    openAt('/subjects/4');
    await waitFor(() => expect(loads(requests).map((r) => r.path).sort()).toEqual(['/subjects/4/daily-plan', '/subjects/4/topics']));
    expect(screen.queryByRole('heading', { name: 'Pilih Topik Belajar' })).toBeNull();
    plan.resolve(ok(PLAN));
    await act(async () => {});
    // One answer is not enough to show the page.
    expect(screen.queryByRole('heading', { name: 'Pilih Topik Belajar' })).toBeNull();
    topics.resolve(ok({ topics: TOPICS }));
    expect(await screen.findByRole('heading', { name: 'Pilih Topik Belajar' })).toBeInTheDocument();
  });

  it('loads again when the subject changes', async () => {
    const { requests } = subjectService();
    await openSubject();
    act(() => {
      window.location.hash = '#/subjects/5';
    });
    await waitFor(() =>
      expect(requests.filter((r) => r.path.startsWith('/subjects/5/')).map((r) => r.path).sort()).toEqual([
        '/subjects/5/daily-plan',
        '/subjects/5/topics',
      ]),
    );
    expect(await screen.findByText('Belum ada topik yang tersedia untuk mata pelajaran ini.')).toBeInTheDocument();
  });

  it.each([
    ['the topic list', '/subjects/4/topics'],
    ['the daily plan', '/subjects/4/daily-plan'],
  ])('when %s fails, shows only the fixed text, muted, without a retry', async (_name, failing) => {
    subjectService(PLAN, (request) => (request.path === failing ? refused(500, 'Kesalahan server.') : undefined));
    openAt('/subjects/4');
    const text = await screen.findByText('Gagal memuat data mata pelajaran.');
    expect(text).toHaveClass('muted');
    expect(screen.queryByText('Kesalahan server.')).toBeNull();
    expect(screen.queryByRole('heading', { name: 'Pilih Topik Belajar' })).toBeNull();
    expect(within(screen.getByRole('main')).queryByRole('button')).toBeNull();
  });
});

describe('page', () => {
  it('shows the way back, the pace badge, the recall panel and the topic cards', async () => {
    subjectService({ ...PLAN, pace: { mode: 'fast', pending_mode: 'custom', pending_effective_date: '2026-12-15' } });
    await openSubject();
    const main = within(screen.getByRole('main'));
    expect(main.getByRole('link', { name: 'Kembali ke Dashboard' })).toHaveAttribute('href', '#/');
    expect(main.getByText('Mode Cepat')).toHaveClass('badge');
    expect(main.getByRole('status')).toHaveTextContent(
      'Ritme baru (Mode Kustom) akan aktif besok (2026-12-15) agar target hari ini tetap stabil.',
    );

    const recall = screen.getByRole('region', { name: 'Recall Mata Pelajaran' });
    expect(recall).toHaveClass('is-due');
    expect(within(recall).getByText('8 Kartu Menunggu')).toBeInTheDocument();
    expect(within(recall).getByRole('link', { name: 'Mulai Recall →' })).toHaveAttribute(
      'href',
      '#/study?subject_id=4&session_type=recall',
    );

    expect(main.getByRole('heading', { name: 'Daftar Topik Belajar' })).toBeInTheDocument();
    const cards = Array.from(document.querySelectorAll('.topic-card'));
    expect(cards.map((card) => card.getAttribute('href'))).toEqual([
      '#/study?subject_id=4&topic_id=11',
      '#/study?subject_id=4&topic_id=12',
      '#/study?subject_id=4&topic_id=13',
    ]);
    const [mastered, empty, partial] = cards.map((card) => within(card as HTMLElement));
    expect(mastered.getByText('3 Menunggu')).toBeInTheDocument();
    expect(mastered.getByText('Tuntas')).toBeInTheDocument();
    expect(empty.queryByText('Tuntas')).toBeNull(); // 0 of 0 cards is not mastered
    expect(empty.queryByText(/Menunggu/)).toBeNull();
    expect(partial.queryByText('Tuntas')).toBeNull();
    const row = (label: string) => partial.getByText(label).nextSibling!.textContent;
    expect([row('Total Kartu:'), row('Dikuasai (Mastered):'), row('Sedang Dipelajari:'), row('Baru (Belum disentuh):')]).toEqual([
      '25', '5', '8', '12',
    ]);
    expect(partial.getByText('Mulai Belajar →')).toBeInTheDocument();
  });

  it('says when there are no topics, and shows no notice without a pending pace', async () => {
    subjectService(PLAN, (request) => (request.path === '/subjects/4/topics' ? ok({}) : undefined));
    await openSubject();
    expect(screen.getByText('Belum ada topik yang tersedia untuk mata pelajaran ini.')).toBeInTheDocument();
    expect(screen.getByText('Mode Standar')).toBeInTheDocument();
    expect(screen.queryByText(/Ritme baru/)).toBeNull();
  });
});

describe('quest panel', () => {
  const quest = () => screen.getByRole('region', { name: /Quest/ });
  const block = (label: string) => within(quest()).getByText(label).closest('.quest-block') as HTMLElement;

  it('with target 0 and 3 done, the bar is full', async () => {
    subjectService({ ...PLAN, new: { available_at_plan: 5, completed: 3, effective_target: 0, effective_max: 0 } });
    await openSubject();
    const fresh = block('📚 Materi Baru');
    expect(fresh.querySelector('.quest-figure')).toHaveTextContent('3 / 0');
    const bar = within(fresh).getByRole('progressbar');
    expect(bar).toHaveAttribute('aria-valuenow', '100');
    expect(bar.querySelector('span')).toHaveStyle({ width: '100%' });
    expect(fresh).toHaveTextContent('Target: 0');
    expect(fresh).toHaveTextContent('Max: 0');
  });

  it('recall 80 of max 75 after the challenge shows 75 / 75 ✅ and, smaller, (+5 Extra)', async () => {
    subjectService({
      ...PLAN,
      challenge_quest_complete: true,
      daily_quest_complete: true,
      recall: { available_at_plan: 60, completed: 80, effective_target: 50, effective_max: 75, available_now: 0 },
    });
    await openSubject();
    expect(within(quest()).getByRole('heading', { name: '🔥 Challenge Quest Tuntas (150%)' })).toBeInTheDocument();
    expect(within(quest()).getByText('Challenge Complete (+50 XP)')).toBeInTheDocument();
    const figure = block('🧠 Recall').querySelector('.quest-figure')!;
    expect(figure.textContent).toBe('75 / 75 ✅ (+5 Extra)');
    expect(figure.querySelector('small')!.textContent).toBe(' (+5 Extra)');
    expect(block('🧠 Recall')).toHaveTextContent('Target: 50');
    expect(block('🧠 Recall')).toHaveTextContent('Challenge: 75');
    // Daily done: bars turn orange, and the bar divides by the maximum.
    const bar = within(block('🧠 Recall')).getByRole('progressbar');
    expect(bar).toHaveClass('bar-orange');
    expect(bar).toHaveAttribute('aria-valuenow', '100');
    const recall = screen.getByRole('region', { name: 'Recall Mata Pelajaran' });
    expect(within(recall).getByText('Optimal')).toBeInTheDocument();
    expect(within(recall).getByRole('button', { name: 'Semua Recall Selesai' })).toBeDisabled();
    expect(recall).not.toHaveClass('is-due');
  });

  it('without anything planned shows the finished sentences and no bars', async () => {
    subjectService({
      ...PLAN,
      new: { available_at_plan: 0, completed: 0, effective_target: 30, effective_max: 45 },
      recall: { available_at_plan: 0, completed: 0, effective_target: 50, effective_max: 75 },
    });
    await openSubject();
    expect(within(quest()).getByText('Semua materi tuntas ✅')).toBeInTheDocument();
    expect(within(quest()).getByText('Semua selesai hari ini ✅')).toBeInTheDocument();
    expect(within(quest()).queryByRole('progressbar')).toBeNull();
    expect(within(quest()).getByRole('heading', { name: '🎯 Daily Quest Hari Ini (100%)' })).toBeInTheDocument();
    expect(quest().querySelector('.badge')).toBeNull();
  });

  it('before the daily quest is done, counts against the targets with accent and violet bars', async () => {
    subjectService();
    await openSubject();
    expect(block('📚 Materi Baru').querySelector('.quest-figure')).toHaveTextContent('12 / 30');
    expect(block('🧠 Recall').querySelector('.quest-figure')).toHaveTextContent('20 / 50');
    expect(within(block('📚 Materi Baru')).getByRole('progressbar')).toHaveAttribute('aria-valuenow', '40');
    expect(within(block('🧠 Recall')).getByRole('progressbar')).toHaveClass('bar-violet');
  });

  it('beyond the challenge with cards still due offers Extra Recall', async () => {
    subjectService({
      ...PLAN,
      recall: { available_at_plan: 60, completed: 75, effective_target: 50, effective_max: 75, available_now: 4 },
    });
    await openSubject();
    const recall = screen.getByRole('region', { name: 'Recall Mata Pelajaran' });
    expect(within(recall).getByText('♾️ Extra Recall (4 Menunggu)')).toBeInTheDocument();
    expect(within(recall).getByRole('link', { name: 'Lanjut Extra Recall →' })).toHaveAttribute(
      'href',
      '#/study?subject_id=4&session_type=recall',
    );
  });
});

describe('pace dialog', () => {
  async function openDialog() {
    await openSubject();
    fireEvent.click(screen.getByRole('button', { name: 'Ubah Ritme' }));
    return screen.getByRole('dialog', { name: 'Pilih Ritme Belajar' });
  }

  const checkedPace = (dialog: HTMLElement) =>
    (within(dialog).getAllByRole('radio') as HTMLInputElement[]).find((radio) => radio.checked)?.value;

  it.each([
    ['a plan without pace', { ...PLAN, pace: undefined }, 'standard', 60, 120],
    ['new_target 0', { ...PLAN, pace: { mode: 'custom', new_target: 0, recall_target: 80 } }, 'custom', 60, 80],
    ['a custom pace', { ...PLAN, pace: { mode: 'custom', new_target: 45, recall_target: 0 } }, 'custom', 45, 120],
  ] as [string, DailyPlan, string, number, number][])('%s fills the form', async (_name, plan, mode, fresh, recall) => {
    subjectService(plan);
    const dialog = await openDialog();
    expect(checkedPace(dialog)).toBe(mode);
    fireEvent.click(within(dialog).getByRole('radio', { name: /Mode Kustom/ }));
    expect(within(dialog).getByLabelText('Kartu Baru / Hari')).toHaveValue(fresh);
    expect(within(dialog).getByLabelText('Recall / Hari')).toHaveValue(recall);
  });

  it('offers the three paces in order and shows the fields only for custom', async () => {
    subjectService();
    const dialog = await openDialog();
    expect(within(dialog).getByText('Pilih volume target kartu baru dan recall harian sesuai komitmen waktu belajar Anda.')).toBeInTheDocument();
    const radios = within(dialog).getAllByRole('radio') as HTMLInputElement[];
    expect(radios.map((radio) => [radio.name, radio.value])).toEqual([
      ['paceMode', 'standard'],
      ['paceMode', 'fast'],
      ['paceMode', 'custom'],
    ]);
    expect(radios.map((radio) => radio.closest('label')!.textContent)).toEqual([
      '🌱 Mode StandarTarget: 30 kartu baru, 50 Recall (Challenge Max: 45 / 75).',
      '⚡ Mode CepatTarget: 100 kartu baru, 100 Recall (Challenge Max: 150 / 150).',
      '⚙️ Mode KustomAtur target kartu baru dan recall harian sesuai kebutuhan Anda.',
    ]);
    expect(radios[0].closest('label')).toHaveClass('pace-option', 'selected');
    expect(within(dialog).queryByLabelText('Kartu Baru / Hari')).toBeNull();
    fireEvent.click(radios[1]);
    expect(radios[1].closest('label')).toHaveClass('pace-option', 'selected');
    expect(radios[0].closest('label')).not.toHaveClass('selected');
    expect(within(dialog).queryByLabelText('Kartu Baru / Hari')).toBeNull();
  });

  it('shows the challenge maximum rounded up as the learner types', async () => {
    subjectService();
    const dialog = await openDialog();
    const user = userEvent.setup();
    await user.click(within(dialog).getByRole('radio', { name: /Mode Kustom/ }));
    const field = within(dialog).getByLabelText('Kartu Baru / Hari');
    expect(field).toHaveAttribute('min', '0');
    expect(field).toHaveAttribute('max', '1000');
    const maxOf = (input: HTMLElement) => document.getElementById(input.getAttribute('aria-describedby')!)!.textContent;
    expect(maxOf(field)).toBe('Max Challenge: 45'); // the plan's 30
    await user.clear(field);
    await user.type(field, '45');
    expect(maxOf(field)).toBe('Max Challenge: 68');
    await user.clear(field);
    expect(field).toHaveValue(0);
    expect(maxOf(field)).toBe('Max Challenge: 0');
    expect(maxOf(within(dialog).getByLabelText('Recall / Hari'))).toBe('Max Challenge: 75'); // the plan's 50
  });

  it('refuses 1500 on save without sending anything', async () => {
    const { requests } = subjectService();
    const dialog = await openDialog();
    const user = userEvent.setup();
    await user.click(within(dialog).getByRole('radio', { name: /Mode Kustom/ }));
    const field = within(dialog).getByLabelText('Recall / Hari');
    await user.clear(field);
    await user.type(field, '1500');
    expect(field).toHaveValue(1500);
    await user.click(within(dialog).getByRole('button', { name: 'Simpan Ritme' }));
    expect(field).toBeInvalid();
    expect(screen.getByRole('dialog', { name: 'Pilih Ritme Belajar' })).toBeInTheDocument();
    expect(requests.some((r) => r.method === 'PUT')).toBe(false);
  });

  it('saves a custom pace, reloads the page data and closes', async () => {
    const saved = deferred<Reply>();
    let plan: DailyPlan = PLAN;
    const { requests } = subjectService(() => ok(plan), (request) =>
      request.method === 'PUT' ? saved.promise : undefined,
    );
    const dialog = await openDialog();
    const user = userEvent.setup();
    await user.click(within(dialog).getByRole('radio', { name: /Mode Kustom/ }));
    await user.clear(within(dialog).getByLabelText('Kartu Baru / Hari'));
    await user.type(within(dialog).getByLabelText('Kartu Baru / Hari'), '45');
    await user.click(within(dialog).getByRole('button', { name: 'Simpan Ritme' }));
    expect(within(dialog).getByRole('button', { name: 'Menyimpan...' })).toBeDisabled();

    const put = requests.find((r) => r.method === 'PUT')!;
    expect(put.path).toBe('/subjects/4/learning-pace');
    expect(put.json()).toEqual({ mode: 'custom', new_target: 45, recall_target: 50 });
    expect(loads(requests)).toHaveLength(2);

    plan = { ...PLAN, pace: { mode: 'standard', pending_mode: 'custom', pending_effective_date: '2026-12-15' } };
    saved.resolve(ok({ mode: 'custom' }));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(loads(requests)).toHaveLength(4);
    expect(screen.getByText(/Ritme baru \(Mode Kustom\) akan aktif besok \(2026-12-15\)/)).toBeInTheDocument();
  });

  it('sends only the mode for a fixed pace', async () => {
    const { requests } = subjectService(PLAN, (request) => (request.method === 'PUT' ? ok({ mode: 'fast' }) : undefined));
    const dialog = await openDialog();
    fireEvent.click(within(dialog).getByRole('radio', { name: /Mode Cepat/ }));
    fireEvent.click(within(dialog).getByRole('button', { name: 'Simpan Ritme' }));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(requests.find((r) => r.method === 'PUT')!.json()).toEqual({ mode: 'fast' });
  });

  it.each([
    ['the service message', refused(422, 'Target recall terlalu besar.'), 'Target recall terlalu besar.'],
    ['the fixed text without a message', refused(500), 'Gagal menyimpan ritme belajar.'],
  ])('a failed save keeps the dialog with %s and the chosen values', async (_name, failure, text) => {
    const { requests } = subjectService(PLAN, (request) => (request.method === 'PUT' ? failure : undefined));
    const dialog = await openDialog();
    const user = userEvent.setup();
    await user.click(within(dialog).getByRole('radio', { name: /Mode Kustom/ }));
    await user.clear(within(dialog).getByLabelText('Recall / Hari'));
    await user.type(within(dialog).getByLabelText('Recall / Hari'), '200');
    await user.click(within(dialog).getByRole('button', { name: 'Simpan Ritme' }));
    expect(await within(dialog).findByRole('alert')).toHaveTextContent(text);
    expect(screen.getByRole('dialog', { name: 'Pilih Ritme Belajar' })).toBe(dialog);
    expect(checkedPace(dialog)).toBe('custom');
    expect(within(dialog).getByLabelText('Recall / Hari')).toHaveValue(200);
    expect(within(dialog).getByRole('button', { name: 'Simpan Ritme' })).toBeEnabled();
    expect(loads(requests)).toHaveLength(2);
  });

  it.each(['Batal', 'Tutup'])('"%s" closes without saving and keeps what was typed', async (name) => {
    const { requests } = subjectService();
    let dialog = await openDialog();
    const user = userEvent.setup();
    await user.click(within(dialog).getByRole('radio', { name: /Mode Kustom/ }));
    await user.clear(within(dialog).getByLabelText('Kartu Baru / Hari'));
    await user.type(within(dialog).getByLabelText('Kartu Baru / Hari'), '75');
    await user.click(within(dialog).getByRole('button', { name }));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(requests.some((r) => r.method === 'PUT')).toBe(false);
    fireEvent.click(screen.getByRole('button', { name: 'Ubah Ritme' }));
    dialog = screen.getByRole('dialog', { name: 'Pilih Ritme Belajar' });
    expect(checkedPace(dialog)).toBe('custom');
    expect(within(dialog).getByLabelText('Kartu Baru / Hari')).toHaveValue(75);
  });
});
