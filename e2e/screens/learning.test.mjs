// The learning screens against the real lumra-service: a visitor becomes a learner, studies
// by keyboard in both modes, comes back the next day to a recall queue, and sees it all on
// the dashboard. Screenshots of every screen go to LUMRA_SHOT_DIR.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { useLiveScreens } from './support/liveScreens.mjs';
import { accuracyOf, memorise, practise, summaryTiles } from './support/studyByKeyboard.mjs';

const FAKETIME = '/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1';
const live = useLiveScreens('lumra-screens-');
const { screenIsSound } = live;

test('a learner\'s first two days, by keyboard, against the real service', async (t) => {
  const { page } = live.ui;

  await t.test('a visitor meets the welcome page with the catalog', async () => {
    await live.ui.goto('/');
    await page.getByRole('heading', { name: 'Selamat datang di Lumra' }).waitFor();
    await page.locator('.desktop-subject').first().waitFor();
    const links = await page.locator('.desktop-subject').evaluateAll((nodes) =>
      nodes.map((node) => [node.querySelector('.desktop-subject-name').textContent, node.getAttribute('href')]),
    );
    assert.deepEqual(links, [
      ['Psikotes', '#/psikotes'],
      ['Bahasa Jepang', '#/bahasa-jepang'],
      ['Bahasa Inggris', '#/bahasa-inggris'],
      ['Matematika', '#/matematika'],
    ]);
    await screenIsSound('welcome');
  });

  await t.test('registering signs in and the dashboard greets by first name', async () => {
    await page.locator('.dashboard-side').getByRole('link', { name: 'Buat akun' }).click();
    await page.getByLabel('Nama lengkap').fill('Sari Wulandari');
    await page.getByLabel('Email').fill('sari@lumra.test');
    await page.getByLabel('Kata sandi').fill('rahasia-sari-2026');
    await page.getByRole('button', { name: 'Daftar sekarang' }).click();
    await page.getByRole('heading', { name: 'Selamat datang, Sari' }).waitFor();
    await page.getByText('Belum ada aktivitas hafalan').waitFor();
    assert.ok(live.relay.refresh, 'the refresh cookie stays outside the page');
    await screenIsSound('dashboard-new');
  });

  await t.test('the catalog finds a subject by upper-case search', async () => {
    await live.ui.goto('/katalog');
    await page.getByRole('heading', { name: 'Katalog belajar' }).waitFor();
    await page.getByLabel('Cari pelajaran').fill('JEPANG');
    await page.getByText('1 pelajaran').waitFor();
    assert.deepEqual(await page.locator('.desktop-subject-name').allTextContents(), ['Bahasa Jepang']);
    await screenIsSound('catalog-search');
    await page.locator('.desktop-subject').click();
    await page.getByRole('heading', { name: 'Pilih Topik Belajar' }).waitFor();
  });

  await t.test('the subject page keeps a custom pace for tomorrow', async () => {
    await page.getByText('Kosakata JLPT N5').waitFor();
    await screenIsSound('subject');
    await page.getByRole('button', { name: 'Ubah Ritme' }).click();
    const dialog = page.getByRole('dialog', { name: 'Pilih Ritme Belajar' });
    await dialog.getByText('⚙️ Mode Kustom').click();
    await dialog.getByLabel('Kartu Baru / Hari').fill('1500');
    await dialog.getByRole('button', { name: 'Simpan Ritme' }).click();
    assert.ok(!live.relay.seen.some((call) => call.path.endsWith('/learning-pace')), '1500 is refused by the form');
    await dialog.getByLabel('Kartu Baru / Hari').fill('45');
    await dialog.getByText('Max Challenge: 68').waitFor();
    await screenIsSound('pace-dialog');
    await dialog.getByRole('button', { name: 'Simpan Ritme' }).click();
    await dialog.waitFor({ state: 'detached' });
    await page.getByText(/^Ritme baru \(Mode Kustom\) akan aktif besok \(\d{4}-\d{2}-\d{2}\) agar target hari ini tetap stabil\.$/).waitFor();
    assert.equal(await page.locator('.heading-with-badge .badge').textContent(), 'Mode Standar');
  });

  await t.test('a memorisation session by keyboard only', async () => {
    await page.getByRole('link', { name: /Kosakata JLPT N5/ }).click();
    await page.getByText('Hafalan terjadwal').waitFor();
    await page.locator('.study-card').waitFor();
    await page.keyboard.press('Enter');
    await page.getByText('Apakah Anda ingat jawabannya?').waitFor();
    await screenIsSound('memorise-answer');
    await page.keyboard.press('i');
    const tally = await memorise(page);
    const tiles = await summaryTiles(page);
    assert.equal(tally.cards + 1, 20);
    assert.equal(tiles['Ingat sendiri'], String(tally.remembered + 1));
    assert.equal(tiles['Belum hafal'], String(tally.notYet));
    assert.equal(tiles.Akurasi, accuracyOf(tally.remembered + 1, tally.notYet));
    assert.match(tiles.XP, /^\+[1-9]\d*$/);
    await screenIsSound('memorise-summary');
    await page.getByRole('link', { name: 'Kembali ke daftar topik' }).click();
    await page.getByRole('heading', { name: 'Pilih Topik Belajar' }).waitFor();
  });

  await t.test('a practice session by keyboard only', async () => {
    await live.ui.goto('/katalog');
    await page.getByRole('link', { name: /Psikotes/ }).click();
    await page.getByRole('link', { name: /Psikotes Numerik/ }).click();
    await page.getByText('Latihan adaptif').waitFor();
    await page.locator('.option-card').first().waitFor();
    await page.keyboard.press('b');
    await page.locator('.verdict').waitFor();
    await screenIsSound('practice-verdict');
    const first = (await page.locator('.verdict').textContent()) === 'Jawaban benar';
    await page.keyboard.press('Enter');
    const tally = await practise(page);
    const right = tally.right + (first ? 1 : 0);
    const wrong = tally.wrong + (first ? 0 : 1);
    const tiles = await summaryTiles(page);
    assert.equal(tiles['Jawaban benar'], String(right));
    assert.equal(tiles['Belum tepat'], String(wrong));
    assert.equal(tiles.Akurasi, accuracyOf(right, wrong));
    await screenIsSound('practice-summary');
  });

  await t.test('the next day: still signed in, the new pace in force and a recall queue', async () => {
    // Tomorrow's service on the same data: yesterday's cards are due.
    await live.restart({ env: { LD_PRELOAD: FAKETIME, FAKETIME: '+1d', FAKETIME_DONT_RESET: '1' } });
    await live.ui.goto('/');
    await page.reload();
    await page.getByRole('heading', { name: 'Selamat datang, Sari' }).waitFor();
    const due = page.locator('.due-link', { hasText: 'Bahasa Jepang' });
    await due.waitFor();
    assert.match(await due.textContent(), /Bahasa Jepang[1-9]\d* kartu jatuh tempo/);
    await screenIsSound('dashboard-next-day');
    await due.click();
    await page.getByRole('heading', { name: 'Pilih Topik Belajar' }).waitFor();
    assert.equal(await page.locator('.heading-with-badge .badge').textContent(), 'Mode Kustom');
    await page.getByText(/^\d+ Kartu Menunggu$/).waitFor();
    await screenIsSound('subject-recall-due');
    await page.getByRole('link', { name: 'Mulai Recall →' }).click();
    await page.getByText('🧠 Recall Subject').waitFor();
    await page.getByText('Topik asal:').waitFor();
    await screenIsSound('recall-card');
    const tally = await memorise(page);
    assert.equal(tally.cards, 20);
    const tiles = await summaryTiles(page);
    assert.equal(tiles['Ingat sendiri'], String(tally.remembered));
    assert.equal(await page.getByRole('button', { name: 'Lanjut recall' }).count(), 1);
    await page.getByRole('link', { name: 'Kembali ke mata pelajaran' }).click();
    await page.getByRole('heading', { name: 'Pilih Topik Belajar' }).waitFor();
  });

  await t.test('the dashboard shows the activity and the streak', async () => {
    await page.getByRole('link', { name: 'Kembali ke Dashboard' }).click();
    await page.locator('.activity-row').first().waitFor();
    assert.ok((await page.locator('.activity-row').count()) > 0);
    assert.ok((await page.getByText('Diingat').count()) > 0);
    const streak = await page.locator('.summary-tile', { hasText: 'Rangkaian belajar' }).locator('strong').textContent();
    assert.ok(Number(streak) >= 1, `streak ${streak}`);
    await screenIsSound('dashboard-activity');
  });
});

