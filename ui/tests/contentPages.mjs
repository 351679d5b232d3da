// Page-level check of the subject landing, topic and information pages in Debian's headless
// Chromium: a visitor's way from the welcome page through the catalog to a topic page, and the
// about, privacy and terms pages from the frame's links; screenshots kept, each page scanned.
// Usage: node tests/contentPages.mjs <dist folder> <screenshot folder>
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { serveInterface } from './interfaceServer.mjs';
import { seriousViolations } from './accessibility.mjs';

const [distDir, shotDir] = process.argv.slice(2);
if (!distDir || !shotDir) {
  console.error('usage: node tests/contentPages.mjs <dist folder> <screenshot folder>');
  process.exit(2);
}
mkdirSync(shotDir, { recursive: true });

/** A visitor's bridge: no session to restore, and the catalog's four subjects. */
function installVisitorBridge() {
  const encoder = new TextEncoder();
  const seen = [];
  window.__bridgeRequests = seen;
  const reply = (status, body) => ({
    status,
    headers: { 'content-type': 'application/json' },
    body: Array.from(encoder.encode(JSON.stringify(body))),
  });
  const subjects = [
    { id: 1, name: 'Psikotes', description: 'Tes verbal, numerik, logika, dan spasial untuk seleksi kerja.' },
    { id: 2, name: 'Bahasa Jepang', description: 'Kosakata dan kanji JLPT.' },
    { id: 3, name: 'Bahasa Inggris', description: 'Grammar dan kosakata.' },
    { id: 4, name: 'Matematika', description: 'Aritmatika, aljabar, dan geometri.' },
  ];
  window.__LUMRA_IPC__ = Object.freeze({
    invoke(cmd, args = {}) {
      if (cmd !== 'api_request') return Promise.reject(`Command ${cmd} not found`);
      const { url, method } = args.request;
      const path = new URL(url).pathname.replace(/^\/api\/v1/, '');
      seen.push(`${method} ${path}`);
      if (method === 'GET' && path === '/katalog') return Promise.resolve(reply(200, { success: true, data: { pelajaran: subjects } }));
      return Promise.resolve(reply(401, { success: false, data: null, message: 'Sesi tidak ditemukan.' }));
    },
  });
}

const site = await serveInterface(distDir);
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking'],
});

async function open(route, { width = 1280, height = 800 } = {}) {
  const ctx = await browser.newContext({ viewport: { width, height } });
  const page = await ctx.newPage();
  const errors = [];
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.addInitScript(installVisitorBridge);
  await page.goto(`${site.origin}/index.html#${route}`);
  await page.waitForSelector('footer.desktop-status');
  return { page, ctx, errors };
}

/** Keeps a screenshot of the page as it stands and holds it to the accessibility scan. */
async function shoot(page, name) {
  await page.screenshot({ path: join(shotDir, `${name}.png`) });
  assert.deepEqual(await seriousViolations(page), [], `${name}: accessibility`);
}

const heading = (page) => page.locator('.content-page h1');
const style = (page, selector, property) =>
  page.locator(selector).first().evaluate((el, p) => getComputedStyle(el)[p], property);

/** Scrolls the workspace so that the element is in view, for a screenshot of the page's middle. */
const scrollTo = (page, selector) => page.locator(selector).first().evaluate((el) => el.scrollIntoView({ block: 'start' }));

const results = [];
async function check(name, body) {
  try {
    await body();
    results.push([name, true]);
    console.log(`ok - ${name}`);
  } catch (error) {
    results.push([name, false]);
    console.log(`not ok - ${name}\n${error.stack ?? error}`);
  }
}

