// Page-level check of the article catalogue and the guides in the built interface, in Debian's
// headless Chromium: a visitor's way from the welcome page to a guide, with screenshots and the
// accessibility scan of each page.
// Usage: node tests/articlePages.mjs <dist folder> <screenshot folder>
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { serveInterface } from './interfaceServer.mjs';
import { seriousViolations } from './accessibility.mjs';

const [distDir, shotDir] = process.argv.slice(2);
if (!distDir || !shotDir) {
  console.error('usage: node tests/articlePages.mjs <dist folder> <screenshot folder>');
  process.exit(2);
}
mkdirSync(shotDir, { recursive: true });

/** The bridge double of a visitor: no session, and a catalog of one subject. */
function installVisitorBridge() {
  const encoder = new TextEncoder();
  const reply = (status, body) => ({
    status,
    headers: { 'content-type': 'application/json' },
    body: Array.from(encoder.encode(JSON.stringify(body))),
  });
  window.__LUMRA_IPC__ = Object.freeze({
    invoke(cmd, args = {}) {
      if (cmd !== 'api_request') return Promise.reject(`Command ${cmd} not found`);
      const path = new URL(args.request.url).pathname.replace(/^\/api\/v1/, '');
      if (path === '/katalog') {
        return Promise.resolve(reply(200, {
          success: true,
          data: { pelajaran: [{ id: 1, name: 'Psikotes', description: 'Tes kemampuan dan kepribadian untuk seleksi kerja.' }] },
        }));
      }
      return Promise.resolve(reply(401, { success: false, data: null, message: 'Sesi tidak ditemukan.' }));
    },
  });
}

const site = await serveInterface(distDir);
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking'],
});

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