// Runs after the journey, as the learner it signed in: the service is real, only its answers are tampered with.
test('hostile service text in a session never runs', async () => {
  const { page } = live.ui;
  const hostile = (text) =>
    `${text}<img src=x onerror="alert('img')"><script>alert('script')</script>` +
    `<a href="javascript:alert('link')">tautan</a><svg onload="alert('svg')"><script>alert('svg-script')</script></svg>` +
    `<iframe src="javascript:alert('frame')"></iframe>`;
  live.relay.tamper = (path, envelope) => {
    const data = envelope?.data;
    if (path === '/study/start' && Array.isArray(data?.cards)) {
      for (const card of data.cards) {
        card.stem = hostile(String(card.stem));
        for (const option of card.options) option.body = hostile(String(option.body));
      }
    }
    if ((path === '/study/review' || path === '/study/reveal') && typeof data?.explanation === 'string') {
      data.explanation = hostile(data.explanation);
    }
    return envelope;
  };
  try {
    await live.ui.goto('/katalog');
    await page.getByRole('link', { name: /Matematika/ }).click();
    await page.getByRole('link', { name: /Aljabar/ }).click();
    await page.locator('.option-card').first().waitFor();
    await page.keyboard.press('a');
    await page.getByRole('heading', { name: 'Penjelasan singkat' }).waitFor();
    await live.ui.shot('hostile-text');
    assert.equal(await page.locator('.study-session script, .study-session iframe, .study-session [onerror], .study-session [onload]').count(), 0);
    assert.equal(await page.locator('.study-session a[href^="javascript:"]').count(), 0);
    assert.deepEqual(await live.ui.problems(), []);
  } finally {
    live.relay.tamper = null;
  }
});
