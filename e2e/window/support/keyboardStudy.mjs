// A memorisation session in the real window, done the way a keyboard user does it, counting
// what the summary should show.
import assert from "node:assert/strict";

import { KEY } from "./learnerWindow.mjs";

const SUMMARY_SCRIPT = `
  const heading = [...document.querySelectorAll("h1, h2")].find((h) => h.textContent.trim() === "Sesi selesai");
  return heading !== undefined;`;

export async function cardLabel(learner) {
  return learner.driver.execute(`return document.querySelector(".study-count")?.textContent ?? null`);
}

async function nextCardOrSummary(learner, before) {
  await learner.waitUntil(
    `const count = document.querySelector(".study-count"); return !count || count.textContent !== arguments[0];`,
    "the next card or the summary", { args: [before] });
}

/** Shows the answer of the card on screen: Enter, or (`withOptions`) P and the first option. */
export async function revealByKeyboard(learner, withOptions = false) {
  // As a learner does: the keys once the card is ready for them (its buttons enabled).
  await learner.find(".study-actions button:not([disabled])", /^Tidak yakin\? Tampilkan pilihan/);
  if (withOptions) {
    await learner.press("p");
    await learner.find(".option-card");
    await learner.press("1");
  } else {
    await learner.press(KEY.enter);
  }
  await learner.find(".rating-row p", "Apakah Anda ingat jawabannya?");
  await learner.find("h2", "Jawaban");
}

/**
 * Enter reveals and I/L rate until the summary. Every third card is "Lupa"; every fourth asks
 * for the options first, so its "Ingat" counts as not yet memorised. `tally` continues a count.
 */
export async function memorise(learner, tally = { remembered: 0, notYet: 0, cards: 0 }) {
  await learner.find(".study-card");
  while (!(await learner.driver.execute(SUMMARY_SCRIPT))) {
    const before = await cardLabel(learner);
    const n = tally.cards;
    const withOptions = n % 4 === 1;
    await revealByKeyboard(learner, withOptions);
    const forgot = n % 3 === 2;
    await learner.press(forgot ? "l" : "i");
    if (forgot || withOptions) tally.notYet += 1;
    else tally.remembered += 1;
    tally.cards += 1;
    await nextCardOrSummary(learner, before);
  }
  return tally;
}

/** The summary's tiles by their captions. */
export async function summaryTiles(learner) {
  await learner.waitUntil(SUMMARY_SCRIPT, "the session summary");
  const tiles = await learner.driver.execute(`
    return [...document.querySelectorAll(".session-summary .summary-tile")].map(
      (tile) => [tile.querySelector("span").textContent, tile.querySelector("strong").textContent]);`);
  return Object.fromEntries(tiles);
}

export function accuracyOf(right, wrong) {
  assert.ok(right + wrong > 0);
  return `${Math.floor((100 * right) / (right + wrong) + 0.5)}%`;
}