async function open(route, { width = 1280, height = 720 } = {}) {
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

/** A screenshot of the workspace's whole content, then the accessibility scan. */
async function shoot(page, name, { full = false } = {}) {
  if (full) {
    // The frame never scrolls, the workspace does: let the workspace grow for one full-length picture.
    await page.addStyleTag({ content: '.desktop-frame, .desktop-workspace, main { height: auto !important; overflow: visible !important; } body, #root { height: auto !important; overflow: visible !important; }' });
  }
  await page.screenshot({ path: join(shotDir, `${name}.png`), fullPage: full });
  assert.deepEqual(await seriousViolations(page), [], `${name}: accessibility`);
}

const GUIDE_H1 = 'Cara Mengerjakan Soal Deret Angka di Psikotes';

try {
  await check('a visitor goes from the welcome page to a guide', async () => {
    const { page, ctx, errors } = await open('/');
    await page.getByRole('heading', { name: 'Selamat datang di Lumra' }).waitFor();
    await shoot(page, 'articles-1-welcome');

    await page.getByRole('link', { name: 'Lihat semua' }).click();
    await page.getByRole('heading', { name: 'Katalog belajar', level: 1 }).waitFor();
    await shoot(page, 'articles-2-catalog');

    await page.locator('nav[aria-label="Navigasi utama"]').getByRole('link', { name: 'Artikel' }).click();
    await page.getByRole('heading', { name: 'Artikel dan Panduan Belajar', level: 1 }).waitFor();
    assert.equal(await page.evaluate(() => location.hash), '#/artikel');
    assert.deepEqual(await page.locator('article h2').allTextContents(),
      ['Panduan Persiapan', 'Kemampuan Spasial', 'Siap berlatih sungguhan?']);
    assert.equal(await page.locator('article h3').count(), 8 + await page.locator('.article-group').nth(1).locator('h3').count());
    // The reading column: at most 760 px, centred in the page area, 24 px above and 64 px below.
    const column = await page.locator('article.article-page').evaluate((el) => {
      const style = getComputedStyle(el);
      const box = el.getBoundingClientRect();
      const parent = el.parentElement.getBoundingClientRect();
      return { width: box.width, left: box.left - parent.left, right: parent.right - box.right, top: style.paddingTop, bottom: style.paddingBottom };
    });
    assert.ok(column.width <= 760 && column.width > 600, `column width ${column.width}`);
    assert.ok(Math.abs(column.left - column.right) <= 1, 'column centred');
    assert.deepEqual([column.top, column.bottom], ['24px', '64px']);
    const kicker = await page.locator('.article-kicker').evaluate((el) => [getComputedStyle(el).textTransform, getComputedStyle(el).color]);
    assert.deepEqual(kicker, ['uppercase', 'rgb(98, 86, 217)']);
    const card = await page.locator('.article-card').first().evaluate((el) => getComputedStyle(el).borderTopLeftRadius);
    assert.equal(card, '12px');
    await shoot(page, 'articles-3-index');

    await page.getByRole('link', { name: 'Soal Deret Angka', exact: true }).click();
    await page.getByRole('heading', { name: GUIDE_H1, level: 1 }).waitFor();
    assert.equal(await page.evaluate(() => location.hash), '#/artikel/psikotes/panduan/cara-mengerjakan-soal-deret-angka-psikotes');
    assert.equal(await page.locator('.article-meta').textContent(), 'Diperbarui 18 Oktober 2026');
    assert.equal(await page.locator('.desktop-breadcrumb strong').textContent(), 'Baca artikel');
    // Opening the guide starts at its top, not at the index's scroll position.
    assert.equal(await page.locator('main').evaluate((el) => el.scrollTop), 0);
    await shoot(page, 'articles-4-guide');
    await shoot(page, 'articles-5-guide-full', { full: true });
    assert.deepEqual(errors, []);
    await ctx.close();
  });

  await check('the spatial category with a trailing slash, and the guide category', async () => {
    const { page, ctx, errors } = await open('/artikel/psikotes/spasial/');
    await page.getByRole('heading', { name: 'Artikel Psikotes Kemampuan Spasial', level: 1 }).waitFor();
    assert.equal(await page.locator('.article-group').count(), 0, 'one group: no group headings');
    await shoot(page, 'articles-6-spatial');
    await page.getByRole('navigation', { name: 'Breadcrumb' }).getByRole('link', { name: 'Psikotes' }).click();
    await page.getByRole('heading', { name: 'Artikel Psikotes', level: 1 }).waitFor();
    await page.getByRole('link', { name: 'Panduan Persiapan', exact: true }).first().click();
    await page.getByRole('heading', { name: 'Panduan Persiapan Psikotes', level: 1 }).waitFor();
    assert.equal(await page.locator('article h2.article-card-title').count(), 8);
    await shoot(page, 'articles-7-guides');
    assert.deepEqual(errors, []);
    await ctx.close();
  });

  await check('a guide in a narrow window, and an unknown guide', async () => {
    const { page, ctx, errors } = await open('/artikel/psikotes/panduan/cara-mengerjakan-tes-wartegg', { width: 680, height: 600 });
    await page.getByRole('heading', { name: 'Tes Wartegg: Cara Mengerjakan 8 Kotak dan Aturannya', level: 1 }).waitFor();
    const overflow = await page.locator('main').evaluate((el) => el.scrollWidth - el.clientWidth);
    assert.equal(overflow, 0, 'no sideways scrolling');
    await shoot(page, 'articles-8-guide-narrow');
    await page.goto(`${site.origin}/index.html#/artikel/psikotes/panduan/tidak-ada`);
    await page.getByRole('heading', { name: 'Artikel tidak ditemukan', level: 1 }).waitFor();
    await page.getByRole('link', { name: 'daftar artikel' }).click();
    await page.getByRole('heading', { name: 'Artikel dan Panduan Belajar', level: 1 }).waitFor();
    assert.deepEqual(errors, []);
    await ctx.close();
  });

  await check('the page finder opens a guide by name', async () => {
    const { page, ctx, errors } = await open('/');
    await page.getByRole('heading', { name: 'Selamat datang di Lumra' }).waitFor();
    await page.keyboard.press('Control+k');
    const finder = page.getByRole('dialog', { name: 'Buka halaman' });
    await finder.waitFor();
    await page.keyboard.type('soal deret');
    assert.deepEqual(await finder.getByRole('option').allTextContents(), ['Soal Deret Angka']);
    await shoot(page, 'articles-9-finder');
    await page.keyboard.press('Enter');
    await page.getByRole('heading', { name: GUIDE_H1, level: 1 }).waitFor();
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
