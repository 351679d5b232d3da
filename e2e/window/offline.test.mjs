// The service stops in the middle of a study session in the real window: the learner is told,
// keeps the card and the answer given, and once the service is back the pending answer goes
// through as the same answer (same interaction_id), counted once. Between the window and the
// service sits a pass-through that can cut the line after the service has recorded an answer
// and before its receipt comes back, the worst moment to lose the service.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import path from "node:path";
import { after, test } from "node:test";

import { startService } from "../service/processes.mjs";
import { cardLabel, memorise, revealByKeyboard, summaryTiles } from "./support/keyboardStudy.mjs";
import { KEY } from "./support/learnerWindow.mjs";
import { SERVICE_PORT, serviceTls, waitForFreePort } from "./support/liveService.mjs";
import { ServiceProxy } from "./support/serviceProxy.mjs";
import { useWindowSuite } from "./support/windowSuite.mjs";

const NO_CONNECTION = "Tidak dapat terhubung ke Lumra. Periksa koneksi lalu coba lagi.";
const REVIEW = "/api/v1/study/review";

let proxy;
let learner;
const suite = useWindowSuite({
  shots: "offline",
  // The service listens elsewhere; the window reaches it through the proxy on the service's port.
  service: (dataDir) => startService(dataDir),
  async prepare({ service, serviceData }) {
    await waitForFreePort(SERVICE_PORT);
    proxy = new ServiceProxy({ tlsDir: serviceTls(serviceData).tlsDir, target: service.apiBase, port: SERVICE_PORT });
    await proxy.up();
  },
  async ready(started) {
    learner = started.learner;
    await learner.find("h1", "Selamat datang di Lumra");
    await learner.click(".dashboard-side a", "Buat akun");
    await learner.fill("Nama lengkap", "Dewi Lestari");
    await learner.fill("Email", "dewi@lumra.test");
    await learner.fill("Kata sandi", "rahasia-dewi-2026");
    await learner.click("button", "Daftar sekarang");
    await learner.find("h1", "Selamat datang, Dewi");
  },
});

function sql(query) {
  return execFileSync("sqlite3", ["-readonly", path.join(suite.serviceData, "lumra.db"), query], { encoding: "utf8" }).trim();
}

async function serviceBack() {
  suite.service = await startService(suite.serviceData);
  proxy.retarget(suite.service.apiBase);
  await waitForFreePort(SERVICE_PORT, 10000);
  await proxy.up();
}

async function saveErrorShown() {
  await learner.find(".review-save-error, .alert-danger", new RegExp(`^Permintaan belum berhasil\\. ${NO_CONNECTION.replace(/\./g, "\\.")}`));
}

after(() => proxy?.down());

test("a session outlives the service stopping twice, and the pending answer is counted once", async (t) => {
  await learner.driver.execute("location.hash = '#/katalog'");
  await learner.click(".desktop-subject", /Bahasa Jepang/);
  await learner.click("a", /Kosakata JLPT N5/);
  await learner.find(".study-card");
  const tally = { remembered: 0, notYet: 0, cards: 0 };

  // Two cards as usual.
  for (let i = 0; i < 2; ++i) {
    const before = await cardLabel(learner);
    await revealByKeyboard(learner);
    await learner.press("i");
    tally.remembered += 1;
    tally.cards += 1;
    await learner.waitUntil("return document.querySelector('.study-count').textContent !== arguments[0]", "the next card", { args: [before] });
  }

  let firstSend;
  await t.test("the service stops after recording an answer, before its receipt comes back", async () => {
    await revealByKeyboard(learner);
    const cut = proxy.cutAfter(REVIEW);
    await learner.press("i");
    firstSend = JSON.parse(await cut);
    await suite.service.stop();
    await saveErrorShown();
    await learner.find("button", "Coba simpan lagi");
    assert.equal(await cardLabel(learner), "Kartu 3 / 20", "the card stays on screen");
    learner.shot("review-not-saved");
    // The answer given stays the answer: another rating is not taken meanwhile.
    await learner.press("l");
    assert.equal(await learner.isShown(".rating-buttons button:not([disabled])"), false, "ratings locked");
    assert.equal(sql(`SELECT COUNT(*) FROM reviews WHERE interaction_id = '${firstSend.interaction_id}'`), "1");
  });

  await t.test("a retry while the service is still away says so again and loses nothing", async () => {
    await learner.press(KEY.enter);  // the retry button has the focus
    await saveErrorShown();
    await learner.find("button", "Coba simpan lagi");
    assert.equal(await cardLabel(learner), "Kartu 3 / 20");
    learner.shot("review-retry-while-away");
  });

  await t.test("with the service back the same answer goes through once", async () => {
    const sendsBefore = proxy.seen.filter((call) => call.path === REVIEW).length;
    await serviceBack();
    await learner.press(KEY.enter);
    await learner.find(".study-count", "Kartu 4 / 20");
    learner.shot("review-saved-after-return");
    tally.remembered += 1;
    tally.cards += 1;
    const resends = proxy.seen.filter((call) => call.path === REVIEW).slice(sendsBefore);
    assert.equal(resends.length, 1);
    // Byte for byte the first send: the same interaction_id, rating and time spent.
    assert.deepEqual(JSON.parse(resends[0].body), firstSend);
    assert.equal(firstSend.rating, 2);
    assert.match(firstSend.interaction_id, /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    assert.equal(sql(`SELECT COUNT(*) || ' ' || rating FROM reviews WHERE interaction_id = '${firstSend.interaction_id}'`), "1 2");
    assert.equal(sql("SELECT COUNT(*) FROM reviews"), "3");
  });

  await t.test("the service stopped before an answer is shown: the reveal is offered again", async () => {
    await proxy.down();
    await suite.service.stop();
    await learner.press(KEY.enter);
    await learner.find(".alert-danger", new RegExp(NO_CONNECTION.replace(/\./g, "\\.")));
    await learner.find("button", "Coba buka lagi");
    learner.shot("reveal-while-away");
    await serviceBack();
    await learner.press(KEY.enter);
    await learner.find(".rating-row p", "Apakah Anda ingat jawabannya?");
    await learner.press("i");
    tally.remembered += 1;
    tally.cards += 1;
    await learner.find(".study-count", "Kartu 5 / 20");
  });

  await t.test("the session ends with every answer counted once", async () => {
    await memorise(learner, tally);
    const tiles = await summaryTiles(learner);
    assert.equal(tally.cards, 20);
    assert.equal(tiles["Ingat sendiri"], String(tally.remembered));
    assert.equal(tiles["Belum hafal"], String(tally.notYet));
    learner.shot("summary");
    assert.equal(sql("SELECT COUNT(*) || ' ' || COUNT(DISTINCT interaction_id) || ' ' || COUNT(DISTINCT card_id) FROM reviews"), "20 20 20");
  });
});
