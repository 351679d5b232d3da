// Page-level check of the built interface in Debian's headless Chromium.
// The start page and its assets are served from the build folder on loopback;
// the native bridge is replaced by a test double injected before the page's script.
// Usage: node tests/pages.mjs <dist folder> <screenshot folder>
import assert from 'node:assert/strict';
import { mkdirSync, readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { serveInterface } from './interfaceServer.mjs';
import { seriousViolations } from './accessibility.mjs';

const [distDir, shotDir] = process.argv.slice(2);
if (!distDir || !shotDir) {
  console.error('usage: node tests/pages.mjs <dist folder> <screenshot folder>');
  process.exit(2);
}
mkdirSync(shotDir, { recursive: true });

const site = await serveInterface(distDir);
const origin = site.origin;

/** The bridge double: answers `api_request` like a small service, refuses other commands like the shell. */
function installBridgeDouble({ user }) {
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();
  const seen = [];
  window.__bridgeRequests = seen;
  const reply = (status, body) => ({
    status,
    headers: { 'content-type': 'application/json' },
    body: Array.from(encoder.encode(JSON.stringify(body))),
  });
  const routes = {
    'POST /auth/refresh': () => (user ? reply(200, { success: true, data: { access_token: 'page-check' } })
      : reply(401, { success: false, data: null, message: 'Sesi tidak ditemukan.' })),
    'GET /auth/me': () => reply(200, { success: true, data: user }),
    'GET /account/deletion': () => reply(200, {
      success: true,
      data: { deletion_scheduled_at: '2027-01-13T08:00:00Z', days_remaining: 1, can_cancel: true },
    }),
    'POST /auth/logout': () => reply(200, { success: true, data: null }),
    'POST /auth/login': (request) => {
      user = { id: 2, name: 'Dewi', email: JSON.parse(request.body).email, role: 'user', account_status: 'active' };
      return reply(200, { success: true, data: { access_token: 'signed-in' } });
    },
  };
  window.__LUMRA_IPC__ = Object.freeze({
    invoke(cmd, args = {}) {
      if (cmd !== 'api_request') return Promise.reject(`Command ${cmd} not found`);
      const { url, method, headers, body } = args.request;
      const request = { url, method, headers, body: decoder.decode(new Uint8Array(body)) };
      seen.push(request);
      const path = new URL(url).pathname.replace(/^\/api\/v1/, '');
      const route = routes[`${method} ${path}`];
      return Promise.resolve(route ? route(request) : reply(404, { success: false, data: null, message: 'Tidak ditemukan.' }));
    },
  });
}

/** Keeps a screenshot of a screen and holds it to the accessibility scan. */
async function shoot(page, name) {
  await page.screenshot({ path: join(shotDir, `${name}.png`) });
  assert.deepEqual(await seriousViolations(page), [], `${name}: accessibility`);
}

const SIGNED_IN = { id: 1, name: 'Sari Wulandari', email: 'sari@lumra.test', role: 'user', account_status: 'active' };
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

function checkStartPageAndAssets() {
  const html = readFileSync(join(distDir, 'index.html'), 'utf8');
  assert.match(html, /^<!doctype html>/i);
  assert.match(html, /<html lang="id">/);
  assert.match(html, /<meta charset="UTF-8" \/>/);
  assert.match(html, /<meta name="viewport" content="width=device-width, initial-scale=1.0" \/>/);
  const csp = html.match(/<meta http-equiv="Content-Security-Policy" content="([^"]+)"/)?.[1];
  assert.ok(csp, 'policy meta present');
  for (const directive of ["default-src 'self'", "script-src 'self';", "connect-src 'self' ipc: http://ipc.localhost",
    "frame-src 'none'", "object-src 'none'", "font-src 'self'", "style-src 'self' 'unsafe-inline'"]) {
    assert.ok(csp.includes(directive), `policy has ${directive}`);
  }
  assert.match(html, /<title>Lumra<\/title>/);
  const scripts = [...html.matchAll(/<script[^>]*>/g)].map((m) => m[0]);
  assert.equal(scripts.length, 1);
  assert.match(scripts[0], /type="module"/);
  assert.match(scripts[0], /crossorigin/);
  assert.match(scripts[0], /src="\/assets\/index-[\w-]+\.js"/);
  const sheets = [...html.matchAll(/<link[^>]*rel="stylesheet"[^>]*>/g)].map((m) => m[0]);
  assert.equal(sheets.length, 1);
  assert.match(sheets[0], /crossorigin/);
  assert.match(sheets[0], /href="\/assets\/index-[\w-]+\.css"/);
  assert.match(html, /<body>\s*<div id="root"><\/div>\s*<\/body>/);

  const assets = readdirSync(join(distDir, 'assets'));
  assert.equal(assets.filter((f) => f.endsWith('.js')).length, 1, 'one script bundle');
  assert.equal(assets.filter((f) => f.endsWith('.css')).length, 1, 'one style sheet');
  const fonts = assets.filter((f) => f.startsWith('KaTeX_'));
  assert.equal(fonts.length, 20, 'each KaTeX font once, as a file of its own');
  assert.ok(fonts.every((f) => f.endsWith('.woff2')), 'WOFF2 only: the web view never loads the other forms');
  const sheet = readFileSync(join(distDir, 'assets', assets.find((f) => f.endsWith('.css'))), 'utf8');
  assert.ok(!sheet.includes('data:font'), 'no font inlined into the style sheet');
  assert.deepEqual(readdirSync(distDir).sort(), ['assets', 'favicon.ico', 'index.html', 'lumra-logo.svg']);

  const logo = readFileSync(join(distDir, 'lumra-logo.svg'), 'utf8');
  assert.match(logo, /viewBox="0 0 100 100"/);
  assert.match(logo, /rx="22" fill="#6366F1"/);
  const ico = readFileSync(join(distDir, 'favicon.ico'));
  assert.equal(ico.readUInt16LE(2), 1);
  assert.equal(ico.readUInt16LE(4), 6);
  const sizes = [];
  for (let i = 0; i < 6; i += 1) {
    const entry = 6 + 16 * i;
    sizes.push(ico.readUInt8(entry) || 256);
    const offset = ico.readUInt32LE(entry + 12);
    assert.equal(ico.subarray(offset, offset + 8).toString('hex'), '89504e470d0a1a0a', 'PNG image');
  }
  assert.deepEqual(sizes, [16, 24, 32, 48, 64, 256]);
}

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking'],
});

