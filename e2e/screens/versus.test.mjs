// A versus match against the real lumra-service: an administrator sets up a two-question match
// with 5-second questions over HTTP, one learner plays it in the interface and another over
// HTTP, and the match runs on the service's own clock from the lobby to the podium.
// Screenshots of the lobby, a question, the review and the final standings go to LUMRA_SHOT_DIR.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { registerInInterface, useLiveScreens } from './support/liveScreens.mjs';
import { callService, createAdministrator as createAdministratorOf } from './support/serviceCalls.mjs';

const ADMIN = { email: 'admin@lumra.test', password: 'admin-rahasia-2026' };
const live = useLiveScreens('lumra-versus-');
const { screenIsSound } = live;

const createAdministrator = () => createAdministratorOf(live, ADMIN);
const call = (path, options) => callService(live, path, options);

async function signIn(email, password) {
  const login = await call('/auth/login', { method: 'POST', body: { email, password } });
  assert.equal(login.status, 200, JSON.stringify(login.envelope));
  return login.envelope.data.access_token;
}

test('a versus match from the lobby to the podium', async (t) => {
  const { page } = live.ui;
  let adminToken;
  let otherToken;
  let code;

  await t.test('an administrator sets up a match and a learner joins it from the entry screen', async () => {
    await createAdministrator();
    adminToken = await signIn(ADMIN.email, ADMIN.password);
    const katalog = await call('/katalog');
    const subject = katalog.envelope.data.pelajaran[0];
    const created = await call('/admin/versus/matches', {
      method: 'POST',
      token: adminToken,
      body: { title: 'Kuis Jumat', subject_id: subject.id, total_questions: 2, question_time_limit_sec: 5 },
    });
    assert.equal(created.status, 201, JSON.stringify(created.envelope));
    code = created.envelope.data.code;
    assert.match(code, /^VS-\d{6}$/);

    await registerInInterface(live.ui, { name: 'Rina Kusuma', email: 'rina@lumra.test', password: 'rahasia-rina-2026' });
    await live.ui.goto('/versus');
    await page.getByRole('heading', { name: 'Arena Versus Lumra' }).waitFor();
    await page.getByRole('textbox', { name: 'Masukkan Kode Pertandingan' }).fill(code.toLowerCase());
    await page.getByRole('button', { name: 'Masuk' }).click();
    await page.getByText(`KODE: ${code}`).waitFor();
    await page.getByRole('heading', { name: 'Kuis Jumat' }).waitFor();

    // The second participant comes over HTTP; the lobby counts both.
    const registered = await call('/auth/register', {
      method: 'POST',
      body: { name: 'Bayu Pratama', email: 'bayu@lumra.test', password: 'rahasia-bayu-2026' },
    });
    assert.ok(registered.status === 200 || registered.status === 201, JSON.stringify(registered.envelope));
    otherToken = await signIn('bayu@lumra.test', 'rahasia-bayu-2026');
    assert.equal((await call(`/versus/matches/${code}/join`, { method: 'POST', token: otherToken })).status, 200);
    await page.locator('.versus-figures div', { hasText: 'Peserta Hadir' }).getByText('2', { exact: true }).waitFor();
    await page.getByText('Menunggu Host/Admin memulai pertandingan...').waitFor();
    await screenIsSound('versus-lobby');
  });

  /** Bayu answers the open question over HTTP, rightly or not. */
  async function otherAnswers(correctly) {
    const question = await call(`/versus/matches/${code}/current-question`, { token: otherToken });
    assert.equal(question.status, 200, JSON.stringify(question.envelope));
    assert.equal(JSON.stringify(question.envelope).includes('is_correct'), false, 'the answer is never sent');
    const options = question.envelope.data.options;
    const pick = correctly ? options[0] : options[options.length - 1];
    const sent = await call(`/versus/matches/${code}/answer`, {
      method: 'POST',
      token: otherToken,
      body: { match_question_id: question.envelope.data.id, selected_option_id: pick.id, response_time_ms: 900 },
    });
    assert.equal(sent.status, 200, JSON.stringify(sent.envelope));
    return sent.envelope.data;
  }

  await t.test('the host starts and the learner answers the first question by key', async () => {
    assert.equal((await call(`/admin/versus/matches/${code}/start`, { method: 'POST', token: adminToken })).status, 200);
    await page.getByText('Soal 1 / 2').waitFor();
    await page.getByText(/^Total Pool: \d+ Pts$/).waitFor();
    await page.getByRole('timer', { name: 'Sisa waktu' }).waitFor();
    await screenIsSound('versus-question');
    await page.keyboard.press('1');
    await page.getByText(/^Jawaban (Benar|Salah)!$/).waitFor();
    assert.equal(await page.locator('.versus-option.chosen').count(), 1);
    assert.equal(await page.locator('.versus-option:disabled').count(), 5);
    await otherAnswers(true);
  });

  await t.test('the service closes the question and shows the review with the standings', async () => {
    await page.getByRole('heading', { name: 'Jeda Pembahasan Soal #1' }).waitFor({ timeout: 15000 });
    await page.getByText('Pembahasan Resmi:').waitFor();
    await page.getByText('Klasemen Sementara').waitFor();
    await page.getByText('2 Peserta').waitFor();
    await page.getByText(/^Lanjut otomatis dalam \d+s\.\.\.$/).waitFor();
    assert.equal(await page.locator('.versus-table tbody tr').count(), 2);
    assert.equal(await page.locator('.versus-table tr.mine').count(), 1);
    await screenIsSound('versus-review');
  });

  await t.test('the second question follows on its own and the match ends on the podium', async () => {
    await page.getByText('Soal 2 / 2').waitFor({ timeout: 20000 });
    await page.keyboard.press('b');
    await page.getByText(/^Jawaban (Benar|Salah)!$/).waitFor();
    await otherAnswers(false);
    await page.getByRole('heading', { name: 'Hasil Pertandingan' }).waitFor({ timeout: 30000 });
    await page.getByText('Kuis Jumat •', { exact: false }).waitFor();
    await page.getByText(/^Peringkat #[12] dari 2 Peserta$/).waitFor();
    const podium = page.getByRole('list', { name: 'Podium' }).getByRole('listitem');
    await podium.nth(1).waitFor();
    assert.equal(await podium.count(), 2);
    assert.match(await podium.nth(0).textContent(), /^Juara 1(Rina Kusuma|Bayu Pratama)\d+ pts$/);
    await page.getByText('Klasemen Lengkap').waitFor();
    await page.getByRole('link', { name: 'Kembali ke Beranda' }).waitFor();
    await screenIsSound('versus-final');
  });
});
