// The product as a learner meets it: the real window against the real lumra-service, from
// registering to studying by keyboard, scheduling and cancelling the account's deletion and
// signing out, with the program closed and started again in between. A screenshot of every
// step goes to LUMRA_SHOT_DIR.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";

import { artifactsDir, privateEnv, startWindowManager, stopWindowManager } from "./support/desktop.mjs";
import { accuracyOf, memorise, summaryTiles } from "./support/keyboardStudy.mjs";
import { KEY, LearnerWindow } from "./support/learnerWindow.mjs";
import { serviceTls, startLiveService } from "./support/liveService.mjs";

const shots = process.env.LUMRA_SHOT_DIR ?? path.join(artifactsDir, "journey");
const LEARNER = { name: "Sari Wulandari", email: "sari@lumra.test", password: "rahasia-sari-2026" };

let home;
let serviceData;
let service;
let learner;
const counter = { n: 0 };

function sql(query) {
  return execFileSync("sqlite3", ["-readonly", path.join(serviceData, "lumra.db"), query], { encoding: "utf8" }).trim();
}

async function openWindow() {
  learner = await LearnerWindow.open(home, shots, counter);
  return learner;
}

before(async () => {
  fs.rmSync(shots, { recursive: true, force: true });
  startWindowManager();
  serviceData = fs.mkdtempSync(path.join(os.tmpdir(), "lumra-journey-service-"));
  service = await startLiveService(serviceData);
  // The desktop trusts the CA the service made for itself, and no keyring: the session key
  // lives beside the session in the data folder.
  home = privateEnv({ LUMRA_TEST_CA_FILE: serviceTls(serviceData).caFile, DBUS_SESSION_BUS_ADDRESS: "unix:path=/nonexistent" });
});

after(async () => {
  await learner?.abandon();
  await service?.stop();
  stopWindowManager();
  fs.rmSync(serviceData, { recursive: true, force: true });
  fs.rmSync(home.root, { recursive: true, force: true });
});

