// "Soal Saya" against the real lumra-service: a learner makes a collection, writes three
// questions (one with a formula), edits and deletes, studies the collection to its summary
// and offers a question to the bank; an administrator's approval over HTTP then shows on the
// page. Screenshots of every screen go to LUMRA_SHOT_DIR.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { registerInInterface, useLiveScreens } from './support/liveScreens.mjs';
import { callService, createAdministrator as createAdministratorOf } from './support/serviceCalls.mjs';

const ADMIN = { email: 'admin@lumra.test', password: 'admin-rahasia-2026' };
const live = useLiveScreens('lumra-collections-');
const { screenIsSound } = live;

const createAdministrator = () => createAdministratorOf(live, ADMIN);
const call = (path, options) => callService(live, path, options);

/** Fills the open question form: stem, five options, the correct letter, explanation, family. */
async function fillQuestion(form, { stem, options, correct, explanation, family }) {
  await form.getByLabel('Soal', { exact: true }).fill(stem);
  for (const [index, body] of options.entries()) {
    await form.getByLabel(`Isi pilihan ${'ABCDE'[index]}`).fill(body);
  }
  await form.getByLabel(`Tandai pilihan ${correct} sebagai jawaban benar`).check();
  await form.getByLabel('Pembahasan').fill(explanation);
  if (family) await form.getByLabel('Jenis soal').fill(family);
}

