// The window as a learner's copy runs it, driven through WebKitWebDriver: the embedded
// interface, its page policy, the command bridge, the frame's size rules and the hand-over.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { test } from "node:test";

import { launch, screenshot, waitFor, windowState, xdotool } from "./support/desktop.mjs";
import { waitInPage } from "./support/webdriver.mjs";
import { useWindowSuite } from "./support/windowSuite.mjs";

let openedLog;

// Makes a recording script the desktop's default handler for https and mailto links, so that
// what the URL opener hands to the system can be read back.
function installRecordingBrowser(home) {
  openedLog = path.join(home.root, "opened.txt");
  const recorder = path.join(home.root, "record-url");
  fs.writeFileSync(recorder, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${openedLog}'\n`, { mode: 0o755 });
  const applications = path.join(home.dataHome, "applications");
  fs.mkdirSync(applications, { recursive: true });
  fs.writeFileSync(path.join(applications, "lumra-test-browser.desktop"),
    `[Desktop Entry]\nType=Application\nName=Recorder\nExec=${recorder} %u\nNoDisplay=true\n` +
    "MimeType=x-scheme-handler/https;x-scheme-handler/mailto;\n");
  fs.mkdirSync(home.env.XDG_CONFIG_HOME, { recursive: true });
  fs.writeFileSync(path.join(home.env.XDG_CONFIG_HOME, "mimeapps.list"),
    "[Default Applications]\nx-scheme-handler/https=lumra-test-browser.desktop\n" +
    "x-scheme-handler/mailto=lumra-test-browser.desktop\n");
}

function openedUrls() {
  return fs.existsSync(openedLog) ? fs.readFileSync(openedLog, "utf8").split("\n").filter(Boolean) : [];
}

let home;
let service;
let driver;
let appPid;
let windowId;
let hasWindowManager;
useWindowSuite({
  service: "stand-in",
  prepare: (suite) => installRecordingBrowser(suite.home),
  ready(suite) {
    ({ home, service, hasWindowManager } = suite);
    ({ driver, pid: appPid, windowId } = suite.learner);
  },
});

const invokeScript = `
  const done = arguments[arguments.length - 1];
  window.__LUMRA_IPC__.invoke(arguments[0], arguments[1]).then(
    (value) => done({ ok: value }),
    (error) => done({ err: error, type: typeof error }));`;

test("the start page comes from the interface origin and the interface renders", async () => {
  assert.equal(await driver.url(), "lumra://localhost/index.html");
  assert.equal(await driver.title(), "Lumra");
  await waitInPage(driver, `
    const root = document.getElementById("root");
    return root !== null && (root.childElementCount > 0 || root.textContent.trim().length > 0);`);
  const inner = await driver.execute("return [window.innerWidth, window.innerHeight]");
  assert.deepEqual(inner, [1120, 600]);
  // Centred on the screen, give or take the window manager's frame.
  const [screenWidth, screenHeight] = xdotool("getdisplaygeometry").split(" ").map(Number);
  const geometry = xdotool("getwindowgeometry", windowId);
  const [x, y] = /Position: (\d+),(\d+)/.exec(geometry).slice(1).map(Number);
  assert.ok(Math.abs(x + 1120 / 2 - screenWidth / 2) <= 30, geometry);
  assert.ok(Math.abs(y + 600 / 2 - screenHeight / 2) <= 40, geometry);
  const name = xdotool("getwindowname", windowId);
  assert.equal(name, "Lumra");
  const icons = spawnSync("xprop", ["-len", "100000000", "-id", windowId, "_NET_WM_ICON"], { encoding: "utf8" }).stdout;
  const sizes = [...icons.matchAll(/Icon \((\d+) x (\d+)\)/g)].map((m) => `${m[1]}x${m[2]}`);
  assert.deepEqual(sizes.sort(), ["16x16", "24x24", "32x32", "48x48", "64x64", "256x256"].sort());

  assert.ok(screenshot(windowId, "window.png"), "screenshot of the window kept");
  screenshot("root", "screen.png");
});

test("the page policy header carries exactly one hash source, the script bundle's digest", async () => {
  const result = await driver.executeAsync(`
    const done = arguments[arguments.length - 1];
    (async () => {
      const page = await fetch("/index.html");
      const bundle = document.querySelector('script[type="module"]').src;
      const bytes = await (await fetch(bundle)).arrayBuffer();
      const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
      return {
        policy: page.headers.get("content-security-policy"),
        type: page.headers.get("content-type"),
        digest: btoa(String.fromCharCode(...digest)),
      };
    })().then(done, (error) => done({ error: String(error) }));`);
  assert.equal(result.error, undefined);
  assert.match(result.type, /^text\/html/);
  const hashes = [...result.policy.matchAll(/'sha256-([^']+)'/g)].map((m) => m[1]);
  assert.deepEqual(hashes, [result.digest]);
  const scriptSrc = result.policy.split(";").map((d) => d.trim()).find((d) => d.startsWith("script-src "));
  assert.equal(scriptSrc, `script-src 'self' 'sha256-${result.digest}'`);
  const origin = new URL(service.apiBase);
  assert.ok(result.policy.includes(`img-src 'self' data: https://${origin.host} https://*.${origin.host}`), result.policy);
});

test("images from outside hosts are refused while data: and loopback images load", async () => {
  const seen = [];
  const png = Buffer.from(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==", "base64");
  const images = http.createServer((req, res) => {
    seen.push(req.url);
    res.writeHead(200, { "content-type": "image/png" });
    res.end(png);
  });
  await new Promise((resolve) => images.listen(0, "0.0.0.0", resolve));
  const { port } = images.address();
  try {
    const outcome = await driver.executeAsync(`
      const done = arguments[arguments.length - 1];
      const sources = arguments[0];
      const violations = [];
      document.addEventListener("securitypolicyviolation", (e) => violations.push(e.blockedURI));
      Promise.all(sources.map((src) => new Promise((resolve) => {
        const img = new Image();
        img.onload = () => resolve("loaded");
        img.onerror = () => resolve("refused");
        img.src = src;
      }))).then((results) => setTimeout(() => done({ results, violations }), 300));`,
      [[
        `http://127.0.0.2:${port}/outside.png`,
        "https://lumra-outside.example/picture.png",
        `http://127.0.0.1:${port}/loopback.png`,
        `data:image/png;base64,${png.toString("base64")}`,
      ]]);
    assert.deepEqual(outcome.results, ["refused", "refused", "loaded", "loaded"]);
    assert.ok(outcome.violations.some((uri) => uri.includes("127.0.0.2")), JSON.stringify(outcome.violations));
    assert.deepEqual(seen, ["/loopback.png"]);
  } finally {
    images.close();
  }
});

test("api_request goes through the gateway to the service and resolves with the response", async () => {
  const requestFor = (path) => ({
    request: { url: `${service.apiBase}${path}`, method: "GET", headers: { accept: "application/json" }, body: [] },
  });
  const [first, second] = await Promise.all([
    driver.executeAsync(invokeScript, ["api_request", requestFor("/health")]),
    driver.executeAsync(invokeScript, ["api_request", requestFor("/catalog")]),
  ]);
  for (const [reply, path] of [[first, "/api/v1/health"], [second, "/api/v1/catalog"]]) {
    assert.equal(reply.err, undefined, `rejected: ${reply.err}`);
    assert.equal(reply.ok.status, 200);
    const envelope = JSON.parse(Buffer.from(reply.ok.body).toString("utf8"));
    assert.deepEqual(envelope.data, { echo: path, method: "GET" });
  }
  assert.deepEqual(service.requests.map((r) => r.url).sort(), ["/api/v1/catalog", "/api/v1/health"]);
});

test("bad invocation keys, unknown commands and refused services reject with bare strings", async () => {
  const result = await driver.executeAsync(`
    const done = arguments[arguments.length - 1];
    const ipc = window.__LUMRA_IPC__;
    const handler = window.webkit.messageHandlers.lumra;
    const rejection = (p) => p.then((v) => ({ resolved: v }), (e) => ({ value: e, type: typeof e }));
    (async () => ({
      wrongKey: await handler.postMessage({ key: "00000000000000000000", cmd: "api_request", args: {} }),
      noKey: await handler.postMessage({ cmd: "oauth_google_cancel", args: { attemptId: "x" } }),
      unknown: await rejection(ipc.invoke("no_such_command", {})),
      caseDiffers: await rejection(ipc.invoke("API_REQUEST", {})),
      acl: await rejection(ipc.invoke("window|close", {})),
      missingArg: await rejection(ipc.invoke("api_request", {})),
      outsideUrl: await rejection(ipc.invoke("opener|open_url", { url: "https://elsewhere.example/" })),
      cancel: await ipc.invoke("oauth_google_cancel", { attemptId: "none" }),
      frozen: Object.isFrozen(ipc),
      replaced: (() => { try { window.__LUMRA_IPC__ = null; } catch {} return window.__LUMRA_IPC__ !== ipc; })(),
    }))().then(done, (error) => done({ error: String(error) }));`);
  assert.equal(result.error, undefined);
  assert.deepEqual(result.wrongKey, { err: "Invalid invocation key" });
  assert.deepEqual(result.noKey, { err: "Invalid invocation key" });
  assert.deepEqual(result.unknown, { value: "Command no_such_command not found", type: "string" });
  assert.deepEqual(result.caseDiffers, { value: "Command API_REQUEST not found", type: "string" });
  assert.deepEqual(result.acl, { value: "Command window|close not allowed by ACL", type: "string" });
  assert.deepEqual(result.missingArg, {
    value: "invalid args `request` for command `api_request`: command api_request missing required key request",
    type: "string",
  });
  assert.deepEqual(result.outsideUrl, { value: "Not allowed to open url https://elsewhere.example/", type: "string" });
  assert.equal(result.cancel, null);
  assert.equal(result.frozen, true);
  assert.equal(result.replaced, false);
  assert.equal(service.requests.length, 2, "refused calls send nothing");
});

// Whoever acts on the click (the interface's own handler or the shell's link script, which
// stands back when the page has cancelled the click), an allowed link reaches the system's
// handler exactly once and a refused one never does. The script's own rules are unit-tested
// beside it.
test("outside links reach the system's handler once, and only when the allow-list lets them", async () => {
  await driver.execute(`
    const area = document.createElement("div");
    document.body.append(area);
    for (const [href, target] of [
      ["https://localhost/panduan", "_blank"],
      ["https://elsewhere.example/", "_blank"],
      ["http://localhost/insecure", "_blank"],
    ]) {
      const a = document.createElement("a");
      a.href = href;
      a.target = target;
      a.textContent = href;
      area.append(a);
      a.dispatchEvent(new MouseEvent("click", { bubbles: true, cancelable: true, composed: true, button: 0 }));
    }
    area.remove();`);
  await waitFor(() => openedUrls().length > 0, { what: "the allowed link to be opened" });
  await new Promise((r) => setTimeout(r, 1000));  // room for anything that should not have come
  assert.deepEqual(openedUrls(), ["https://localhost/panduan"]);
  assert.equal(await driver.url(), "lumra://localhost/index.html");
});

test("keyboard zoom shortcuts leave the page at its size", async () => {
  const before = await driver.execute(`
    window.__ctrlKeys = 0;
    window.addEventListener("keydown", (e) => { if (e.ctrlKey && e.key !== "Control") window.__ctrlKeys += 1; }, true);
    return [window.innerWidth, window.devicePixelRatio];`);
  xdotool("windowactivate", "--sync", windowId);
  for (const key of ["ctrl+plus", "ctrl+equal", "ctrl+minus", "ctrl+0", "ctrl+KP_Add"]) xdotool("key", "--clearmodifiers", key);
  // The keys did reach the page; they just changed nothing.
  await waitInPage(driver, "return window.__ctrlKeys >= 5", { timeout: 5000 });
  assert.deepEqual(await driver.execute("return [window.innerWidth, window.devicePixelRatio]"), before);
});

test("navigation away from the interface origin is refused, and no other window opens", async () => {
  for (const target of ["https://lumra-outside.example/", "file:///etc/hostname", "lumra://elsewhere/index.html"]) {
    await driver.execute("location.href = arguments[0]", [target]);
    await new Promise((r) => setTimeout(r, 700));
    assert.equal(await driver.url(), "lumra://localhost/index.html", target);
  }
  const opened = await driver.execute(`return window.open("lumra://localhost/index.html", "_blank") === null`);
  await new Promise((r) => setTimeout(r, 700));
  assert.equal(opened, true);
  assert.equal(xdotool("search", "--onlyvisible", "--name", "^Lumra$").split("\n").length, 1);
});

test("the window refuses to shrink below 1024 x 560", async () => {
  await driver.setWindowRect({ width: 700, height: 400 }).catch(() => {});
  xdotool("windowsize", windowId, "600", "300");
  await new Promise((r) => setTimeout(r, 1000));
  const [width, height] = await driver.execute("return [window.innerWidth, window.innerHeight]");
  assert.ok(width >= 1024 && height >= 560, `inner size ${width} x ${height}`);
  // Growing is free.
  xdotool("windowsize", windowId, "1300", "800");
  const grown = await waitInPage(driver, "return window.innerWidth > 1120 && window.innerWidth");
  assert.ok(grown > 1120);
});

test("a second launch brings the first window back and exits with status 0", async (t) => {
  if (hasWindowManager) {
    // As the title bar's minimise button does it: a request to the window manager.
    xdotool("windowminimize", windowId);
    await waitFor(() => windowState(windowId).includes("_NET_WM_STATE_HIDDEN"), { what: "the window to minimise" });
  } else {
    t.diagnostic("no window manager (openbox): minimising cannot be observed, only the hand-over is checked");
  }

  const second = launch(home.env);
  const { code, signal, stderr } = await second.exited;
  assert.equal(signal, null);
  assert.equal(code, 0);
  assert.equal(stderr, "");
  assert.equal(xdotool("search", "--onlyvisible", "--name", "^Lumra$").split("\n").length, 1, "no second window");

  if (hasWindowManager) {
    await waitFor(() => !windowState(windowId).includes("_NET_WM_STATE_HIDDEN"), { what: "the window to be restored" });
    await waitFor(() => xdotool("getactivewindow") === windowId, { what: "the window to take focus" });
  }
  await waitInPage(driver, "return document.visibilityState === 'visible' && document.hasFocus()");
});
