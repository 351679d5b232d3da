import { fireEvent, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it } from 'vitest';
import { currentRoute, openAt } from '../../tests/renderApp';
import { resetService, signedInService } from '../../tests/learningService';
import { ok, refused, type Reply, type SeenRequest } from '../../tests/serviceDouble';
import type { Card, Collection } from './collections';

afterEach(resetService);

const TOPICS = [
  { id: 31, name: 'Psikotes — Deret angka' },
  { id: 32, name: 'Matematika — Aljabar' },
];

const CARDS: Card[] = [
  {
    id: 101, stem: 'Berapa $2^3$?', explanation: 'Dua kali dua kali dua.', difficulty: 3, family: 'Pangkat',
    options: ['6', '8', '9', '10', '12'].map((body, i) => ({ id: i + 1, label: 'ABCDE'[i], body, is_correct: i === 1 })),
    pengajuan: null,
  },
  {
    id: 102, stem: 'Lanjutkan 1, 2, 4, …', explanation: 'Dikali dua.', difficulty: 2, family: '',
    options: ['8', '6', '5', '7', '9'].map((body, i) => ({ id: i + 10, label: 'ABCDE'[i], body, is_correct: i === 0 })),
    pengajuan: { status: 'rejected', topic_name: 'Psikotes — Deret angka', note: 'Pembahasan kurang' },
  },
  {
    id: 103, stem: 'Soal menunggu', explanation: 'x', difficulty: 1, family: 'Umum',
    options: ['a', 'b', 'c', 'd', 'e'].map((body, i) => ({ id: i + 20, label: 'ABCDE'[i], body, is_correct: i === 2 })),
    pengajuan: { status: 'pending', topic_name: 'Matematika — Aljabar', note: '' },
  },
];

const COLLECTION: Collection = { id: 12, name: 'Hitungan', study_mode: 'latihan', subject_id: 9, cards: CARDS };

type Handler = (request: SeenRequest) => Reply | Promise<Reply> | undefined;

function collectionService(payload: unknown = { koleksi: COLLECTION, tujuan_pengajuan: TOPICS }, more: Handler = () => undefined) {
  return signedInService(async (request) => {
    const answer = await more(request);
    if (answer) return answer;
    if (request.method === 'GET' && request.path === '/soal-saya/12') return ok(payload);
    return undefined;
  });
}

async function openCollection() {
  openAt('/soal-saya/12');
  return screen.findByRole('heading', { name: 'Hitungan', level: 1 });
}

const writes = (requests: SeenRequest[]) => requests.filter((r) => r.method !== 'GET' && !r.path.startsWith('/auth/'));
const item = (stemText: string) => screen.getByText(stemText).closest('li.question-item') as HTMLElement;

