// Study sessions done the way a keyboard user does them, counting what the screen should tally.
import assert from 'node:assert/strict';

const SUMMARY = 'Sesi selesai';

async function cardLabel(page) {
  return page.locator('.study-count').textContent();
}

/** Waits until the card number changes or the summary appears. */
async function nextCardOrSummary(page, before) {
  await page.waitForFunction((label) => {
    const count = document.querySelector('.study-count');
    return !count || count.textContent !== label;
  }, before);
}

/**
 * Memorisation: Enter reveals and L/I rate. Every third card is "Lupa"; every fourth asks for the
 * options first (P, then the first option's key), so its "Ingat" counts as not yet memorised.
 */
export async function memorise(page) {
  const tally = { remembered: 0, notYet: 0, cards: 0 };
  await page.locator('.study-card').waitFor();
  while (!(await page.getByRole('heading', { name: SUMMARY }).isVisible())) {
    const before = await cardLabel(page);
    const n = tally.cards;
    if (n % 4 === 1) {
      await page.keyboard.press('p');
      await page.locator('.option-card').first().waitFor();
      await page.keyboard.press('1');
    } else {
      await page.keyboard.press('Enter');
    }
    await page.getByText('Apakah Anda ingat jawabannya?').waitFor();
    await page.getByRole('heading', { name: 'Jawaban' }).waitFor();
    const forgot = n % 3 === 2;
    await page.keyboard.press(forgot ? 'l' : 'i');
    if (forgot || n % 4 === 1) tally.notYet += 1;
    else tally.remembered += 1;
    tally.cards += 1;
    await nextCardOrSummary(page, before);
  }
  return tally;
}

/** Practice: an option by its key, then Enter for the next card; the verdicts are counted. */
export async function practise(page) {
  const tally = { right: 0, wrong: 0, cards: 0 };
  await page.locator('.study-card').waitFor();
  while (!(await page.getByRole('heading', { name: SUMMARY }).isVisible())) {
    const before = await cardLabel(page);
    await page.keyboard.press(['a', '2', 'c', '4', 'e'][tally.cards % 5]);
    const verdict = page.locator('.verdict');
    await verdict.waitFor();
    if ((await verdict.textContent()) === 'Jawaban benar') tally.right += 1;
    else tally.wrong += 1;
    tally.cards += 1;
    await page.keyboard.press('Enter');
    await nextCardOrSummary(page, before);
  }
  return tally;
}

/** The summary's four tiles by their captions. */
export async function summaryTiles(page) {
  await page.getByRole('heading', { name: SUMMARY }).waitFor();
  const tiles = await page.locator('.session-summary .summary-tile').evaluateAll((nodes) =>
    nodes.map((node) => [node.querySelector('span').textContent, node.querySelector('strong').textContent]),
  );
  return Object.fromEntries(tiles);
}

export function accuracyOf(right, wrong) {
  assert.ok(right + wrong > 0);
  return `${Math.floor((100 * right) / (right + wrong) + 0.5)}%`;
}
