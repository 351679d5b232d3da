import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { openAt } from '../../../tests/renderApp';
import { resetService, signedInService } from '../../../tests/learningService';
import { ok, refused, type Reply, type SeenRequest } from '../../../tests/serviceDouble';
import type { Collection } from '../collections';
import { draftRecord, formFromDraft, type Draft, type DraftingJob, type MaterialStatus } from './drafting';

afterEach(() => {
  vi.useRealTimers();
  resetService();
});

const MB10 = 10 * 1024 * 1024;

const draft = (stem: string, family = 'Definisi', correct = 1): Draft => ({
  stem,
  explanation: `Menurut materi: ${stem}`,
  difficulty: 2,
  family,
  options: ['satu', 'dua', 'tiga', 'empat', 'lima'].map((body, i) => ({ body: `${body} ${stem}`, is_correct: i === correct })),
});

const DRAFTS = [draft('Apa itu osmosis?'), draft('Apa itu difusi?', ''), draft('Apa itu klorofil?')];

const job = (status: string, more: Partial<DraftingJob> = {}): DraftingJob => ({
  id: 77, status, nama_berkas: 'bab2.pdf', jumlah_diminta: 10, hasil: null, pesan: '', ...more,
});

const material = (pembuatan: DraftingJob | null, more: Partial<MaterialStatus> = {}): MaterialStatus => ({
  aktif: true, ukuran_maks: MB10, sisa_kuota: 7, kuota_harian: 10, pembuatan, ...more,
});

function collection(mode: string): Collection {
  return { id: 12, name: 'Biologi', study_mode: mode, subject_id: 9, cards: [] };
}

type Handler = (request: SeenRequest) => Reply | Promise<Reply> | undefined;

/** The collection page's service: `statuses` answer the status loads in turn (the last repeats). */
function service(statuses: (MaterialStatus | Reply)[], more: Handler = () => undefined, mode = 'latihan') {
  let loads = 0;
  return signedInService(async (request) => {
    const answer = await more(request);
    if (answer) return answer;
    if (request.method === 'GET' && request.path === '/soal-saya/12') return ok({ koleksi: collection(mode), tujuan_pengajuan: [] });
    if (request.method === 'GET' && request.path === '/soal-saya/12/materi') {
      const next = statuses[Math.min(loads, statuses.length - 1)];
      loads += 1;
      return next && 'status' in next && typeof next.status === 'number' ? (next as Reply) : ok(next);
    }
    return undefined;
  });
}

const statusLoads = (requests: SeenRequest[]) => requests.filter((r) => r.method === 'GET' && r.path === '/soal-saya/12/materi');
const writes = (requests: SeenRequest[]) => requests.filter((r) => r.method !== 'GET' && !r.path.startsWith('/auth/'));

async function openCollection() {
  openAt('/soal-saya/12');
  await screen.findByRole('heading', { name: 'Biologi', level: 1 });
}

const panel = () => screen.getByRole('region', { name: 'Buat soal dari materi' });

// jsdom's form validation does not see files set by a test, so the form is sent directly; the
// browser check of the panel covers the real submit.
const send = () => fireEvent.submit(screen.getByRole('button', { name: 'Buat soal dengan AI' }).closest('form') as HTMLFormElement);

async function chooseFile(size: number, name = 'bab2.pdf') {
  const file = new File(['x'], name, { type: 'application/pdf' });
  Object.defineProperty(file, 'size', { value: size });
  await userEvent.upload(screen.getByLabelText('Berkas materi'), file);
}