test('a learner\'s own collection, from the first question to the bank', async (t) => {
  const { page } = live.ui;

  await t.test('a new learner opens Soal Saya and makes a practice collection', async () => {
    await registerInInterface(live.ui, { name: 'Rina Kusuma', email: 'rina@lumra.test', password: 'rahasia-rina-2026' });
    await live.ui.goto('/soal-saya');
    await page.getByRole('heading', { name: 'Buat soal sendiri' }).waitFor();
    await screenIsSound('collections-empty');
    await page.getByLabel('Nama koleksi').fill('Hitungan cepat');
    await page.getByRole('radio', { name: /^Latihan/ }).check();
    await page.getByRole('button', { name: 'Buat koleksi' }).click();
    await page.getByRole('heading', { name: 'Hitungan cepat', level: 1 }).waitFor();
    await page.getByText('Koleksi ini belum berisi soal.').waitFor();
    assert.equal(await page.getByRole('link', { name: 'Mulai belajar' }).count(), 0);
  });

  const questions = [
    { stem: 'Berapa $\\frac{3}{4} + \\frac{1}{4}$?', options: ['1', '2', '$\\frac{1}{2}$', '0', '4'], correct: 'A', explanation: 'Penyebutnya sama, jadi $3 + 1 = 4$ per 4.', family: 'Pecahan' },
    { stem: 'Lanjutkan deret 2, 4, 8, 16, …', options: ['18', '24', '32', '30', '20'], correct: 'C', explanation: 'Setiap suku dikali dua.', family: 'Deret' },
    { stem: 'Berapa 7 × 8?', options: ['54', '56', '58', '64', '48'], correct: 'B', explanation: 'Tujuh kali delapan sama dengan 56.', family: 'Perkalian' },
  ];

  await t.test('three questions are added, one with a formula rendered', async () => {
    for (const [index, question] of questions.entries()) {
      await page.getByRole('button', { name: 'Tambah soal' }).click();
      const form = page.getByRole('form', { name: 'Formulir soal' });
      if (index === 0) {
        assert.equal(await form.getByLabel('Tingkat kesulitan').inputValue(), '2');
        assert.equal(await form.getByLabel('Jenis soal').inputValue(), 'Umum');
        await screenIsSound('question-form');
      }
      await fillQuestion(form, question);
      await form.getByRole('button', { name: 'Simpan soal' }).click();
      await page.getByRole('status').filter({ hasText: 'Soal disimpan.' }).waitFor();
      await form.waitFor({ state: 'detached' });
    }
    await page.getByText('3 soal').waitFor();
    const first = page.locator('.question-item').first();
    await first.locator('.soal-stem .katex').first().waitFor();
    assert.match(await first.locator('.benar').textContent(), /^A\.\s*1 ✓ jawaban$/);
    await screenIsSound('collection-three');
  });

  await t.test('one question is edited and another deleted after confirming', async () => {
    const second = page.locator('.question-item').nth(1);
    await second.getByRole('button', { name: 'Ubah' }).click();
    const form = page.getByRole('form', { name: 'Formulir soal' });
    assert.equal(await form.getByLabel('Soal', { exact: true }).inputValue(), questions[1].stem);
    await form.getByLabel('Soal', { exact: true }).fill('Lanjutkan deret 3, 6, 12, 24, …');
    await form.getByLabel('Isi pilihan C').fill('48');
    await form.getByRole('button', { name: 'Simpan soal' }).click();
    await page.getByRole('status').filter({ hasText: 'Perubahan soal disimpan.' }).waitFor();
    await page.getByText('Lanjutkan deret 3, 6, 12, 24, …').waitFor();

    const third = page.locator('.question-item').nth(2);
    await third.getByRole('button', { name: 'Hapus' }).click();
    await page.getByText('Hapus soal ini? Progres belajar soal ini ikut terhapus.').waitFor();
    await screenIsSound('confirm-delete-question');
    await page.getByRole('button', { name: 'Lanjutkan' }).click();
    await page.getByRole('status').filter({ hasText: 'Soal dihapus.' }).waitFor();
    await page.getByText('2 soal').waitFor();
    assert.equal(await page.getByText('Berapa 7 × 8?').count(), 0);
  });

  await t.test('the collection is studied to its summary', async () => {
    await page.getByRole('link', { name: 'Mulai belajar' }).click();
    await page.locator('.study-card').waitFor();
    for (let n = 0; n < 2; n += 1) {
      const before = await page.locator('.study-count').textContent();
      await page.keyboard.press('a');
      await page.locator('.verdict').waitFor();
      await page.keyboard.press('Enter');
      await page.waitForFunction((label) => {
        const count = document.querySelector('.study-count');
        return !count || count.textContent !== label;
      }, before);
    }
    await page.getByRole('heading', { name: 'Sesi selesai' }).waitFor();
    await screenIsSound('collection-summary');
    await page.getByRole('link', { name: 'Kembali ke koleksi' }).click();
    await page.getByRole('heading', { name: 'Hitungan cepat', level: 1 }).waitFor();
  });

  await t.test('a question is offered to the bank and waits for review', async () => {
    const first = page.locator('.question-item').first();
    await first.getByRole('button', { name: 'Ajukan ke bank soal' }).click();
    const form = page.getByRole('form', { name: 'Ajukan ke bank soal' });
    assert.ok(await form.getByRole('button', { name: 'Ajukan' }).isDisabled(), 'not before the statement');
    await form.getByLabel('Sumber soal (opsional)').fill('buatan sendiri');
    await form.getByRole('checkbox').check();
    await screenIsSound('offer-form');
    await form.getByRole('button', { name: 'Ajukan' }).click();
    await page.getByRole('status').filter({ hasText: 'Soal diajukan dan menunggu ditinjau admin.' }).waitFor();
    await first.getByText(/Menunggu tinjauan admin/).waitFor();
    assert.equal(await first.getByRole('button', { name: /Ajukan/ }).count(), 0);
    await screenIsSound('offer-pending');
  });

  await t.test('an administrator approves over HTTP and the page shows it', async () => {
    await createAdministrator();
    const login = await call('/auth/login', { method: 'POST', body: { email: ADMIN.email, password: ADMIN.password } });
    assert.equal(login.status, 200, JSON.stringify(login.envelope));
    const token = login.envelope.data.access_token;
    const pending = await call('/admin/pengajuan', { token });
    assert.equal(pending.envelope.data.pengajuan.length, 1);
    const offer = pending.envelope.data.pengajuan[0];
    assert.equal(offer.card.stem, questions[0].stem);
    const approved = await call(`/admin/pengajuan/${offer.id}/setujui`, { method: 'POST', body: {}, token });
    assert.equal(approved.status, 200, JSON.stringify(approved.envelope));

    await page.reload();
    const first = page.locator('.question-item').first();
    await first.getByText(/Diterima di bank soal/).waitFor();
    assert.match(await first.locator('.offer-status').getAttribute('class'), /tone-success/);
    await screenIsSound('offer-approved');
  });

  await t.test('the collection list counts the questions, and deleting asks first', async () => {
    await live.ui.goto('/soal-saya');
    const card = page.getByRole('link', { name: /Hitungan cepat/ });
    await card.getByText('2 soal').waitFor();
    await screenIsSound('collections-list');
    await card.click();
    await page.getByRole('button', { name: 'Hapus koleksi' }).click();
    await page.getByText('Hapus koleksi "Hitungan cepat" beserta 2 soal dan progres belajarnya?').waitFor();
    await page.getByRole('button', { name: 'Lanjutkan' }).click();
    await page.getByRole('heading', { name: 'Buat soal sendiri' }).waitFor();
    assert.equal(await page.getByRole('link', { name: /Hitungan cepat/ }).count(), 0);
  });
});
