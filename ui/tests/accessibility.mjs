// The accessibility scan of a screen in Chromium (axe-core): its serious and critical findings.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const axeSource = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

/** Serious and critical violations of the page as it stands, as short texts (rule: elements). */
export async function seriousViolations(page) {
  // Evaluated, not injected as a tag: the page's policy rightly refuses inline scripts.
  if (!(await page.evaluate(() => 'axe' in window))) await page.evaluate(axeSource);
  // The frame's links and finder button carry fixed names ("Lumra beranda", the item's label,
  // "Temukan halaman") beside visible key hints and a tagline; that rule would count the hints as label.
  const result = await page.evaluate(() =>
    window.axe.run(document, { resultTypes: ['violations'], rules: { 'label-content-name-mismatch': { enabled: false } } }),
  );
  return result.violations
    .filter((violation) => violation.impact === 'serious' || violation.impact === 'critical')
    .map((violation) => `${violation.id}: ${violation.nodes.map((node) => node.target.join(' ')).join(', ')}`);
}