describe('the drafting panel', () => {
  it('stays out of sight when the feature is off, and opens from "Buat dari materi" when on', async () => {
    service([material(null, { aktif: false })]);
    await openCollection();
    await waitFor(() => expect(screen.queryByRole('button', { name: 'Buat dari materi' })).toBeNull());
    expect(screen.queryByRole('region', { name: 'Buat soal dari materi' })).toBeNull();

    resetService();
    service([material(null, { sisa_kuota: 0 })]);
    await openCollection();
    await userEvent.click(await screen.findByRole('button', { name: 'Buat dari materi' }));
    expect(screen.queryByRole('button', { name: 'Buat dari materi' })).toBeNull();
    const form = panel();
    expect(within(form).getByText(/^Unggah materi berupa PDF, Word, Excel, atau foto\/gambar catatan \(maksimal 10 MB\)\./)).toBeInTheDocument();
    expect(within(form).getByLabelText('Berkas materi')).toHaveAttribute('accept', '.pdf,.docx,.doc,.xlsx,.csv,.txt,.jpg,.jpeg,.png,.webp');
    expect(within(form).getByRole('combobox', { name: 'Jumlah soal' })).toHaveValue('10');
    expect(within(form).getAllByRole('option').map((o) => o.textContent)).toEqual(['5 soal', '10 soal', '15 soal', '20 soal']);
    expect(within(form).getByRole('textbox', { name: 'Fokus (opsional)' })).toHaveAttribute('placeholder', 'Contoh: bab 2 saja, atau kosakata kata kerja');
    expect(within(form).getByText('Sisa kuota: 0 dari 10 materi per 24 jam. Gunakan materi yang Anda berhak pakai.')).toBeInTheDocument();
    await chooseFile(100);
    expect(within(form).getByRole('button', { name: 'Buat soal dengan AI' })).toBeDisabled();
    await userEvent.click(within(form).getByRole('button', { name: 'Batal' }));
    expect(screen.queryByRole('region', { name: 'Buat soal dari materi' })).toBeNull();
    expect(screen.getByRole('button', { name: 'Buat dari materi' })).toBeInTheDocument();
  });

  it('refuses a file one byte over the limit before sending, and sends one of exactly the limit', async () => {
    const { requests } = service([material(null), material(job('antre'))], (request) =>
      request.method === 'POST' && request.path === '/soal-saya/12/materi' ? ok({ id: 77 }, 201) : undefined,
    );
    await openCollection();
    await userEvent.click(await screen.findByRole('button', { name: 'Buat dari materi' }));
    const form = panel();
    expect(within(form).getByRole('button', { name: 'Buat soal dengan AI' })).toBeDisabled();
    await chooseFile(MB10 + 1);
    send();
    expect(within(form).getByRole('alert')).toHaveTextContent('Ukuran berkas maksimal 10 MB.');
    expect(writes(requests)).toHaveLength(0);

    await chooseFile(MB10);
    await userEvent.selectOptions(within(form).getByRole('combobox', { name: 'Jumlah soal' }), '15');
    await userEvent.type(within(form).getByRole('textbox', { name: 'Fokus (opsional)' }), 'bab 2');
    send();
    expect(await screen.findByText('Menunggu giliran AI…')).toBeInTheDocument();
    const [upload] = writes(requests);
    expect(upload?.path).toBe('/soal-saya/12/materi');
    expect(upload?.headers['content-type'] ?? upload?.headers['Content-Type']).toMatch(/^multipart\/form-data; boundary=/);
    // (The test environment's form encoder names jsdom files "blob"; the browser check sees the name.)
    expect(upload?.body).toMatch(/name="berkas"; filename="[^"]+"\r\nContent-Type: application\/pdf/);
    expect(upload?.body).toMatch(/name="jumlah"\r\n\r\n15\r\n/);
    expect(upload?.body).toMatch(/name="fokus"\r\n\r\nbab 2\r\n/);
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('shows the service\'s refusal of an upload', async () => {
    service([material(null)], (request) =>
      request.method === 'POST' && request.path === '/soal-saya/12/materi'
        ? refused(415, 'Jenis berkas tidak didukung.')
        : undefined,
    );
    await openCollection();
    await userEvent.click(await screen.findByRole('button', { name: 'Buat dari materi' }));
    await chooseFile(2000);
    send();
    expect(await within(panel()).findByRole('alert')).toHaveTextContent('Jenis berkas tidak didukung.');
    expect(within(panel()).getByRole('button', { name: 'Buat soal dengan AI' })).toBeEnabled();
  });

  it('polls every 5 seconds while the job waits or runs, and stops once it is done', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'], shouldAdvanceTime: true });
    const { requests } = service([material(job('antre')), material(job('proses')), material(job('selesai', { hasil: DRAFTS }))]);
    await openCollection();
    // A job is shown without the panel being opened.
    expect(await screen.findByText('Menunggu giliran AI…')).toBeInTheDocument();
    expect(screen.getByText('“bab2.pdf”, 10 soal. Biasanya 30 detik sampai 3 menit; halaman ini boleh ditinggal dan hasilnya tetap tersimpan.')).toBeInTheDocument();
    expect(statusLoads(requests)).toHaveLength(1);
    await act(async () => {
      await vi.advanceTimersByTimeAsync(4900);
    });
    expect(statusLoads(requests)).toHaveLength(1);
    await act(async () => {
      await vi.advanceTimersByTimeAsync(200);
    });
    expect(await screen.findByText('AI sedang menyusun soal…')).toBeInTheDocument();
    await act(async () => {
      await vi.advanceTimersByTimeAsync(5000);
    });
    expect(await screen.findByText('3 draf soal dari “bab2.pdf”. Periksa kebenaran kunci dan pembahasannya, hapus centang soal yang tidak dipakai, lalu simpan.')).toBeInTheDocument();
    expect(statusLoads(requests)).toHaveLength(3);
    await act(async () => {
      await vi.advanceTimersByTimeAsync(20000);
    });
    expect(statusLoads(requests)).toHaveLength(3);
  });

  it('a failed look while waiting shows the message and keeps polling', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'], shouldAdvanceTime: true });
    const { requests } = service([material(job('proses')), refused(503, 'Layanan sedang sibuk.'), material(job('selesai', { hasil: DRAFTS }))]);
    await openCollection();
    expect(await screen.findByText('AI sedang menyusun soal…')).toBeInTheDocument();
    await act(async () => {
      await vi.advanceTimersByTimeAsync(5100);
    });
    expect(await within(panel()).findByRole('alert')).toHaveTextContent('Layanan sedang sibuk.');
    await act(async () => {
      await vi.advanceTimersByTimeAsync(5100);
    });
    expect(await screen.findByRole('checkbox', { name: 'Simpan draf 3' })).toBeChecked();
    expect(statusLoads(requests)).toHaveLength(3);
  });

  it('a done job without drafts shows 0 and cannot be saved', async () => {
    service([material(job('selesai', { hasil: undefined, pesan: 'Materi hanya cukup untuk 0 soal.' }))]);
    await openCollection();
    expect(await screen.findByText(/^0 draf soal dari “bab2.pdf”/)).toBeInTheDocument();
    expect(screen.getByText('Materi hanya cukup untuk 0 soal.')).toHaveClass('muted');
    expect(screen.getByRole('button', { name: 'Simpan 0 soal ke koleksi' })).toBeDisabled();
  });

  it('lists the drafts with ticks, and saves the ticked ones one after another', async () => {
    const held: string[] = [];
    const { requests } = service([material(job('selesai', { hasil: DRAFTS })), material(null)], (request) => {
      if (request.method === 'POST' && request.path === '/soal-saya/12/kartu') {
        held.push(request.json().stem);
        return ok({ id: held.length }, 201);
      }
      if (request.method === 'POST' && request.path === '/soal-saya/materi/77/tutup') return ok(null);
      return undefined;
    });
    await openCollection();
    const tick = await screen.findByRole('checkbox', { name: 'Simpan draf 1' });
    expect(tick).toBeChecked();
    expect(screen.getByText('Simpan draf 1 · Definisi · kesulitan 2')).toBeInTheDocument();
    expect(screen.getByText('Simpan draf 2 · kesulitan 2')).toBeInTheDocument();
    const first = tick.closest('li') as HTMLElement;
    const correct = within(first).getByText('dua Apa itu osmosis?').closest('li');
    expect(correct).toHaveClass('benar');
    expect(correct).toHaveTextContent('B. dua Apa itu osmosis? ✓ jawaban');
    expect(within(first).getByText('Pembahasan:')).toBeInTheDocument();

    await userEvent.click(screen.getByRole('checkbox', { name: 'Simpan draf 2' }));
    await userEvent.click(screen.getByRole('button', { name: 'Simpan 2 soal ke koleksi' }));
    expect(await screen.findByRole('status')).toHaveTextContent('2 soal dari materi disimpan ke koleksi.');
    expect(held).toEqual(['Apa itu osmosis?', 'Apa itu klorofil?']);
    const order = writes(requests).map((r) => r.path);
    expect(order).toEqual(['/soal-saya/12/kartu', '/soal-saya/12/kartu', '/soal-saya/materi/77/tutup']);
    await waitFor(() => expect(screen.queryByRole('region', { name: 'Buat soal dari materi' })).toBeNull());
    expect(writes(requests)[0]?.json()).toEqual(draftRecord(DRAFTS[0]!, 'latihan'));
  });

  it('keeps exactly the drafts that failed, ticked, with the count and the last message', async () => {
    let posts = 0;
    service([material(job('selesai', { hasil: DRAFTS }))], (request) => {
      if (request.method === 'POST' && request.path === '/soal-saya/12/kartu') {
        posts += 1;
        return posts === 2 ? refused(409, 'Koleksi ini sudah berisi 500 soal, batas maksimalnya.') : ok({ id: posts }, 201);
      }
      return undefined;
    });
    await openCollection();
    await userEvent.click(await screen.findByRole('button', { name: 'Simpan 3 soal ke koleksi' }));
    expect(await screen.findByText('2 soal dari materi disimpan ke koleksi.')).toBeInTheDocument();
    expect(within(panel()).getByRole('alert')).toHaveTextContent('1 soal belum tersimpan: Koleksi ini sudah berisi 500 soal, batas maksimalnya.');
    expect(screen.getAllByRole('checkbox')).toHaveLength(1);
    expect(screen.getByRole('checkbox', { name: 'Simpan draf 1' })).toBeChecked();
    expect(within(panel()).getByText('Apa itu difusi?')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Simpan 1 soal ke koleksi' })).toBeEnabled();
  });

  it('edits a draft in the question form and saves the edited text, without a family in hafalan', async () => {
    const { requests } = service([material(job('selesai', { hasil: [DRAFTS[0]!] }))], (request) =>
      request.method === 'POST' && request.path === '/soal-saya/12/kartu' ? ok({ id: 1 }, 201) : undefined,
    'hafalan');
    await openCollection();
    await userEvent.click(await screen.findByRole('button', { name: 'Ubah draf' }));
    const form = screen.getByRole('form', { name: 'Formulir soal' });
    const stem = within(form).getByRole('textbox', { name: 'Pertanyaan (sisi depan kartu)' });
    expect(stem).toHaveValue('Apa itu osmosis?');
    expect(within(form).getByRole('radio', { name: 'Tandai pilihan B sebagai jawaban benar' })).toBeChecked();
    expect(screen.getByRole('button', { name: 'Simpan 1 soal ke koleksi' })).toBeDisabled();
    await userEvent.clear(stem);
    await userEvent.type(stem, 'Apa yang dimaksud osmosis?');
    await userEvent.click(within(form).getByRole('radio', { name: 'Tandai pilihan C sebagai jawaban benar' }));
    await userEvent.click(within(form).getByRole('button', { name: 'Simpan soal' }));
    expect(writes(requests)).toHaveLength(0);  // editing a draft sends nothing
    expect(screen.getByText('Apa yang dimaksud osmosis?')).toBeInTheDocument();
    await userEvent.click(screen.getByRole('button', { name: 'Simpan 1 soal ke koleksi' }));
    await screen.findByText('1 soal dari materi disimpan ke koleksi.');
    const sent = writes(requests)[0]?.json();
    expect(sent.stem).toBe('Apa yang dimaksud osmosis?');
    expect(sent.family).toBe('');
    expect(sent.options.map((o: { is_correct: boolean }) => o.is_correct)).toEqual([false, false, true, false, false]);
  });

  it('a failed job shows its reason, and "Coba materi lain" closes it for a new upload', async () => {
    const { requests } = service([material(job('gagal', { pesan: 'Gambar ini tidak dapat dibaca.' })), material(null)], (request) =>
      request.method === 'POST' && request.path === '/soal-saya/materi/77/tutup' ? ok(null) : undefined,
    );
    await openCollection();
    expect(await screen.findByRole('alert')).toHaveTextContent('“bab2.pdf”: Gambar ini tidak dapat dibaca.');
    await userEvent.click(screen.getByRole('button', { name: 'Coba materi lain' }));
    await waitFor(() => expect(writes(requests).map((r) => r.path)).toEqual(['/soal-saya/materi/77/tutup']));
    // No job and the panel not opened: it steps aside until asked for.
    await waitFor(() => expect(screen.queryByRole('region', { name: 'Buat soal dari materi' })).toBeNull());
    expect(screen.getByRole('button', { name: 'Buat dari materi' })).toBeInTheDocument();
  });

  it('a failed close keeps the drafts and says so', async () => {
    service([material(job('selesai', { hasil: DRAFTS }))], (request) =>
      request.path === '/soal-saya/materi/77/tutup' ? refused(500) : undefined,
    );
    await openCollection();
    await userEvent.click(await screen.findByRole('button', { name: 'Buang semua draf' }));
    expect(await within(panel()).findByRole('alert')).toHaveTextContent('Hasil belum dapat ditutup.');
    expect(screen.getAllByRole('checkbox')).toHaveLength(3);
  });

  it('a failed status load shows its fallback only when the panel was opened', async () => {
    service([refused(500)]);
    await openCollection();
    await waitFor(() => expect(screen.queryByText('Status pembuatan soal belum dapat dimuat.')).toBeNull());
    expect(screen.queryByRole('button', { name: 'Buat dari materi' })).toBeNull();
  });
});

describe('drafts as question records', () => {
  it('fills the form by position and sends the record in its order', () => {
    const values = formFromDraft({ stem: 's', explanation: 'e', difficulty: 4, family: 'F', options: [{ body: 'a' }, { body: 'b', is_correct: true }] });
    expect(values).toEqual({ stem: 's', explanation: 'e', difficulty: 4, family: 'F', options: ['a', 'b', '', '', ''], correct: 1 });
    expect(Object.keys(draftRecord(DRAFTS[0]!, 'hafalan'))).toEqual(['stem', 'explanation', 'difficulty', 'family', 'options']);
    expect(draftRecord(DRAFTS[0]!, 'hafalan').family).toBe('');
    expect(draftRecord(DRAFTS[0]!, 'latihan').family).toBe('Definisi');
  });
});