try {
  await check('a visitor goes from the welcome page through the catalog and a topic page to a guide and the article index', async () => {
    const { page, ctx, errors } = await open('/');
    await page.getByRole('heading', { name: 'Selamat datang di Lumra' }).waitFor();
    await page.getByRole('link', { name: 'Lihat semua' }).click();
    await page.waitForFunction(() => location.hash === '#/katalog');
    await page.locator('a.desktop-subject', { hasText: 'Psikotes' }).click();
    await page.waitForFunction(() => location.hash === '#/psikotes');

    await heading(page).filter({ hasText: 'Latihan Soal Psikotes Online Adaptif & Pembahasan' }).waitFor();
    assert.equal(await page.locator('.desktop-breadcrumb strong').textContent(), 'Psikotes');
    const column = await page.locator('.content-page').boundingBox();
    assert.ok(column.width <= 840, `column at most 840 px wide (${column.width})`);
    assert.equal(await style(page, '.content-page h1', 'fontSize'), '33px'); // 2.2 rem of 15 px
    assert.equal(await style(page, '.content-page', 'paddingBottom'), '48px');
    assert.equal(await style(page, '.content-hero', 'paddingTop'), '24px');
    assert.equal(await style(page, '.highlight-panel', 'backgroundColor'), 'rgb(248, 250, 252)');
    assert.equal(await style(page, '.faq-item', 'borderTopColor'), 'rgb(226, 232, 240)');
    assert.equal(await style(page, '.faq-item', 'padding'), '16px');
    // Two columns of category cards side by side.
    const [first, second] = await page.locator('.card-grid .subject-card').evaluateAll((cards) =>
      cards.slice(0, 2).map((card) => card.getBoundingClientRect().top));
    assert.equal(first, second);
    assert.equal(await page.locator('.why-list svg').first().getAttribute('stroke'), '#6366f1');
    await shoot(page, 'psikotes-landing');
    await scrollTo(page, '.highlight-panel');
    await shoot(page, 'psikotes-landing-guides');
    await scrollTo(page, '.related-practice');
    await shoot(page, 'psikotes-landing-related');

    await page.getByRole('link', { name: 'Psikotes Numerik & Deret Angka' }).click();
    await page.waitForFunction(() => location.hash === '#/psikotes/numerik');
    await heading(page).filter({ hasText: 'Latihan Psikotes Numerik (Deret Angka & Hitung Cepat)' }).waitFor();
    assert.equal(await style(page, '.content-page h1', 'fontSize'), '31.5px'); // 2.1 rem of 15 px
    assert.equal(await page.locator('.content-page .breadcrumb strong').textContent(), 'Psikotes Numerik');
    assert.equal(await page.locator('.related-current').textContent(), 'Psikotes Numerik (Deret Angka & Hitung)');
    await shoot(page, 'psikotes-numerik');
    await scrollTo(page, '.example-list');
    assert.ok(await page.getByText('Jawaban: B. Rp200.000.').isVisible());
    await shoot(page, 'psikotes-numerik-examples');

    // Further reading leads into the guides, and a guide's breadcrumb to the article index.
    await page.locator('.content-page').getByRole('link', { name: 'Cara Mengerjakan Soal Deret Angka Psikotes' }).first().click();
    await page.waitForFunction(
      () => location.hash === '#/artikel/psikotes/panduan/cara-mengerjakan-soal-deret-angka-psikotes',
    );
    await page.getByRole('heading', { level: 1 }).waitFor();
    await shoot(page, 'guide-from-topic');
    await page.getByRole('navigation', { name: 'Breadcrumb' }).getByRole('link', { name: 'Artikel', exact: true }).click();
    await page.waitForFunction(() => location.hash === '#/artikel');
    await page.getByRole('heading', { name: 'Artikel dan Panduan Belajar' }).waitFor();
    assert.ok(await page.getByRole('link', { name: 'Soal Deret Angka' }).first().isVisible());
    await shoot(page, 'article-index-from-guide');
    await page.goBack();
    await page.goBack();
    await page.waitForFunction(() => location.hash === '#/psikotes/numerik');

    await page.getByRole('link', { name: 'Kembali ke Katalog Psikotes' }).click();
    await page.waitForFunction(() => location.hash === '#/psikotes');
    // Compiled-in pages: the only service calls are the session restore and the catalog.
    const seen = await page.evaluate(() => window.__bridgeRequests);
    assert.deepEqual([...new Set(seen)].sort(), ['GET /katalog', 'POST /auth/refresh']);
    assert.deepEqual(errors, []);
    await ctx.close();
  });

  await check('the other landing and level pages', async () => {
    const { page, ctx, errors } = await open('/bahasa-jepang');
    for (const [route, title, shot] of [
      ['/bahasa-jepang', 'Belajar Bahasa Jepang & Hafalan JLPT N5–N1 Adaptif', 'jepang-landing'],
      ['/bahasa-jepang/jlpt-n4', 'Belajar Bahasa Jepang JLPT N4 (Grammar & Vocab)', 'jepang-n4'],
      ['/bahasa-inggris', 'Latihan Bahasa Inggris Adaptif (Grammar & Vocab A1–C2)', 'inggris-landing'],
      ['/bahasa-inggris/grammar', 'Latihan Grammar Bahasa Inggris Adaptif (Tenses & Structure)', 'inggris-grammar'],
      ['/matematika', 'Latihan Soal Matematika Adaptif & Pembahasan Lengkap', 'matematika-landing'],
    ]) {
      await page.evaluate((hash) => { location.hash = hash; }, route);
      await heading(page).filter({ hasText: title }).waitFor();
      await shoot(page, shot);
    }
    assert.deepEqual(errors, []);
    await ctx.close();
  });

  await check('about, privacy and terms from the frame links', async () => {
    const { page, ctx, errors } = await open('/katalog');
    await page.locator('nav[aria-label="Akun dan bantuan"]').getByRole('link', { name: 'Tentang Lumra' }).click();
    await heading(page).filter({ hasText: 'Metode Pembelajaran Adaptif Lumra' }).waitFor();
    assert.equal(await page.locator('.related-practice').count(), 0);
    assert.equal(await style(page, '.content-page h1', 'fontSize'), '33px');
    await shoot(page, 'tentang');

    for (const [link, title, numbers, shot] of [
      ['Privasi', 'Kebijakan Privasi Lumra', ['1.', '2.', '3.'], 'kebijakan-privasi'],
      ['Ketentuan', 'Syarat dan Ketentuan Layanan', ['1.', '2.'], 'syarat-ketentuan'],
    ]) {
      await page.locator('footer.desktop-status').getByRole('link', { name: link }).click();
      await heading(page).filter({ hasText: title }).waitFor();
      const shown = await page.locator('.legal-body h2').evaluateAll((hs) => hs.map((h) => h.textContent.split(' ')[0]));
      assert.deepEqual(shown, numbers);
      assert.equal(await style(page, '.legal-body', 'lineHeight'), `${15 * 1.7}px`);
      assert.equal(await page.locator('.related-practice').count(), 0);
      await shoot(page, shot);
    }
    assert.deepEqual(errors, []);
    await ctx.close();
  });

  await check('a topic page at the smallest window size', async () => {
    const { page, ctx, errors } = await open('/psikotes/logika', { width: 1024, height: 560 });
    await heading(page).filter({ hasText: 'Latihan Psikotes Logika & Penalaran Silogisme' }).waitFor();
    // Nothing sticks out sideways: the workspace never scrolls horizontally.
    assert.ok(await page.locator('main').evaluate((el) => el.scrollWidth <= el.clientWidth));
    await shoot(page, 'psikotes-logika-small');
    assert.deepEqual(errors, []);
    await ctx.close();
  });
} finally {
  await browser.close();
  site.close();
}

const failed = results.filter(([, passed]) => !passed).length;
console.log(`${results.length - failed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
