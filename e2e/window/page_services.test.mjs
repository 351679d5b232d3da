// The shell's own services as the page in the real window reaches them: OS information and
// window queries answer, the store writes its one file, and a focus event the page listens for
// arrives when a second launch hands over to the first.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";

import { launch, lumraWindow, waitFor, windowState, xdotool } from "./support/desktop.mjs";
import { waitInPage } from "./support/webdriver.mjs";
import { useWindowSuite } from "./support/windowSuite.mjs";

let home;
let driver;
let appPid;
let windowId;
let hasWindowManager;
useWindowSuite({
  service: null,
  // An Indonesian desktop with the dark variant of its theme forced, as a learner may set it.
  env: { LANG: "id_ID.UTF-8", LC_ALL: "", LC_MESSAGES: "", GTK_THEME: "Adwaita:dark" },
  ready(suite) {
    ({ home, hasWindowManager } = suite);
    ({ driver, pid: appPid, windowId } = suite.learner);
  },
});

// Runs each [command, args] through the page's bridge; resolves to {ok} or {err} per call.
const invokeAll = (calls) => driver.executeAsync(`
  const done = arguments[arguments.length - 1];
  Promise.all(arguments[0].map(([cmd, args]) => window.__LUMRA_IPC__.invoke(cmd, args).then(
    (ok) => ({ ok }), (err) => ({ err })))).then(done, (error) => done([{ error: String(error) }]));`, [calls]);

test("the OS information reaches the page, from its injected record and from the service", async () => {
  const injected = await driver.execute("return { ...window.__LUMRA_OS__ }");
  assert.equal(injected.platform, "linux");
  assert.equal(injected.type, "Linux");
  assert.equal(injected.family, "unix");
  assert.equal(injected.exeExtension, "");
  assert.ok(injected.version.length > 0 && injected.arch.length > 0, JSON.stringify(injected));

  const [platform, type, family, version, locale, extension, hostname] = await invokeAll([
    ["os|platform", {}], ["os|os_type", {}], ["os|family", {}], ["os|version", {}], ["os|locale", {}],
    ["os|exe_extension", {}], ["os|hostname", {}],
  ]);
  assert.deepEqual([platform, type, family, extension], [{ ok: "linux" }, { ok: "Linux" }, { ok: "unix" }, { ok: "" }]);
  assert.deepEqual(version, { ok: injected.version });
  assert.deepEqual(locale, { ok: "id-ID" });
  assert.deepEqual(hostname, { err: "Command os|hostname not allowed by ACL" });
});

test("window queries answer what the window is, and window changes are refused", async () => {
  const page = await driver.execute(
    "return { width: innerWidth, height: innerHeight, ratio: devicePixelRatio, labels: { ...window.__LUMRA_SHELL__ } }");
  const [inner, title, theme, visible, fullscreen, monitor, scale, windows, setSize, close, create] = await invokeAll([
    ["window|inner_size", {}], ["window|title", {}], ["window|theme", {}], ["window|is_visible", {}], ["window|is_fullscreen", {}],
    ["window|current_monitor", {}], ["window|scale_factor", {}], ["window|get_all_windows", {}],
    ["window|set_size", { width: 800, height: 600 }], ["window|close", {}],
    ["webview|create_webview_window", { label: "second" }],
  ]);
  assert.deepEqual(inner, { ok: { width: page.width * page.ratio, height: page.height * page.ratio } });
  assert.deepEqual(title, { ok: "Lumra" });
  assert.deepEqual(theme, { ok: "dark" });
  assert.deepEqual(visible, { ok: true });
  assert.deepEqual(fullscreen, { ok: false });
  assert.deepEqual(scale, { ok: page.ratio });
  // The test display is one 1400 x 900 screen.
  assert.deepEqual(monitor.ok.size, { width: 1400, height: 900 });
  assert.deepEqual(windows, { ok: ["main"] });
  assert.equal(page.labels.windowLabel, "main");
  assert.equal(page.labels.webviewLabel, "main");
  assert.deepEqual(setSize, { err: "Command window|set_size not allowed by ACL" });
  assert.deepEqual(close, { err: "Command window|close not allowed by ACL" });
  assert.deepEqual(create, { err: "Command webview|create_webview_window not allowed by ACL" });
  assert.equal(lumraWindow(appPid), windowId, "the window is still there");
  assert.equal(xdotool("search", "--onlyvisible", "--name", "^Lumra$").split("\n").length, 1);
});

test("the store keeps its values in lumra-ui-prefs.json in the data folder, and nowhere else", async () => {
  const [set, get, elsewhere] = await invokeAll([
    ["store|set", { key: "lumra:uji", value: { tema: "gelap" } }],
    ["store|get", { key: "lumra:uji" }],
    ["store|set", { key: "x", value: 1, path: "../elsewhere.json" }],
  ]);
  assert.deepEqual(set, { ok: null });
  assert.deepEqual(get, { ok: { tema: "gelap" } });
  assert.deepEqual(elsewhere, { err: "Command store|set not allowed by ACL" });
  const file = path.join(home.dataDir, "lumra-ui-prefs.json");
  assert.deepEqual(JSON.parse(fs.readFileSync(file, "utf8")), { "lumra:uji": { tema: "gelap" } });
  assert.equal(fs.statSync(file).mode & 0o777, 0o600);
  assert.equal(fs.existsSync(path.join(home.dataHome, "elsewhere.json")), false);
});