/** Opens a route with the bridge double; collects console errors (policy violations included). */
async function open(route, { user = null, width = 1280, height = 720, reducedMotion = 'no-preference', context } = {}) {
  const ctx = context ?? await browser.newContext({ viewport: { width, height }, reducedMotion });
  const page = await ctx.newPage();
  const errors = [];
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.addInitScript(installBridgeDouble, { user });
  await page.goto(`${origin}/index.html#${route}`);
  await page.waitForSelector('footer.desktop-status, .crash-screen');
  return { page, ctx, errors };
}

const box = async (page, selector) => page.locator(selector).first().boundingBox();

try {
  await check('start page and asset set', checkStartPageAndAssets);

  await check('sign-in screen', async () => {
    const { page, ctx, errors } = await open('/login', { width: 1120, height: 600 });
    await page.getByRole('heading', { name: 'Masuk' }).waitFor();
    assert.equal(await page.locator('section.auth').getAttribute('aria-label'), 'Akun Lumra');
    assert.ok(await page.getByText('Lanjutkan jadwal belajar Anda dari terakhir kali.').isVisible());
    assert.equal(await page.evaluate(() => document.activeElement?.id), 'email');
    assert.ok(await page.getByRole('link', { name: 'Daftar gratis' }).isVisible());
    const google = await page.getByRole('button', { name: 'Masuk dengan Google' }).count();
    assert.equal(google, process.env.LUMRA_GOOGLE_CLIENT_ID ? 1 : 0, 'Google button only with a client id');
    assert.equal((await box(page, 'aside')).width, 196, 'sidebar at 1120 px wide');
    assert.equal(await page.locator('.desktop-breadcrumb strong').textContent(), 'Masuk');
    await shoot(page, 'signin');
    assert.deepEqual(errors, []);
    await ctx.close();
  });

  await check('signing in through the bridge', async () => {
    const { page, ctx, errors } = await open('/study?subject=3');
    await page.getByRole('heading', { name: 'Masuk' }).waitFor();
    assert.equal(await page.evaluate(() => location.hash), '#/login');
    await page.getByLabel('Email').fill('dewi@lumra.test');
    await page.getByLabel('Kata sandi').fill('rahasia');
    await page.getByRole('button', { name: 'Masuk' }).click();
    await page.waitForFunction(() => location.hash === '#/study?subject=3');
    await page.getByText('Akun pribadi').waitFor();
    const seen = await page.evaluate(() => window.__bridgeRequests);
    const login = seen.find((r) => r.url.endsWith('/auth/login'));
    assert.equal(login.method, 'POST');
    assert.equal(login.headers['content-type'], 'application/json');
    assert.deepEqual(JSON.parse(login.body), { email: 'dewi@lumra.test', password: 'rahasia' });
    assert.equal(seen.at(-1).headers.authorization, 'Bearer signed-in');
    assert.ok(seen.every((r) => !('cookie' in r.headers)), 'the page sends no cookies');
    assert.deepEqual(errors, []);
    await ctx.close();
  });

  await check('frame with sidebar expanded and collapsed', async () => {
    const { page, ctx, errors } = await open('/katalog', { user: SIGNED_IN });
    await page.getByText('Akun pribadi').waitFor();
    assert.equal((await box(page, 'aside')).width, 226);
    assert.equal((await box(page, 'header.desktop-toolbar')).height, 58);
    assert.equal((await box(page, 'footer.desktop-status')).height, 28);
    assert.ok(await page.getByText('RUANG KERJA').isVisible());
    assert.ok(await page.getByText('Sari Wulandari').isVisible());
    assert.equal(await page.locator('.desktop-avatar').textContent(), 'S');
    const active = page.locator('nav[aria-label="Navigasi utama"] a.active');
    assert.equal(await active.getAttribute('aria-label'), 'Katalog belajar');
    assert.equal(await active.evaluate((el) => getComputedStyle(el).color), 'rgb(98, 86, 217)');
    assert.equal(await page.evaluate(() => getComputedStyle(document.body).color), 'rgb(37, 48, 71)');
    assert.equal(await page.evaluate(() => document.documentElement.scrollHeight <= window.innerHeight), true);
    await shoot(page, 'frame-expanded');

    await page.getByRole('button', { name: 'Ringkas sidebar' }).click();
    await page.waitForFunction(() => document.querySelector('aside').getBoundingClientRect().width === 68);
    assert.equal(await page.getByText('RUANG KERJA').isVisible(), false);
    assert.equal(await page.locator('nav[aria-label="Navigasi utama"] .sidebar-copy').first().isVisible(), false);
    await shoot(page, 'frame-collapsed');

    // The collapsed state survives a reload of the window.
    await page.reload();
    await page.getByRole('button', { name: 'Perluas sidebar' }).waitFor();
    await page.waitForFunction(() => document.querySelector('aside').getBoundingClientRect().width === 68);
    assert.deepEqual(errors, []);
    await ctx.close();
  });

  await check('icon rail in a narrow window', async () => {
    const { page, ctx } = await open('/katalog', { user: SIGNED_IN, width: 680, height: 600 });
    await page.getByText('Akun pribadi', { exact: true }).waitFor({ state: 'attached' });
    assert.equal((await box(page, 'aside')).width, 60);
    assert.equal(await page.locator('.desktop-breadcrumb').isVisible(), false);
    assert.equal(await page.locator('.desktop-finder-text').first().isVisible(), false);
    assert.equal(await page.getByRole('button', { name: 'Temukan halaman' }).isVisible(), true);
    await shoot(page, 'narrow');
    await ctx.close();
  });

  await check('page finder open', async () => {
    const { page, ctx, errors } = await open('/', { user: SIGNED_IN });
    await page.getByText('Akun pribadi').waitFor();
    await page.keyboard.press('Control+k');
    const finder = page.getByRole('dialog', { name: 'Buka halaman' });
    await finder.waitFor();
    assert.equal(await finder.getByRole('option').count(), 7);
    await page.keyboard.type('artikel');
    assert.equal(await finder.getByRole('option').count(), 1);
    assert.equal(await finder.locator('[role="option"].selected').textContent(), 'Artikel');
    await shoot(page, 'finder');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => location.hash === '#/artikel');
    assert.equal(await finder.count(), 0);
    assert.deepEqual(errors, []);
    await ctx.close();
  });

  await check('focus mode on the study route', async () => {
    const { page, ctx } = await open('/study', { user: SIGNED_IN, reducedMotion: 'reduce' });
    await page.getByRole('button', { name: 'Mode fokus' }).click();
    await page.waitForFunction(() => document.querySelector('.desktop-frame').classList.contains('is-focus'));
    await page.waitForFunction(() => document.querySelector('main').getBoundingClientRect().left === 0);
    const transition = await page.locator('.desktop-frame').evaluate((el) => getComputedStyle(el).transitionDuration);
    assert.ok(parseFloat(transition) < 0.001, `reduced motion cuts transitions (${transition})`);
    await shoot(page, 'study-focus');
    await ctx.close();
  });

  await check('account screen and deletion dialog', async () => {
    const { page, ctx, errors } = await open('/settings', { user: SIGNED_IN });
    await page.getByRole('heading', { name: 'Pengaturan Akun' }).waitFor();
    assert.ok(await page.getByText('Pengguna Standar').isVisible());
    await page.getByRole('button', { name: 'Hapus Akun' }).click();
    const dialog = page.getByRole('dialog', { name: 'Hapus Akun Lumra?' });
    await dialog.waitFor();
    await page.getByLabel('1. Masukkan Password Saat Ini:').fill('rahasia');
    await page.getByLabel(/untuk mengonfirmasi/).fill('hapus akun');
    assert.equal(await dialog.getByRole('button', { name: 'Ya, Hapus Akun Saya' }).isDisabled(), true);
    await shoot(page, 'account-dialog');
    assert.deepEqual(errors, []);
    await ctx.close();
  });

  await check('deletion-pending screen', async () => {
    const { page, ctx, errors } = await open('/', { user: { ...SIGNED_IN, account_status: 'pending_deletion' } });
    await page.getByRole('heading', { name: 'Penghapusan Akun Dijadwalkan' }).waitFor();
    assert.equal(await page.evaluate(() => location.hash), '#/');
    assert.ok(await page.getByText('Penghapusan permanen kurang dari 24 jam lagi!').isVisible());
    assert.ok(await page.getByText(/13 Januari 2027/).isVisible());
    assert.ok(await page.getByRole('button', { name: /Batalkan Penghapusan Akun/ }).isEnabled());
    await shoot(page, 'deletion-pending');
    assert.deepEqual(errors, []);
    await ctx.close();
  });

  await check('crash screen', async () => {
    // A service answer the screens cannot render (a name that is an object) makes rendering fail.
    const { page, ctx, errors } = await open('/katalog', { user: { ...SIGNED_IN, name: { first: 'Sari' } } });
    await page.getByRole('heading', { name: 'Terjadi kesalahan.' }).waitFor();
    assert.ok(await page.getByText('Aplikasi mengalami masalah yang tidak terduga. Memuat ulang biasanya menyelesaikannya.')
      .isVisible());
    assert.ok(await page.getByRole('button', { name: 'Muat Ulang' }).isVisible());
    assert.equal(await page.locator('.desktop-frame').count(), 0, 'the whole interface is replaced');
    assert.ok(errors.some((text) => text.startsWith('Lumra Desktop crashed:')));
    await shoot(page, 'crash');
    await ctx.close();
  });
} finally {
  await browser.close();
  site.close();
}

const failed = results.filter(([, passed]) => !passed).length;
console.log(`${results.length - failed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
