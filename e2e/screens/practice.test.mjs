// The spatial practice content against the real lumra-service: a visitor reads a practice set
// whose images the service serves, opens one explanation, and a learner meets the same
// pictures in a study session of the spatial topic. Screenshots go to LUMRA_SHOT_DIR.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { registerInInterface, useLiveScreens } from './support/liveScreens.mjs';

const live = useLiveScreens('lumra-practice-');
const { screenIsSound } = live;

/** Waits until the picture has really arrived and decoded, at the generator's full size. */
async function loadedSize(image) {
  await image.scrollIntoViewIfNeeded();
  await image.evaluate((img) => (img.complete && img.naturalWidth > 0 ? null : img.decode()));
  return image.evaluate((img) => [img.naturalWidth, img.naturalHeight]);
}

const mediaServed = () => live.relay.seen.filter((call) => /^\/(api\/v1\/)?media\//.test(call.path));

test('a practice set reads with the service\'s images, one explanation at a time', async () => {
  const { page } = live.ui;
  await live.ui.goto('/artikel/psikotes/spasial/soal-perputaran-piringan-sektor');
  await page.getByRole('heading', { level: 1 }).waitFor();
  await page.getByText('40 soal berpembahasan · tingkat kesulitan 2–3').waitFor();
  assert.equal(await page.locator('.artikel-soal > li').count(), 40);

  const first = page.locator('#soal-1 img.artikel-gambar').first();
  assert.match(await first.getAttribute('src'), /^https:\/\/[^/]+\/media\/spasial-baru-20260908\/baru_q\d{4}\.png$/);
  assert.deepEqual(await loadedSize(first), [1440, 1050]);
  assert.ok(mediaServed().some((call) => call.status === 200), 'the service answered the image');

  const details = page.locator('details.artikel-pembahasan');
  await page.locator('#soal-3').getByText('Lihat pembahasan').click();
  const open = await details.evaluateAll((all) => all.map((d, i) => (d.open ? i + 1 : 0)).filter(Boolean));
  assert.deepEqual(open, [3]);
  const explanation = page.locator('#soal-3 details img.artikel-gambar');
  assert.match(await explanation.getAttribute('src'), /\/media\/spasial-baru-20260908\/baru_e\d{4}\.png$/);
  assert.deepEqual(await loadedSize(explanation), [1440, 1050]);
  await page.locator('#soal-3').scrollIntoViewIfNeeded();
  await screenIsSound('practice-set-explanation-open');
});

test('a learner studying the spatial topic sees the question pictures', async () => {
  const { page } = live.ui;
  await registerInInterface(live.ui, { name: 'Bima Prasetyo', email: 'bima@lumra.test', password: 'rahasia-bima-2026' });

  await live.ui.goto('/katalog');
  await page.locator('.desktop-subject', { hasText: 'Psikotes' }).click();
  await page.getByRole('link', { name: /Psikotes Spasial/ }).click();
  await page.locator('.study-card').waitFor();
  // Practice by keyboard until a picture question comes up; the topic mixes them with text ones.
  for (let answered = 0; answered < 20; answered++) {
    const picture = page.locator('.study-card img.question-image');
    if (await picture.count()) {
      const key = (await picture.first().getAttribute('src')).split('/').pop();
      assert.match(key, /^[0-9a-f]{64}\.png$/);
      assert.deepEqual(await loadedSize(picture.first()), [1440, 1050]);
      await screenIsSound('study-spatial-picture');
      return;
    }
    const before = await page.locator('.study-count').textContent();
    await page.keyboard.press('a');
    await page.locator('.verdict').waitFor();
    await page.keyboard.press('Enter');
    await page.waitForFunction((label) => document.querySelector('.study-count')?.textContent !== label, before);
  }
  assert.fail('no picture question in the first twenty cards of the spatial topic');
});
