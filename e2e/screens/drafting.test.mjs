// Drafting questions from material against the real lumra-service and its workers: a learner
// uploads a text file to a collection, watches the job finish, unticks one draft, edits
// another, saves, and finds the saved drafts among the collection's questions. Screenshots of
// every screen go to LUMRA_SHOT_DIR.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { registerInInterface, useLiveScreens } from './support/liveScreens.mjs';

const live = useLiveScreens('lumra-drafting-');
const { screenIsSound } = live;

const LESSON = [
  'Fotosintesis adalah proses tumbuhan membuat makanan dengan bantuan cahaya matahari.',
  'Respirasi adalah proses pelepasan energi dari makanan di dalam sel.',
  'Transpirasi adalah penguapan air dari tumbuhan melalui stomata daun.',
  'Osmosis adalah perpindahan air melalui selaput semipermeabel.',
  'Difusi adalah perpindahan zat dari konsentrasi tinggi ke konsentrasi rendah.',
  'Klorofil adalah zat hijau daun yang menyerap cahaya matahari.',
  'Tumbuhan hijau menghasilkan oksigen sekitar 20 persen lebih banyak pada siang yang cerah.',
].join('\n');

test('a learner drafts questions from a text file and saves the ones they keep', async (t) => {
  const { page } = live.ui;
  const panel = page.getByRole('region', { name: 'Buat soal dari materi' });
  let unticked = '';
  let kept = 0;

  await t.test('a learner makes a collection and opens the drafting panel', async () => {
    await registerInInterface(live.ui, { name: 'Dewi Anggraini', email: 'dewi@lumra.test', password: 'rahasia-dewi-2026' });
    await live.ui.goto('/soal-saya');
    await page.getByLabel('Nama koleksi').fill('Biologi tumbuhan');
    await page.getByRole('button', { name: 'Buat koleksi' }).click();
    await page.getByRole('heading', { name: 'Biologi tumbuhan', level: 1 }).waitFor();
    await page.getByRole('button', { name: 'Buat dari materi' }).click();
    await panel.getByText('Sisa kuota: 10 dari 10 materi per 24 jam. Gunakan materi yang Anda berhak pakai.').waitFor();
    assert.equal(await panel.getByRole('button', { name: 'Buat soal dengan AI' }).isDisabled(), true);
    await screenIsSound('drafting-upload-form');
  });

  await t.test('uploading a text file queues a job that the page watches until it is done', async () => {
    await panel.getByLabel('Berkas materi').setInputFiles({ name: 'catatan-biologi.txt', mimeType: 'text/plain', buffer: Buffer.from(LESSON, 'utf8') });
    await panel.getByLabel('Jumlah soal').selectOption('5');
    await panel.getByRole('button', { name: 'Buat soal dengan AI' }).click();
    const review = panel.getByText(/^\d+ draf soal dari “catatan-biologi\.txt”\. Periksa kebenaran kunci/);
    await review.waitFor({ timeout: 60_000 });
    const count = Number((await review.textContent()).split(' ')[0]);
    assert.ok(count >= 3, `${count} drafts`);
    assert.equal(await panel.getByRole('checkbox').count(), count);
    await panel.getByRole('button', { name: `Simpan ${count} soal ke koleksi` }).waitFor();
    await screenIsSound('drafting-review');
    kept = count - 1;
  });

  await t.test('one draft is unticked and another edited in the question form', async () => {
    const second = panel.locator('li.draft-item').nth(1);
    unticked = (await second.locator('.soal-stem').textContent()).trim();
    await panel.getByRole('checkbox', { name: 'Simpan draf 2' }).uncheck();
    await panel.getByRole('button', { name: `Simpan ${kept} soal ke koleksi` }).waitFor();

    await panel.getByRole('button', { name: 'Ubah draf' }).first().click();
    const form = panel.getByRole('form', { name: 'Formulir soal' });
    await form.getByLabel('Pertanyaan (sisi depan kartu)').fill('Apa nama proses tumbuhan membuat makanan dari cahaya?');
    await screenIsSound('drafting-edit');
    await form.getByRole('button', { name: 'Simpan soal' }).click();
    await panel.getByText('Apa nama proses tumbuhan membuat makanan dari cahaya?').waitFor();
  });

  await t.test('saving puts the kept drafts into the collection and closes the job', async () => {
    await panel.getByRole('button', { name: `Simpan ${kept} soal ke koleksi` }).click();
    await page.getByText(`${kept} soal dari materi disimpan ke koleksi.`).waitFor({ timeout: 30_000 });
    await panel.waitFor({ state: 'detached' });
    const list = page.locator('ol.question-list > li.question-item');
    assert.equal(await list.count(), kept);
    await page.locator('ol.question-list').getByText('Apa nama proses tumbuhan membuat makanan dari cahaya?').waitFor();
    assert.equal(await page.locator('ol.question-list').getByText(unticked, { exact: true }).count(), 0);
    await page.getByRole('button', { name: 'Buat dari materi' }).waitFor();
    await screenIsSound('drafting-saved');
  });
});