describe('the collection list', () => {
  it('shows each collection with its mode and count, and the creation form', async () => {
    signedInService((request) =>
      request.path === '/soal-saya'
        ? ok({ koleksi: [{ id: 3, name: 'Kanji', study_mode: 'hafalan', card_count: 4 }, { id: 4, name: 'Deret', study_mode: 'latihan', card_count: 0 }] })
        : undefined,
    );
    openAt('/soal-saya');
    expect(await screen.findByRole('heading', { name: 'Buat soal sendiri' })).toBeInTheDocument();
    const kanji = screen.getByRole('link', { name: /Kanji/ });
    expect(kanji).toHaveAttribute('href', '#/soal-saya/3');
    expect(within(kanji).getByText('Hafalan')).toBeInTheDocument();
    expect(within(kanji).getByText('4 soal')).toBeInTheDocument();
    expect(within(screen.getByRole('link', { name: /Deret/ })).getByText('Latihan')).toBeInTheDocument();
    // Without a limit the form is always there, with hafalan chosen.
    expect(screen.getByRole('textbox', { name: 'Nama koleksi' })).toHaveAttribute('placeholder', 'Contoh: Kosakata Bab 3');
    expect(screen.getByRole('radio', { name: /^Hafalan/ })).toBeChecked();
  });

  it('shows the limit text instead of the form at the limit', async () => {
    const three = [1, 2, 3].map((id) => ({ id, name: `K${id}`, study_mode: 'hafalan', card_count: 1 }));
    signedInService((request) => (request.path === '/soal-saya' ? ok({ koleksi: three, batas_koleksi: 3 }) : undefined));
    openAt('/soal-saya');
    expect(
      await screen.findByText('Anda sudah memiliki 3 koleksi, batas maksimalnya. Hapus koleksi yang tidak dipakai untuk membuat yang baru.'),
    ).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Buat koleksi' })).toBeNull();
  });

  it('creates a collection and opens it; a refusal shows its message in the form', async () => {
    let attempts = 0;
    const { requests } = signedInService((request) => {
      if (request.path === '/soal-saya' && request.method === 'GET') return ok({ koleksi: [], batas_koleksi: 20 });
      if (request.path === '/soal-saya' && request.method === 'POST') {
        attempts += 1;
        return attempts === 1 ? refused(422, 'Nama koleksi paling banyak 80 karakter.') : ok({ id: 77 }, 201);
      }
      if (request.path === '/soal-saya/77') return ok({ koleksi: { id: 77, name: 'Bab 3', study_mode: 'latihan', subject_id: 9, cards: [] } });
      return undefined;
    });
    openAt('/soal-saya');
    await userEvent.type(await screen.findByRole('textbox', { name: 'Nama koleksi' }), 'Bab 3');
    await userEvent.click(screen.getByRole('radio', { name: /^Latihan/ }));
    await userEvent.click(screen.getByRole('button', { name: 'Buat koleksi' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('Nama koleksi paling banyak 80 karakter.');
    expect(screen.getByRole('textbox', { name: 'Nama koleksi' })).toHaveValue('Bab 3');
    await userEvent.click(screen.getByRole('button', { name: 'Buat koleksi' }));
    await waitFor(() => expect(currentRoute()).toBe('/soal-saya/77'));
    expect(writes(requests).map((r) => r.json())).toEqual([
      { name: 'Bab 3', study_mode: 'latihan' },
      { name: 'Bab 3', study_mode: 'latihan' },
    ]);
  });

  it('a load failure shows only the fallback alert', async () => {
    signedInService((request) => (request.path === '/soal-saya' ? refused(500) : undefined));
    openAt('/soal-saya');
    expect(await screen.findByRole('alert')).toHaveTextContent('Koleksi soal belum dapat dimuat.');
    expect(screen.queryByRole('heading', { name: 'Buat soal sendiri' })).toBeNull();
  });
});

describe('one collection', () => {
  it('lists the questions with their marks, offers and buttons', async () => {
    collectionService();
    await openCollection();
    expect(screen.getByText('Latihan')).toBeInTheDocument();
    expect(screen.getByText('3 soal')).toBeInTheDocument();
    expect(screen.getByRole('link', { name: 'Mulai belajar' })).toHaveAttribute('href', '#/study?subject_id=9&topic_id=12&koleksi=12');
    const first = item('Dua kali dua kali dua.');
    expect(within(first).getByText('Soal 1 · Pangkat · kesulitan 3')).toBeInTheDocument();
    expect(first.querySelector('.soal-stem')).not.toBeNull();
    const correct = first.querySelector('.benar');
    expect(correct).toHaveTextContent('B. 8 ✓ jawaban');
    expect(first.querySelectorAll('.benar')).toHaveLength(1);
    expect(within(first).getByRole('button', { name: 'Ajukan ke bank soal' })).toBeInTheDocument();

    const rejected = item('Dikali dua.');
    expect(within(rejected).getByText('Soal 2 · kesulitan 2')).toBeInTheDocument();
    const line = within(rejected).getByText(/Pengajuan ke/);
    expect(line).toHaveTextContent('Pengajuan ke “Psikotes — Deret angka”: Ditolak — Pembahasan kurang');
    expect(line).toHaveClass('tone-danger');
    expect(within(rejected).getByRole('button', { name: 'Ajukan ulang' })).toBeInTheDocument();

    const pending = item('Soal menunggu');
    expect(within(pending).getByText(/Pengajuan ke/)).toHaveTextContent('Pengajuan ke “Matematika — Aljabar”: Menunggu tinjauan admin');
    expect(within(pending).getByText(/Pengajuan ke/)).toHaveClass('tone-accent');
    expect(within(pending).queryByRole('button', { name: /Ajukan/ })).toBeNull();
  });

  it('offers nothing without offer topics, and an empty collection invites the first question', async () => {
    collectionService({ koleksi: { ...COLLECTION, cards: [] }, tujuan_pengajuan: [] });
    await openCollection();
    expect(screen.getByText(/Koleksi ini belum berisi soal\. Klik/)).toHaveTextContent(
      'Koleksi ini belum berisi soal. Klik Tambah soal untuk membuat yang pertama.',
    );
    expect(screen.queryByRole('link', { name: 'Mulai belajar' })).toBeNull();

    resetService();
    collectionService({ koleksi: COLLECTION, tujuan_pengajuan: [] });
    openAt('/soal-saya/12');
    await screen.findAllByRole('heading', { name: 'Hitungan', level: 1 });
    expect(screen.queryByRole('button', { name: /Ajukan/ })).toBeNull();
  });

  it('a load failure replaces the page with the message and the way back', async () => {
    signedInService((request) => (request.path === '/soal-saya/12' ? refused(404, 'Koleksi tidak ditemukan.') : undefined));
    openAt('/soal-saya/12');
    expect(await screen.findByRole('alert')).toHaveTextContent('Koleksi tidak ditemukan.');
    expect(screen.getByRole('link', { name: 'Kembali ke Soal Saya' })).toHaveAttribute('href', '#/soal-saya');
  });
});

describe('the question form', () => {
  it('adds a question by keyboard with the starting values, and keeps them after a refusal', async () => {
    let posts = 0;
    const { requests } = collectionService(undefined, (request) => {
      if (request.method === 'POST' && request.path === '/soal-saya/12/kartu') {
        posts += 1;
        return posts === 1 ? refused(422, 'Isi pilihan C wajib diisi.') : ok({ id: 104 }, 201);
      }
      return undefined;
    });
    await openCollection();
    await userEvent.click(screen.getByRole('button', { name: 'Tambah soal' }));
    const form = screen.getByRole('form', { name: 'Formulir soal' });
    expect(screen.queryByRole('button', { name: 'Tambah soal' })).toBeNull();
    expect(within(form).getByRole('combobox', { name: 'Tingkat kesulitan' })).toHaveValue('2');
    expect(within(form).getByRole('textbox', { name: 'Jenis soal' })).toHaveValue('Umum');
    expect(within(form).getByRole('radio', { name: 'Tandai pilihan A sebagai jawaban benar' })).toBeChecked();
    expect(within(form).getByRole('textbox', { name: 'Isi pilihan A' })).toHaveAttribute('placeholder', 'Jawaban benar');
    expect(within(form).getByRole('textbox', { name: 'Isi pilihan B' })).toHaveAttribute('placeholder', 'Pengecoh');

    await userEvent.click(within(form).getByRole('textbox', { name: 'Soal' }));
    await userEvent.keyboard('Berapa $\\sqrt{{16}$?');
    for (const [letter, body] of [['A', '2'], ['B', '4'], ['C', '8'], ['D', '16'], ['E', '1']]) {
      await userEvent.type(within(form).getByRole('textbox', { name: `Isi pilihan ${letter}` }), body);
    }
    await userEvent.click(within(form).getByRole('radio', { name: 'Tandai pilihan B sebagai jawaban benar' }));
    await userEvent.type(within(form).getByRole('textbox', { name: 'Pembahasan' }), 'Empat kali empat.');
    await userEvent.selectOptions(within(form).getByRole('combobox', { name: 'Tingkat kesulitan' }), '4');
    await userEvent.click(within(form).getByRole('button', { name: 'Simpan soal' }));
    expect(await within(form).findByRole('alert')).toHaveTextContent('Isi pilihan C wajib diisi.');
    expect(within(form).getByRole('textbox', { name: 'Isi pilihan D' })).toHaveValue('16');

    await userEvent.click(within(form).getByRole('button', { name: 'Simpan soal' }));
    expect(await screen.findByRole('status')).toHaveTextContent('Soal disimpan.');
    expect(screen.queryByRole('form', { name: 'Formulir soal' })).toBeNull();
    const sent = writes(requests).map((r) => r.json());
    expect(sent[1]).toEqual({
      stem: 'Berapa $\\sqrt{16}$?',
      explanation: 'Empat kali empat.',
      difficulty: 4,
      family: 'Umum',
      options: [
        { body: '2', is_correct: false },
        { body: '4', is_correct: true },
        { body: '8', is_correct: false },
        { body: '16', is_correct: false },
        { body: '1', is_correct: false },
      ],
    });
    expect(requests.filter((r) => r.method === 'GET' && r.path === '/soal-saya/12')).toHaveLength(2);
  });

  it('edits a question from its fields and closes an open offer form', async () => {
    const { requests } = collectionService(undefined, (request) =>
      request.method === 'PUT' && request.path === '/soal-saya/kartu/101' ? ok(null) : undefined,
    );
    await openCollection();
    await userEvent.click(within(item('Dikali dua.')).getByRole('button', { name: 'Ajukan ulang' }));
    expect(screen.getByRole('form', { name: 'Ajukan ke bank soal' })).toBeInTheDocument();
    await userEvent.click(within(item('Dua kali dua kali dua.')).getByRole('button', { name: 'Ubah' }));
    expect(screen.queryByRole('form', { name: 'Ajukan ke bank soal' })).toBeNull();
    const form = screen.getByRole('form', { name: 'Formulir soal' });
    expect(within(form).getByRole('textbox', { name: 'Soal' })).toHaveValue('Berapa $2^3$?');
    expect(within(form).getByRole('radio', { name: 'Tandai pilihan B sebagai jawaban benar' })).toBeChecked();
    await userEvent.clear(within(form).getByRole('textbox', { name: 'Isi pilihan E' }));
    await userEvent.type(within(form).getByRole('textbox', { name: 'Isi pilihan E' }), '16');
    await userEvent.click(within(form).getByRole('button', { name: 'Simpan soal' }));
    expect(await screen.findByRole('status')).toHaveTextContent('Perubahan soal disimpan.');
    const body = writes(requests)[0]!.json();
    expect(body.options[4]).toEqual({ body: '16', is_correct: false });
    expect(body.options[1]).toEqual({ body: '8', is_correct: true });
  });

  it('uses the memorisation labels and never sends a family in a hafalan collection', async () => {
    const hafalan = { ...COLLECTION, study_mode: 'hafalan', cards: [CARDS[0]!] };
    const { requests } = collectionService({ koleksi: hafalan, tujuan_pengajuan: TOPICS }, (request) =>
      request.method === 'PUT' ? ok(null) : undefined,
    );
    await openCollection();
    await userEvent.click(screen.getByRole('button', { name: 'Ubah' }));
    const form = screen.getByRole('form', { name: 'Formulir soal' });
    expect(within(form).getByRole('textbox', { name: 'Pertanyaan (sisi depan kartu)' })).toHaveAttribute('placeholder', 'Contoh: Apa arti 猫 (neko)?');
    expect(within(form).queryByRole('textbox', { name: 'Jenis soal' })).toBeNull();
    await userEvent.click(within(form).getByRole('button', { name: 'Simpan soal' }));
    await screen.findByRole('status');
    expect(writes(requests)[0]!.json().family).toBe('');
  });
});

describe('deleting and offering', () => {
  it('deletes a question only after a yes', async () => {
    const { requests } = collectionService(undefined, (request) => (request.method === 'DELETE' ? ok(null) : undefined));
    await openCollection();
    await userEvent.click(within(item('Dua kali dua kali dua.')).getByRole('button', { name: 'Hapus' }));
    expect(await screen.findByText('Hapus soal ini? Progres belajar soal ini ikut terhapus.')).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Batal' }));
    await waitFor(() => expect(screen.queryByText('Hapus soal ini? Progres belajar soal ini ikut terhapus.')).toBeNull());
    expect(writes(requests)).toHaveLength(0);
    await userEvent.click(within(item('Dua kali dua kali dua.')).getByRole('button', { name: 'Hapus' }));
    fireEvent.click(await screen.findByRole('button', { name: 'Lanjutkan' }));
    expect(await screen.findByRole('status')).toHaveTextContent('Soal dihapus.');
    expect(writes(requests).map((r) => `${r.method} ${r.path}`)).toEqual(['DELETE /soal-saya/kartu/101']);
  });

  it('deletes the collection after asking with its name and count, then returns to the list', async () => {
    const { requests } = collectionService(undefined, (request) => {
      if (request.method === 'DELETE') return ok(null);
      if (request.path === '/soal-saya') return ok({ koleksi: [] });
      return undefined;
    });
    await openCollection();
    await userEvent.click(screen.getByRole('button', { name: 'Hapus koleksi' }));
    expect(await screen.findByText('Hapus koleksi "Hitungan" beserta 3 soal dan progres belajarnya?')).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Lanjutkan' }));
    await waitFor(() => expect(currentRoute()).toBe('/soal-saya'));
    expect(writes(requests).map((r) => `${r.method} ${r.path}`)).toEqual(['DELETE /soal-saya/12']);
  });

  it('offers a question once the statement is ticked', async () => {
    const { requests } = collectionService(undefined, (request) =>
      request.method === 'POST' && request.path === '/soal-saya/kartu/101/ajukan' ? ok({ id: 5 }, 201) : undefined,
    );
    await openCollection();
    await userEvent.click(screen.getByRole('button', { name: 'Tambah soal' }));
    await userEvent.click(within(item('Dua kali dua kali dua.')).getByRole('button', { name: 'Ajukan ke bank soal' }));
    expect(screen.queryByRole('form', { name: 'Formulir soal' })).toBeNull();
    const form = screen.getByRole('form', { name: 'Ajukan ke bank soal' });
    expect(within(form).getByRole('combobox', { name: 'Ajukan ke topik' })).toHaveValue('31');
    const send = within(form).getByRole('button', { name: 'Ajukan' });
    expect(send).toBeDisabled();
    await userEvent.selectOptions(within(form).getByRole('combobox', { name: 'Ajukan ke topik' }), '32');
    await userEvent.type(within(form).getByRole('textbox', { name: 'Sumber soal (opsional)' }), 'Buku latihan');
    await userEvent.click(within(form).getByRole('checkbox', { name: /Soal ini buatan saya sendiri/ }));
    expect(send).toBeEnabled();
    await userEvent.click(send);
    expect(await screen.findByRole('status')).toHaveTextContent('Soal diajukan dan menunggu ditinjau admin.');
    expect(writes(requests)[0]!.body).toBe('{"topic_id":32,"catatan":"Buku latihan","pernyataan_hak":true}');
  });

  it('renames the collection and shows a refusal', async () => {
    let patches = 0;
    const { requests } = collectionService(undefined, (request) => {
      if (request.method !== 'PATCH') return undefined;
      patches += 1;
      return patches === 1 ? refused(422) : ok(null);
    });
    await openCollection();
    await userEvent.click(screen.getByRole('button', { name: 'Ubah nama' }));
    const input = screen.getByRole('textbox', { name: 'Nama koleksi' });
    await userEvent.clear(input);
    await userEvent.type(input, 'Hitungan cepat{Enter}');
    expect(await screen.findByRole('alert')).toHaveTextContent('Nama koleksi belum dapat diubah.');
    await userEvent.click(screen.getByRole('button', { name: 'Simpan' }));
    await waitFor(() => expect(screen.queryByRole('textbox', { name: 'Nama koleksi' })).toBeNull());
    expect(writes(requests).map((r) => r.json())).toEqual([{ name: 'Hitungan cepat' }, { name: 'Hitungan cepat' }]);
  });
});
