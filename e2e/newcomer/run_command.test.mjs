// The README's run command as a newcomer meets it: a copy of the sources on which nothing was
// built, a fresh home, `bash tools/run.sh`. It installs, builds, starts the service on its
// embedded default and opens the window signed out; a second run focuses the first window;
// closing the window stops the service the first run started and leaves no process behind.
// The first run builds the whole product from nothing, so this test takes as long as that build.
import assert from "node:assert/strict";
import { execFileSync, spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import https from "node:https";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";

import {
  commandOf, isAlive, lumraWindow, processTree, startWindowManager, stopWindowManager, waitFor, windowState, xdotool,
} from "../window/support/desktop.mjs";
import { SERVICE_PORT, waitForFreePort } from "../window/support/liveService.mjs";

const sourceDir = process.env.LUMRA_SOURCE_DIR;
const shots = process.env.LUMRA_SHOT_DIR ?? path.join(os.tmpdir(), "lumra-newcomer-shots");
const FIRST_BUILD = 60 * 60 * 1000;

let root;
let checkout;
let env;
let first;
let windowId;

// The sources as the repository holds them (tracked files, as they are in the working tree),
// without anything built or installed beside them.
function copySources(to) {
  const files = execFileSync("git", ["-C", sourceDir, "ls-files", "-z", "-c"], { encoding: "utf8" }).split("\0").filter(Boolean);
  for (const file of files) {
    const from = path.join(sourceDir, file);
    let stat;
    try {
      stat = fs.lstatSync(from);
    } catch {
      continue;  // deleted in the working tree
    }
    fs.mkdirSync(path.dirname(path.join(to, file)), { recursive: true });
    if (stat.isSymbolicLink()) fs.symlinkSync(fs.readlinkSync(from), path.join(to, file));
    else fs.copyFileSync(from, path.join(to, file));
    if (!stat.isSymbolicLink()) fs.chmodSync(path.join(to, file), stat.mode & 0o777);
  }
}

function runCommand(name) {
  const log = path.join(root, `${name}.log`);
  const out = fs.openSync(log, "w");
  const child = spawn("bash", ["tools/run.sh"], { cwd: checkout, env, stdio: ["ignore", out, out] });
  const exited = new Promise((resolve) => child.on("exit", (code, signal) => resolve({ code, signal })));
  return { child, exited, log: () => fs.readFileSync(log, "utf8") };
}

function serviceHealth() {
  const ca = fs.readFileSync(path.join(env.HOME, ".local/share/lumra-service/tls/ca.pem"));
  return new Promise((resolve) => {
    https.get(`https://localhost:${SERVICE_PORT}/healthz`, { ca }, (res) => {
      res.resume();
      resolve(res.statusCode);
    }).on("error", () => resolve(0));
  });
}

// What the window shows, read off a screenshot of it.
function screenText(name) {
  fs.mkdirSync(shots, { recursive: true });
  const file = path.join(shots, `${name}.png`);
  assert.equal(spawnSync("import", ["-window", windowId, file]).status, 0);
  // Small and coloured text reads reliably only enlarged and in grey.
  const forReading = path.join(root, `${name}-grey.png`);
  assert.equal(spawnSync("convert", [file, "-resize", "200%", "-colorspace", "Gray", forReading]).status, 0);
  return spawnSync("tesseract", [forReading, "-", "-l", "eng"], { encoding: "utf8" }).stdout.replace(/\s+/g, " ");
}

before(async () => {
  assert.ok(sourceDir, "LUMRA_SOURCE_DIR names the sources");
  root = fs.mkdtempSync(path.join(os.tmpdir(), "lumra-newcomer-"));
  checkout = path.join(root, "lumra");
  copySources(checkout);
  const home = path.join(root, "home");
  const runtime = path.join(root, "run");
  fs.mkdirSync(home);
  fs.mkdirSync(runtime, { mode: 0o700 });
  env = { PATH: process.env.PATH, DISPLAY: process.env.DISPLAY, HOME: home, XDG_RUNTIME_DIR: runtime, LANG: "C.UTF-8" };
  if (process.env.XAUTHORITY) env.XAUTHORITY = process.env.XAUTHORITY;
  // Packages already downloaded on this machine need not be fetched again; nothing built is shared.
  const npmCache = path.join(os.homedir(), ".npm");
  if (fs.existsSync(npmCache)) env.npm_config_cache = npmCache;
  startWindowManager();
  await waitForFreePort(SERVICE_PORT);
});

after(async () => {
  if (first && isAlive(first.child.pid)) {
    for (const pid of processTree(first.child.pid).reverse()) {
      try {
        process.kill(pid, "SIGTERM");
      } catch {
        // already gone
      }
    }
  }
  stopWindowManager();
  if (root) fs.rmSync(root, { recursive: true, force: true });
});

test("a first run builds, starts the service on its default and opens the window signed out", async () => {
  first = runCommand("first-run");
  let ended = null;
  first.exited.then((status) => (ended = status));
  windowId = await waitFor(() => {
    if (ended) throw new Error(`run.sh ended (${JSON.stringify(ended)}) before a window opened:\n${first.log().slice(-4000)}`);
    return lumraWindow();
  }, { timeout: FIRST_BUILD, what: "the Lumra window" });
  const names = processTree(first.child.pid).map((pid) => commandOf(pid));
  assert.ok(names.includes(path.join(checkout, "build/app/service/lumra-service")), names.join("\n"));
  assert.ok(names.includes(path.join(checkout, "build/app/shell/app/lumra-desktop")), names.join("\n"));
  assert.equal(await serviceHealth(), 200);
  // The window really talks to the service: the welcome page lists the catalog's subjects,
  // which come from the service, and the visitor is not signed in.
  const text = await waitFor(() => {
    const seen = screenText("first-run");
    return /Selamat datang di Lumra/.test(seen) && /Belum masuk/.test(seen) && /Bahasa Jepang/.test(seen) ? seen : null;
  }, { timeout: 60000, what: "the welcome page with the catalog, signed out" });
  assert.ok(text);
});

test("a second run while the first is open focuses the first window", async () => {
  xdotool("windowminimize", windowId);
  await waitFor(() => windowState(windowId).includes("_NET_WM_STATE_HIDDEN"), { what: "the window to minimise" });
  const second = runCommand("second-run");
  const status = await second.exited;
  assert.deepEqual(status, { code: 0, signal: null }, second.log().slice(-4000));
  assert.match(second.log(), /Layanan Lumra sudah berjalan/);
  assert.equal(xdotool("search", "--onlyvisible", "--name", "^Lumra$").split("\n").length, 1, "no second window");
  await waitFor(() => !windowState(windowId).includes("_NET_WM_STATE_HIDDEN"), { what: "the window to be restored" });
  await waitFor(() => xdotool("getactivewindow") === windowId, { what: "the first window to take focus" });
  assert.equal(await serviceHealth(), 200, "the first run's service still serves");
  screenText("after-second-run");
});

test("closing the window stops the service it started and leaves no process behind", async () => {
  const tree = processTree(first.child.pid);
  execFileSync(process.env.LUMRA_CLOSE_WINDOW_BIN, [windowId]);
  const status = await first.exited;
  assert.deepEqual(status, { code: 0, signal: null }, first.log().slice(-4000));
  await waitFor(() => tree.every((pid) => !isAlive(pid)), { timeout: 15000, what: "every process of the run to end" });
  assert.equal(await serviceHealth(), 0, "nothing answers on the service's port");
});