test("a listened focus event arrives when a second launch hands over to the first window", async (t) => {
  if (!hasWindowManager) {
    t.skip("no window manager (openbox): focus cannot move between windows");
    return;
  }
  await driver.executeAsync(`
    const done = arguments[arguments.length - 1];
    window.__seen = [];
    const note = (e) => window.__seen.push(e.event);
    Promise.all(["lumra:window-focus", "lumra:window-blur", "lumra:activated"].map(
      (name) => window.__LUMRA_SHELL__.listen(name, note))).then(() => done(true), (e) => done(String(e)));`);
  // Away from the window as a learner would: minimised from the title bar.
  xdotool("windowminimize", windowId);
  await waitFor(() => windowState(windowId).includes("_NET_WM_STATE_HIDDEN"), { what: "the window to minimise" });
  await waitInPage(driver, "return window.__seen.includes('lumra:window-blur')", { timeout: 10000 });
  const before = await driver.execute("return window.__seen.length");

  const second = launch(home.env);
  const { code, signal } = await second.exited;
  assert.equal(signal, null);
  assert.equal(code, 0);
  await waitFor(() => !windowState(windowId).includes("_NET_WM_STATE_HIDDEN"), { what: "the window to be restored" });
  const after = await waitInPage(driver, `
    const later = window.__seen.slice(arguments[0]);
    return later.includes("lumra:window-focus") && later.includes("lumra:activated") && later;`,
  { timeout: 15000, args: [before] });
  assert.ok(after.includes("lumra:window-focus"), JSON.stringify(after));
  assert.equal(await driver.execute("return document.hasFocus()"), true);
});

test("the page can restore its minimised window and give it focus, the only changes it may make", async (t) => {
  if (!hasWindowManager) {
    t.skip("no window manager (openbox): minimising cannot be observed");
    return;
  }
  xdotool("windowminimize", windowId);
  await waitFor(() => windowState(windowId).includes("_NET_WM_STATE_HIDDEN"), { what: "the window to minimise" });
  const [minimized, focused] = await invokeAll([["window|is_minimized", {}], ["window|is_focused", {}]]);
  assert.deepEqual(minimized, { ok: true });
  assert.deepEqual(focused, { ok: false });

  const [restore, focus] = await invokeAll([["window|unminimize", {}], ["window|set_focus", {}]]);
  assert.deepEqual(restore, { ok: null });
  assert.deepEqual(focus, { ok: null });
  await waitFor(() => !windowState(windowId).includes("_NET_WM_STATE_HIDDEN"), { what: "the window to be restored" });
  await waitFor(() => xdotool("getactivewindow") === windowId, { what: "the window to take focus" });
  await waitFor(async () => (await invokeAll([["window|is_minimized", {}]]))[0].ok === false,
    { what: "the window to say it is restored" });
});

test("a listener stops hearing after unlisten, and a reload leaves no listener behind", async () => {
  await driver.executeAsync(`
    const done = arguments[arguments.length - 1];
    (async () => {
      window.__afterStop = [];
      const stop = await window.__LUMRA_SHELL__.listen("lumra:window-resized", (e) => window.__afterStop.push(e.payload));
      await stop();
      // Still listening, so that the old page has a resize listener when it goes.
      await window.__LUMRA_SHELL__.listen("lumra:window-resized", () => {});
    })().then(() => done(true), (e) => done(String(e)));`);
  xdotool("windowsize", windowId, "1250", "760");
  await waitInPage(driver, "return window.innerWidth === 1250");
  await new Promise((r) => setTimeout(r, 500));
  assert.deepEqual(await driver.execute("return window.__afterStop"), []);

  // The new page's handlers are numbered afresh; a listener the old page left would reach
  // one of them a second time.
  await driver.execute("location.reload()");
  await waitInPage(driver, "return document.readyState === 'complete' && !window.__afterStop");
  await driver.executeAsync(`
    const done = arguments[arguments.length - 1];
    window.__sizes = [[], [], [], [], [], [], [], []];
    Promise.all(window.__sizes.map((list) => window.__LUMRA_SHELL__.listen(
      "lumra:window-resized", (e) => list.push(e.payload)))).then(() => done(true), (e) => done(String(e)));`);
  xdotool("windowsize", windowId, "1300", "800");
  await waitInPage(driver, "return window.innerWidth === 1300");
  await new Promise((r) => setTimeout(r, 500));
  const sizes = await driver.execute("return window.__sizes");
  const ratio = await driver.execute("return devicePixelRatio");
  assert.ok(sizes[0].length > 0, "the resize was heard");
  for (const list of sizes) assert.deepEqual(list, sizes[0]);
  assert.deepEqual(sizes[0].at(-1), { width: 1300 * ratio, height: 800 * ratio });
});