test("a learner's way through the product in the real window against the real service", async (t) => {
  await t.test("the first start shows the welcome page to a visitor", async () => {
    await openWindow();
    await learner.find("h1", "Selamat datang di Lumra");
    await learner.find(".desktop-subject");
    await learner.find(".desktop-profile-text small", "Belum masuk");
    learner.shot("welcome");
  });

  await t.test("registering signs in and the dashboard greets by first name", async () => {
    await learner.click(".dashboard-side a", "Buat akun");
    await learner.find("h1", "Buat akun");
    await learner.fill("Nama lengkap", LEARNER.name);
    await learner.fill("Email", LEARNER.email);
    await learner.fill("Kata sandi", LEARNER.password);
    learner.shot("register-form");
    await learner.click("button", "Daftar sekarang");
    await learner.find("h1", "Selamat datang, Sari");
    await learner.find("*", "Belum ada aktivitas hafalan");
    assert.equal(sql(`SELECT name FROM users WHERE email = '${LEARNER.email}'`), LEARNER.name);
    learner.shot("dashboard-new");
  });

  await t.test("after closing and starting again the learner is still signed in", async () => {
    await learner.quit();
    const sessionFile = path.join(home.dataDir, "session.dpapi");
    const sealed = fs.readFileSync(sessionFile);
    assert.ok(sealed.length > 0);
    assert.ok(!sealed.includes("lumra_refresh"), "the session on disk is sealed, not the jar's JSON in the clear");
    await openWindow();
    await learner.find("h1", "Selamat datang, Sari");
    await learner.find(".desktop-profile-text strong", LEARNER.name);
    learner.shot("dashboard-after-restart");
  });

  await t.test("the catalog leads to a subject and its topics", async () => {
    await learner.click(".desktop-nav-item", "Katalog belajar");
    await learner.find("h1", "Katalog belajar");
    learner.shot("catalog");
    await learner.click(".desktop-subject", /Bahasa Jepang/);
    await learner.find("h1, h2", "Pilih Topik Belajar");
    await learner.find("*", "Kosakata JLPT N5");
    learner.shot("subject");
  });

  await t.test("a memorisation session by keyboard reaches the summary, every answer recorded once", async () => {
    await learner.click("a", /Kosakata JLPT N5/);
    await learner.find(".badge", "Hafalan terjadwal");
    await learner.find(".study-card");
    learner.shot("study-card");
    await learner.press(KEY.enter);
    await learner.find(".rating-row p", "Apakah Anda ingat jawabannya?");
    learner.shot("study-answer");
    await learner.press("i");
    const tally = await memorise(learner, { remembered: 1, notYet: 0, cards: 1 });
    const tiles = await summaryTiles(learner);
    assert.equal(tally.cards, 20);
    assert.equal(tiles["Ingat sendiri"], String(tally.remembered));
    assert.equal(tiles["Belum hafal"], String(tally.notYet));
    assert.equal(tiles.Akurasi, accuracyOf(tally.remembered, tally.notYet));
    assert.match(tiles.XP, /^\+[1-9]\d*$/);
    learner.shot("study-summary");
    assert.equal(sql("SELECT COUNT(*) || ' ' || COUNT(DISTINCT interaction_id) || ' ' || COUNT(DISTINCT card_id) FROM reviews"), "20 20 20");
  });

  await t.test("a collection of one's own: a question written, then practised to the summary", async () => {
    await learner.click(".desktop-nav-item", "Soal Saya");
    await learner.find("h1, h2", "Buat soal sendiri");
    await learner.fill("Nama koleksi", "Hitungan cepat");
    await learner.click(".check-card", /^Latihan/);
    await learner.click("button", "Buat koleksi");
    await learner.find("h1", "Hitungan cepat");
    await learner.click("button", "Tambah soal");
    await learner.fill("Soal", "Berapa 7 × 8?");
    for (const [letter, body] of [["A", "54"], ["B", "56"], ["C", "58"], ["D", "64"], ["E", "48"]]) {
      await learner.fill(`Isi pilihan ${letter}`, body);
    }
    await learner.check("Tandai pilihan B sebagai jawaban benar");
    await learner.fill("Pembahasan", "Tujuh kali delapan sama dengan 56.");
    learner.shot("collection-question-form");
    await learner.click("button", "Simpan soal");
    await learner.find("[role=status]", "Soal disimpan.");
    await learner.find("*", "1 soal");
    learner.shot("collection-one-question");
    await learner.click("a", "Mulai belajar");
    await learner.find(".study-card");
    await learner.press("b");
    await learner.find(".verdict", "Jawaban benar");
    learner.shot("collection-verdict");
    await learner.press(KEY.enter);
    const tiles = await summaryTiles(learner);
    assert.equal(tiles["Jawaban benar"], "1");
    assert.equal(sql("SELECT COUNT(*) FROM reviews WHERE study_mode = 'latihan' AND is_correct = 1"), "1");
    learner.shot("collection-summary");
  });

  await t.test("scheduling the account's deletion signs the learner out to the sign-in screen", async () => {
    await learner.click(".desktop-nav-item", "Pengaturan");
    await learner.find("h1", "Pengaturan Akun");
    await learner.find("*", LEARNER.email);
    learner.shot("account");
    await learner.click(".danger-zone button", "Hapus Akun");
    await learner.find("#hapus-akun-judul", "Hapus Akun Lumra?");
    await learner.fill("1. Masukkan Password Saat Ini:", LEARNER.password);
    await learner.fill("2. Ketik persis HAPUS AKUN untuk mengonfirmasi:", "HAPUS AKUN");
    learner.shot("account-delete-dialog");
    await learner.click("button", "Ya, Hapus Akun Saya");
    await learner.find("h3, h2", "Permintaan Penghapusan Akun Berhasil Dijadwalkan");
    learner.shot("account-deletion-scheduled");
    await learner.find("h1", "Masuk", { timeout: 15000 });
    assert.equal(await learner.route(), "#/login");
    assert.equal(sql(`SELECT account_status FROM users WHERE email = '${LEARNER.email}'`), "pending_deletion");
    learner.shot("signed-out-after-deletion");
  });

  await t.test("signing in again shows the pending deletion, and cancelling it brings the dashboard back", async () => {
    await learner.fill("Email", LEARNER.email);
    await learner.fill("Kata sandi", LEARNER.password);
    await learner.click("button", "Masuk");
    await learner.find("h1, h2", "Penghapusan Akun Dijadwalkan");
    await learner.find("*", /^30 Hari Lagi$/);
    learner.shot("deletion-pending");
    await learner.click("button", "Batalkan Penghapusan Akun");
    await learner.find("*", /Penghapusan akun berhasil dibatalkan!/);
    learner.shot("deletion-cancelled");
    // A full reload after two seconds: the dashboard comes back with the session restored.
    await learner.find("h1", "Selamat datang, Sari", { timeout: 20000 });
    assert.equal(sql(`SELECT account_status FROM users WHERE email = '${LEARNER.email}'`), "active");
    learner.shot("dashboard-after-cancel");
  });

  await t.test("signing out, closing and starting again leaves the learner signed out", async () => {
    await learner.click("button", "Keluar dari akun");
    await learner.find(".desktop-profile-text small", "Belum masuk");
    learner.shot("signed-out");
    await learner.quit();
    await openWindow();
    await learner.find("h1", "Selamat datang di Lumra");
    await learner.find(".desktop-profile-text small", "Belum masuk");
    // The dashboard is not reachable without signing in again.
    await learner.driver.execute("location.hash = '#/settings'");
    await learner.find("h1", "Masuk");
    learner.shot("signed-out-after-restart");
    await learner.quit();
    learner = undefined;
  });
});
