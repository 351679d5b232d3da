// The product as a learner meets it: the real window against the real lumra-service, from
// registering to studying by keyboard, a collection of one's own, a practice set with the
// service's pictures, a versus round against a second participant, scheduling and cancelling
// the account's deletion and signing out, with the program closed and started again in between.
// A screenshot of every step goes to LUMRA_SHOT_DIR.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";

import { accuracyOf, memorise, summaryTiles } from "./support/keyboardStudy.mjs";
import { KEY } from "./support/learnerWindow.mjs";
import { pictureSize } from "./support/pictures.mjs";
import { useWindowSuite } from "./support/windowSuite.mjs";
import { callService, createAdministrator } from "../screens/support/serviceCalls.mjs";

const LEARNER = { name: "Sari Wulandari", email: "sari@lumra.test", password: "rahasia-sari-2026" };
const ADMIN = { email: "admin@lumra.test", password: "admin-rahasia-2026" };
const RIVAL = { name: "Bayu Pratama", email: "bayu@lumra.test", password: "rahasia-bayu-2026" };

// The window first opens in the first step, and again after every restart.
const suite = useWindowSuite({ shots: "journey", open: false });
let learner;

function sql(query) {
  return execFileSync("sqlite3", ["-readonly", path.join(suite.serviceData, "lumra.db"), query], { encoding: "utf8" }).trim();
}

// Calls straight to the service, as a host's tool or another participant's client makes them.
const live = () => ({ dataDir: suite.serviceData, service: suite.service });
const call = (path, options) => callService(live(), path, options);

async function tokenOf({ email, password }) {
  const login = await call("/auth/login", { method: "POST", body: { email, password } });
  assert.equal(login.status, 200, JSON.stringify(login.envelope));
  return login.envelope.data.access_token;
}

async function openWindow() {
  learner = await suite.openWindow();
  return learner;
}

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
    const sessionFile = path.join(suite.home.dataDir, "session.dpapi");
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

  await t.test("a practice set shows the service's pictures, the explanation's when it is opened", async () => {
    await learner.click(".desktop-nav-item", "Artikel");
    await learner.click("a", "Jaring-jaring Bangun Ruang");
    await learner.find(".artikel-meta, p", /^40 soal berpembahasan · tingkat kesulitan \d–\d$/);
    const question = "#soal-1 img.artikel-gambar";
    assert.match(await learner.driver.execute(`return document.querySelector("${question}").src`),
      /^https:\/\/localhost:\d+\/media\/spasial-baru-20260908\/baru_q\d{4}\.png$/);
    assert.deepEqual(await pictureSize(learner, question), [1440, 1050]);
    learner.shot("practice-set-question-picture");
    await learner.click("#soal-1 summary", "Lihat pembahasan");
    const explanation = "#soal-1 details img.artikel-gambar";
    assert.deepEqual(await pictureSize(learner, explanation), [1440, 1050]);
    const open = await learner.driver.execute("return [...document.querySelectorAll('details.artikel-pembahasan')].filter((d) => d.open).length");
    assert.equal(open, 1, "one explanation opens, the others stay closed");
    learner.shot("practice-set-explanation-picture");
  });

  await t.test("a versus round: joined by code, played against a second participant, to the final standings", async () => {
    await createAdministrator(live(), ADMIN);
    const admin = await tokenOf(ADMIN);
    const subject = (await call("/katalog")).envelope.data.pelajaran[0];
    const created = await call("/admin/versus/matches", {
      method: "POST",
      token: admin,
      body: { title: "Kuis Sore", subject_id: subject.id, total_questions: 1, question_time_limit_sec: 10 },
    });
    assert.equal(created.status, 201, JSON.stringify(created.envelope));
    const code = created.envelope.data.code;

    await learner.click(".desktop-nav-item", "Versus");
    await learner.find("h1", "Arena Versus Lumra");
    await learner.fill("Masukkan Kode Pertandingan", code.toLowerCase());
    await learner.click("button", "Masuk");
    await learner.find(".badge", `KODE: ${code}`);
    await learner.find("h1, h2", "Kuis Sore");

    const registered = await call("/auth/register", { method: "POST", body: RIVAL });
    assert.ok([200, 201].includes(registered.status), JSON.stringify(registered.envelope));
    const rival = await tokenOf(RIVAL);
    assert.equal((await call(`/versus/matches/${code}/join`, { method: "POST", token: rival })).status, 200);
    await learner.find(".versus-figures div", /^Peserta Hadir\s*2$/);
    learner.shot("versus-lobby");

    assert.equal((await call(`/admin/versus/matches/${code}/start`, { method: "POST", token: admin })).status, 200);
    await learner.find(".badge", "Soal 1 / 1");
    await learner.press("1");
    await learner.find(".versus-result", /^Jawaban (Benar|Salah)!/);
    learner.shot("versus-answered");
    const question = await call(`/versus/matches/${code}/current-question`, { token: rival });
    const options = question.envelope.data.options;
    const sent = await call(`/versus/matches/${code}/answer`, {
      method: "POST",
      token: rival,
      body: { match_question_id: question.envelope.data.id, selected_option_id: options[options.length - 1].id, response_time_ms: 900 },
    });
    assert.equal(sent.status, 200, JSON.stringify(sent.envelope));

    await learner.find("h1, h2", "Jeda Pembahasan Soal #1", { timeout: 20000 });
    await learner.find("*", "Pembahasan Resmi:");
    await learner.find(".versus-standings", /Klasemen Sementara/);
    learner.shot("versus-review");

    await learner.find("h1", "Hasil Pertandingan", { timeout: 25000 });
    const rank = await learner.find(".versus-position strong", /^Peringkat #[12] dari 2 Peserta$/);
    assert.ok(rank);
    const shownScore = (await learner.text(".versus-final .versus-position div:nth-child(2) strong")).trim();
    const stored = sql(`SELECT p.total_score FROM versus_participants p JOIN users u ON u.id = p.user_id WHERE u.email = '${LEARNER.email}'`);
    assert.equal(shownScore, `${stored} pts`);
    assert.equal(sql(`SELECT COUNT(*) FROM versus_answers a JOIN versus_questions q ON q.id = a.question_id JOIN versus_matches m ON m.id = q.match_id WHERE m.code = '${code}'`), "2");
    await learner.find(".versus-podium li", /^Juara 1/);
    learner.shot("versus-final");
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
