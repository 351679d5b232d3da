// The built interface in Debian's headless Chromium, its bridge replaced by a double whose
// `api_request` really reaches lumra-service through a ServiceRelay. Every page records
// script errors and dialogs, so a test can insist that nothing ran that should not have.
import { createRequire } from 'node:module';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';

const uiDir = process.env.LUMRA_UI_DIR;
const require = createRequire(join(uiDir, 'package.json'));
const { chromium } = require('playwright-core');
const { seriousViolations } = await import(join(uiDir, 'tests', 'accessibility.mjs'));
const { serveInterface } = await import(join(uiDir, 'tests', 'interfaceServer.mjs'));

// Inline handlers are judged by the policy-violation record below, which knows where they were.
const EXPECTED_CONSOLE_ERRORS = [/^Executing inline event handler violates/];

/**
 * Keeps the page's policy violations. The sanitizer parses service text in an inert document,
 * where the browser reports each inline handler it will never run against the document itself;
 * a handler in the live page is reported against its element, and means markup got past the sanitizer.
 */
function recordPolicyViolations() {
  window.__livePolicyViolations = [];
  document.addEventListener(
    'securitypolicyviolation',
    (event) => {
      const target = event.target;
      const inertParse = target === document && event.violatedDirective === 'script-src-attr';
      if (inertParse) return;
      window.__livePolicyViolations.push(`${event.violatedDirective}: ${(target.outerHTML ?? 'document').slice(0, 160)}`);
    },
    true,
  );
}

/** The page's half of the double: the same shape as the shell's bridge, answering through the relay. */
function installBridge() {
  window.__LUMRA_IPC__ = Object.freeze({
    invoke(cmd, args = {}) {
      if (cmd !== 'api_request') return Promise.reject(`Command ${cmd} not found`);
      return window.__lumraRelay(args.request).then((reply) => (reply.error ? Promise.reject(reply.error) : reply));
    },
  });
}

export async function openLiveInterface({ distDir, shotDir, relay }) {
  mkdirSync(shotDir, { recursive: true });
  const site = await serveInterface(distDir);
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking'],
  });
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, reducedMotion: 'reduce' });
  await context.exposeFunction('__lumraRelay', async (request) => {
    try {
      return await relay.forward(request);
    } catch (error) {
      return { error: error.message };
    }
  });
  // Pictures load straight from the page's API origin (the frame rewrites `/media/…` to it);
  // the service behind the relay answers them.
  const pageOrigin = new URL(relay.pageApiBase).origin;
  await context.route(
    (url) => url.origin === pageOrigin && /^\/(api\/v1\/)?media\//.test(url.pathname),
    async (route) => {
      const wanted = new URL(route.request().url());
      const sent = await route.request().allHeaders();
      const validators = Object.fromEntries(
        Object.entries(sent).filter(([name]) => ['if-none-match', 'if-modified-since'].includes(name)),
      );
      const answer = await relay.media(wanted.pathname, validators);
      await route.fulfill(answer);
    },
  );
  await context.addInitScript(installBridge);
  await context.addInitScript(recordPolicyViolations);

  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(`pageerror: ${error}`));
  page.on('dialog', (dialog) => {
    problems.push(`dialog: ${dialog.message()}`);
    void dialog.dismiss();
  });
  page.on('console', (message) => {
    const text = message.text();
    if (message.type() === 'error' && !EXPECTED_CONSOLE_ERRORS.some((pattern) => pattern.test(text))) {
      problems.push(`console: ${text}`);
    }
  });

  let shots = 0;
  return {
    page,
    /** Script errors, dialogs, unexpected console errors and live policy violations so far. */
    async problems() {
      const violations = await page.evaluate(() => window.__livePolicyViolations ?? []);
      return [...problems, ...violations.map((violation) => `policy: ${violation}`)];
    },
    origin: site.origin,
    goto: (route) => page.goto(`${site.origin}/#${route}`),
    async shot(name) {
      shots += 1;
      await page.screenshot({ path: join(shotDir, `${String(shots).padStart(2, '0')}-${name}.png`), fullPage: true });
    },
    /** Serious and critical accessibility violations of the current screen, as short texts. */
    accessibilityViolations: () => seriousViolations(page),
    async close() {
      await browser.close();
      site.close();
    },
  };
}
