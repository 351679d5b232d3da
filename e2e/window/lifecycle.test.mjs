// Start-up and shut-down of the program as launched from the desktop: failures of the start-up
// step end the process with status 101 and the fatal text; closing the window ends everything.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";

import { WebDriver, waitInPage } from "./support/webdriver.mjs";
import {
  commandOf, desktopBinary, isAlive, launch, lumraWindow, privateEnv, processTree, startWindowManager,
  stopWindowManager, waitFor, xdotool,
} from "./support/desktop.mjs";

const setupFailure = "Failed to setup app: error encountered during setup hook: ";
before(() => {
  assert.ok(desktopBinary, "LUMRA_DESKTOP_BIN names lumra-desktop");
  startWindowManager();
});
// Every test's private home, removed once the file is done.
const homes = [];
function freshHome() {
  const home = privateEnv();
  homes.push(home.root);
  return home;
}
after(() => {
  stopWindowManager();
  for (const root of homes) fs.rmSync(root, { recursive: true, force: true });
});

function assertSetupFailure({ code, signal, stderr }) {
  assert.equal(signal, null);
  assert.equal(code, 101);
  const lines = programOutput(stderr);
  assert.equal(lines.length, 1, stderr);
  assert.ok(lines[0].startsWith(setupFailure), lines[0]);
  assert.ok(lines[0].length > setupFailure.length, "the cause follows the fixed text");
}

// Closes the window the way its frame's close button does and returns the program's exit and
// the processes it had started.
async function closeWindow(run) {
  const id = await waitFor(() => lumraWindow(run.child.pid), { what: "the Lumra window" });
  const tree = await waitFor(() => {
    const pids = processTree(run.child.pid);
    const names = pids.map((pid) => path.basename(commandOf(pid)));
    return names.includes("WebKitWebProcess") && names.includes("WebKitNetworkProcess") ? pids : null;
  }, { what: "the web and network processes" });
  execFileSync(process.env.LUMRA_CLOSE_WINDOW_BIN, [id]);
  const exit = await run.exited;
  return { exit, tree };
}

// GTK and WebKit complain on the error stream when the desktop session has no accessibility
// bus (as under a bare Xvfb); that is the environment talking, not the program.
const programOutput = (stderr) =>
  stderr.split("\n").filter((line) => line.trim() && !/accessibility bus|a11y bus/.test(line));

test("closing the window ends the program with status 0 and leaves no process behind", async () => {
  const home = freshHome();
  const run = launch(home.env);
  const { exit, tree } = await closeWindow(run);
  assert.equal(exit.signal, null);
  assert.equal(exit.code, 0);
  assert.deepEqual(programOutput(exit.stderr), []);
  await waitFor(() => tree.every((pid) => !isAlive(pid)), { timeout: 10000, what: "every process of the tree to end" });
  assert.equal(fs.existsSync(path.join(home.runtimeDir, "id.lumra.desktop.instance")), false);
});

test("an unusable data folder ends start-up with status 101 and the setup text", async () => {
  const home = freshHome();
  // The data home is a file, so the data folder cannot be created under it, even by root.
  const blocker = path.join(home.root, "not-a-folder");
  fs.writeFileSync(blocker, "");
  const run = launch({ ...home.env, XDG_DATA_HOME: blocker });
  assertSetupFailure(await run.exited);
});

test("a failing random generator ends start-up with status 101 and the fatal text", async () => {
  // A preload that is not there only draws a warning: the program would start as usual and
  // this test wait for an exit that never comes.
  const failingRandom = process.env.LUMRA_FAILING_RANDOM_LIB;
  assert.ok(failingRandom && fs.existsSync(failingRandom),
    `the failing random generator (${failingRandom ?? "LUMRA_FAILING_RANDOM_LIB unset"}) is not built: build the lumra_failing_random target`);
  const home = freshHome();
  const run = launch({ ...home.env, LD_PRELOAD: failingRandom });
  const { code, signal, stderr } = await run.exited;
  assert.equal(signal, null);
  assert.equal(code, 101);
  assert.deepEqual(programOutput(stderr), [
    "error while running Lumra Desktop: the system random generator is unavailable",
  ]);
});

test("an undeletable .cookies ends start-up with status 101 and the setup text", async () => {
  const home = freshHome();
  fs.mkdirSync(path.join(home.dataDir, ".cookies"), { recursive: true });
  fs.writeFileSync(path.join(home.dataDir, ".cookies", "held"), "x");
  const run = launch(home.env);
  assertSetupFailure(await run.exited);
  assert.ok(fs.existsSync(path.join(home.dataDir, ".cookies", "held")));
});

test("a read-only leftover .cookies is deleted and the program starts", async () => {
  const home = freshHome();
  fs.mkdirSync(home.dataDir, { recursive: true });
  const cookies = path.join(home.dataDir, ".cookies");
  fs.writeFileSync(cookies, "lumra_refresh=old");
  fs.chmodSync(cookies, 0o444);
  const run = launch(home.env);
  const { exit } = await closeWindow(run);
  assert.equal(exit.code, 0);
  assert.equal(fs.existsSync(cookies), false);
});

test("a right-click on the page opens none of WebKit's own menu (reload, new window, download)", async () => {
  const home = freshHome();
  const run = launch(home.env);
  const id = await waitFor(() => lumraWindow(run.child.pid), { what: "the Lumra window" });
  await waitFor(() => processTree(run.child.pid).some((pid) => path.basename(commandOf(pid)) === "WebKitWebProcess"),
    { what: "the web process" });
  await new Promise((resolve) => setTimeout(resolve, 2000));  // the start page painted
  const ownClass = `^${process.env.LUMRA_APP_IDENTIFIER.replaceAll(".", "\\.")}$`;
  const visible = () => (xdotool("search", "--onlyvisible", "--class", ownClass) ?? "").split("\n").filter(Boolean);
  assert.deepEqual(visible(), [id]);
  // A spot of the start page with nothing to edit or copy: WebKit's menu there holds only
  // Back, Forward, Reload; a menu is a window of the program's own class.
  xdotool("mousemove", "--window", id, "600", "400", "click", "3");
  await new Promise((resolve) => setTimeout(resolve, 1500));
  assert.deepEqual(visible(), [id], "a menu window opened");
  const { exit } = await closeWindow(run);
  assert.equal(exit.code, 0);
});

test("the page's local storage survives a restart", async () => {
  const home = freshHome();
  for (const round of ["write", "read"]) {
    const driver = await WebDriver.start(home.env);
    try {
      await driver.newSession(desktopBinary);
      await waitInPage(driver, "return document.readyState === 'complete'");
      if (round === "write") {
        await driver.execute(`localStorage.setItem("lumra:test-persistence", "tetap")`);
        // Leave the way a learner does: the window closes, the program ends.
        await driver.request("DELETE", driver.s("/window")).catch(() => {});
      } else {
        assert.equal(await driver.execute(`return localStorage.getItem("lumra:test-persistence")`), "tetap");
      }
    } finally {
      await driver.stop();
    }
  }
  assert.ok(fs.existsSync(path.join(home.dataDir, "webview")), "the profile lives in the data folder");
});
