// Google sign-in end to end with no internet: the window built with a test Google client id,
// the real lumra-service pointed at a local stand-in for Google's token endpoint and keys, and
// a stand-in browser registered as the https handler, so that the whole chain runs for real:
// begin, the URL opener, the browser, the loopback listener and its page, the wait, the
// service's code exchange, signed in.
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, test } from "node:test";

import { installFakeBrowser, startFakeGoogle } from "./support/fakeGoogle.mjs";
import { startLiveService } from "./support/liveService.mjs";
import { useWindowSuite } from "./support/windowSuite.mjs";

const binary = process.env.LUMRA_GOOGLE_DESKTOP_BIN;
const clientId = process.env.LUMRA_TEST_GOOGLE_CLIENT_ID;
const ACCOUNT = { sub: "google-e2e-1", email: "ani.google@lumra.test", name: "Ani Wijaya" };

let root;
let google;
let modeFile;
let logFile;
let learner;

const suite = useWindowSuite({
  shots: "google",
  binary,
  // Google's stand-in first: the service starts pointed at it.
  async service(dataDir) {
    assert.ok(binary, "LUMRA_GOOGLE_DESKTOP_BIN names a desktop build with a Google client id");
    assert.ok(clientId, "LUMRA_TEST_GOOGLE_CLIENT_ID is the client id that build carries");
    root = fs.mkdtempSync(path.join(os.tmpdir(), "lumra-google-e2e-"));
    google = await startFakeGoogle({ dir: root, clientId, account: ACCOUNT });
    modeFile = path.join(root, "browser-mode");
    logFile = path.join(root, "browser-log.jsonl");
    return startLiveService(dataDir, { args: google.serviceArgs });
  },
  prepare: ({ home }) => installFakeBrowser(home, { grantsDir: google.grantsDir, modeFile, logFile }),
  ready: (started) => {
    learner = started.learner;
  },
});

after(async () => {
  await google?.close();
  if (root) fs.rmSync(root, { recursive: true, force: true });
});

// What the browser saw and was answered, one line per visit; a line still being written
// (no line end yet) is left for the next look.
function browserVisits() {
  if (!fs.existsSync(logFile)) return [];
  return fs.readFileSync(logFile, "utf8").split("\n").slice(0, -1).map((line) => JSON.parse(line));
}

async function openWindow() {
  learner = await suite.openWindow();
  return learner;
}

// The learner presses the Google button on the sign-in screen; the browser answers as `mode` says.
async function signInWithGoogle(mode) {
  fs.writeFileSync(modeFile, mode);
  const visitsBefore = browserVisits().length;
  await learner.driver.execute("location.hash = '#/login'");
  await learner.find("h1", "Masuk");
  learner.shot(`login-before-${mode}`);
  await learner.click("button", "Masuk dengan Google");
  const deadline = Date.now() + 30000;
  while (browserVisits().length === visitsBefore) {
    assert.ok(Date.now() < deadline, "the browser was not opened");
    await new Promise((r) => setTimeout(r, 200));
  }
  return browserVisits().at(-1);
}

test("declining in the browser ends the attempt with the sign-in screen's message, still signed out", async () => {
  const visit = await signInWithGoogle("cancel");
  assert.deepEqual(visit.problems, []);
  assert.deepEqual(visit.callbacks, [{ status: 400, heading: "Masuk belum selesai" }]);
  await learner.find(".alert-danger", "Google tidak menyelesaikan izin masuk. Coba masuk lagi.");
  await learner.find("button", "Masuk dengan Google");  // ready for another try
  learner.shot("google-declined");
  assert.equal(google.exchanges.length, 0, "nothing to exchange");
  await learner.find(".desktop-profile-text small", "Belum masuk");
});

test("the whole chain signs in, and the session outlives a restart", async () => {
  const visit = await signInWithGoogle("approve");
  assert.deepEqual(visit.problems, []);
  const url = new URL(visit.url);
  assert.equal(url.searchParams.get("client_id"), clientId);
  assert.deepEqual(visit.callbacks, [{ status: 200, heading: "Respons Google diterima" }]);
  await learner.find("h1", "Selamat datang, Ani");
  learner.shot("google-signed-in");
  // The service exchanged exactly the browser's code, with the verifier of its challenge.
  assert.equal(google.exchanges.length, 1);
  assert.equal(google.exchanges[0].status, 200);
  assert.equal(google.exchanges[0].form.redirect_uri, url.searchParams.get("redirect_uri"));
  // The listener answered once and closed: the redirect port takes no more connections.
  const port = Number(new URL(url.searchParams.get("redirect_uri")).port);
  const refused = await fetch(`http://127.0.0.1:${port}/`).then(() => false, () => true);
  assert.ok(refused, "the loopback port is closed after the callback");

  await learner.quit();
  await openWindow();
  await learner.find("h1", "Selamat datang, Ani");
  await learner.find(".desktop-profile-text strong", ACCOUNT.name);
  learner.shot("google-after-restart");
  await learner.click("button", "Keluar dari akun");
  await learner.find(".desktop-profile-text small", "Belum masuk");
});

test("a callback with a forged state is refused and the attempt waits on for the real one", async () => {
  const exchangesBefore = google.exchanges.length;
  const visit = await signInWithGoogle("wrong-state-then-approve");
  assert.deepEqual(visit.problems, []);
  assert.deepEqual(visit.callbacks, [
    { status: 400, heading: "Masuk belum selesai" },
    { status: 200, heading: "Respons Google diterima" },
  ]);
  await learner.find("h1", "Selamat datang, Ani");
  assert.equal(google.exchanges.length, exchangesBefore + 1);
  learner.shot("google-signed-in-after-forged-state");
});
