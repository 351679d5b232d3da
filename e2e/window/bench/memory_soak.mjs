// Memory soak, run under Xvfb: the real window against the real lumra-service, used the way a
// learner uses it for half an hour: a study session started every minute through the interface
// (catalog, subject, topic, every card answered by keyboard, the summary, back home). Prints the
// process tree's PSS 5 s after the signed-in start page had loaded, after every session, and at
// the end, with the growth beside its goal (at most 10 % above the 5-second figure).
//
// LUMRA_SOAK_MINUTES shortens the run for a trial; the figure only means something at 30.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

import { artifactsDir, privateEnv, startWindowManager, stopWindowManager } from "../support/desktop.mjs";
import { memorise } from "../support/keyboardStudy.mjs";
import { LearnerWindow } from "../support/learnerWindow.mjs";
import { serviceTls, startLiveService } from "../support/liveService.mjs";
import { describeTree, treePss } from "./processMemory.mjs";

const MINUTES = Number(process.env.LUMRA_SOAK_MINUTES ?? 30);
const GROWTH_GOAL = 0.1;
const LEARNER = { name: "Sari Wulandari", email: "sari@lumra.test", password: "rahasia-sari-2026" };
// Practice topics (answered by option keys) and one memorisation topic, in turn; the practice
// ones render the service's formulas and explanations.
const TOPICS = [
  { subject: /Matematika/, topic: /Aritmetika/ },
  { subject: /Psikotes/, topic: /Psikotes Numerik/ },
  { subject: /Bahasa Inggris/, topic: /Tenses/ },
  { subject: /Bahasa Jepang/, topic: /Kosakata JLPT N5/, memorise: true },
];

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const shots = path.join(artifactsDir, "memory-soak");

// Every card of a practice session: an option key, the verdict, Enter, until the summary.
async function practise(learner) {
  await learner.find(".study-card");
  for (let n = 0; ; ++n) {
    const summary = await learner.driver.execute(
      `return [...document.querySelectorAll("h1, h2")].some((h) => h.textContent.trim() === "Sesi selesai");`);
    if (summary) return n;
    const before = await learner.driver.execute(`return document.querySelector(".study-count")?.textContent ?? null`);
    await learner.find(".option-card");
    await learner.press(["a", "2", "c", "4", "e"][n % 5]);
    await learner.find(".verdict");
    await learner.press("\uE007");
    await learner.waitUntil(
      `const count = document.querySelector(".study-count"); return !count || count.textContent !== arguments[0];`,
      "the next card or the summary", { args: [before] });
  }
}

// What a later day would do: the learner's studied cards are due again, so every minute's
// session is a full one rather than whatever the day's plan has left.
function makeCardsDueAgain(serviceData) {
  execFileSync("sqlite3", [path.join(serviceData, "lumra.db"),
    "PRAGMA busy_timeout = 5000; UPDATE card_progress SET due_at = strftime('%s', 'now') - 60;"]);
}

async function studyOnce(learner, { subject, topic, memorise: byRecall }) {
  await learner.click(".desktop-nav-item", "Katalog belajar");
  await learner.find("h1", "Katalog belajar");
  await learner.click(".desktop-subject", subject);
  await learner.find("h1, h2", "Pilih Topik Belajar");
  await learner.click("a", topic);
  const cards = byRecall ? (await memorise(learner)).cards : await practise(learner);
  await learner.click(".desktop-nav-item", "Beranda");
  await learner.find("h1", "Selamat datang, Sari");
  return cards;
}

const serviceData = fs.mkdtempSync(path.join(os.tmpdir(), "lumra-soak-service-"));
let service;
let learner;
let home;
try {
  startWindowManager();
  service = await startLiveService(serviceData);
  home = privateEnv({ LUMRA_TEST_CA_FILE: serviceTls(serviceData).caFile });
  learner = await LearnerWindow.open(home, shots);
  await learner.click(".dashboard-side a", "Buat akun");
  await learner.fill("Nama lengkap", LEARNER.name);
  await learner.fill("Email", LEARNER.email);
  await learner.fill("Kata sandi", LEARNER.password);
  await learner.click("button", "Daftar sekarang");
  await learner.find("h1", "Selamat datang, Sari");
  await sleep(5000);
  const first = treePss(learner.pid);
  console.log(`lumra-desktop memory soak: a study session every minute for ${MINUTES} minutes`);
  console.log(`PSS 5 s after the signed-in start page: ${first.pssMiB.toFixed(1)} MiB (${describeTree(first.perProcess)})`);

  const started = Date.now();
  const samples = [];
  for (let minute = 0; minute < MINUTES; ++minute) {
    const due = started + minute * 60000;
    if (Date.now() < due) await sleep(due - Date.now());
    const spec = TOPICS[minute % TOPICS.length];
    const cards = await studyOnce(learner, spec);
    makeCardsDueAgain(serviceData);
    const { pssMiB } = treePss(learner.pid);
    samples.push(pssMiB);
    console.log(`minute ${String(minute + 1).padStart(2)}: ${String(cards).padStart(2)} cards, PSS ${pssMiB.toFixed(1)} MiB`);
  }
  // The last minute runs out, as the others did, before the final figure.
  const end = started + MINUTES * 60000;
  if (Date.now() < end) await sleep(end - Date.now());
  const last = treePss(learner.pid);
  learner.shot("after-soak");
  const growth = last.pssMiB / first.pssMiB - 1;
  console.log("");
  console.log(`PSS after ${MINUTES} minutes: ${last.pssMiB.toFixed(1)} MiB (${describeTree(last.perProcess)})`);
  console.log(`highest sample ${Math.max(...samples).toFixed(1)} MiB, lowest ${Math.min(...samples).toFixed(1)} MiB`);
  console.log(`growth over the 5-second figure ${(100 * growth).toFixed(1).padStart(6)} %   goal <= ${100 * GROWTH_GOAL} %   ratio ${(growth / GROWTH_GOAL).toFixed(2)}`);
  await learner.quit();
  learner = undefined;
} finally {
  await learner?.abandon();
  await service?.stop();
  stopWindowManager();
  fs.rmSync(serviceData, { recursive: true, force: true });
  if (home) fs.rmSync(home.root, { recursive: true, force: true });
}
