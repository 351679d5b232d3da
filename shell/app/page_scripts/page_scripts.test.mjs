// The injected scripts run here in a bare JavaScript context against a small stand-in for the
// page's window: the same text the window injects, read from the files it is compiled from.
import assert from "node:assert/strict";
import fs from "node:fs";
import { test } from "node:test";
import vm from "node:vm";

const KEY = "Q5&z!a0.Bc]x^yT(w@R$";
const source = (name) => fs.readFileSync(new URL(name, import.meta.url), "utf8");

function loadBridge(postMessage) {
  const sent = [];
  const window = {
    webkit: { messageHandlers: { lumra: { postMessage: (message) => (sent.push(message), postMessage(message)) } } },
  };
  const context = vm.createContext({ window });
  vm.runInContext(source("command_bridge.js").replace("__LUMRA_INVOCATION_KEY__", JSON.stringify(KEY)), context);
  return { window, sent, context };
}

const settle = (promise) => promise.then((value) => ({ value }), (reason) => ({ reason }));

test("invoke posts the key, command and arguments and resolves with the ok value", async () => {
  const replies = [{ ok: { status: 200 } }, { ok: null }, { ok: 0 }];
  const { window, sent } = loadBridge(async () => replies.shift());
  assert.deepEqual(await window.__LUMRA_IPC__.invoke("api_request", { request: { url: "x" } }), { status: 200 });
  assert.equal(await window.__LUMRA_IPC__.invoke("oauth_google_cancel", { attemptId: "a" }), null);
  assert.equal(await window.__LUMRA_IPC__.invoke("no_args"), 0);
  assert.deepEqual(JSON.parse(JSON.stringify(sent)), [
    { key: KEY, cmd: "api_request", args: { request: { url: "x" } } },
    { key: KEY, cmd: "oauth_google_cancel", args: { attemptId: "a" } },
    { key: KEY, cmd: "no_args", args: {} },
  ]);
});

test("rejections carry the bare value, never an Error", async () => {
  const cases = [
    { reply: async () => ({ err: "Command nope not found" }), reason: "Command nope not found" },
    { reply: async () => ({ err: { code: 7 } }), reason: { code: 7 } },
    { reply: async () => ({ err: null }), reason: null },
    { reply: async () => { throw new Error("malformed reply"); }, reason: "malformed reply" },
    { reply: () => { throw new TypeError("could not be cloned"); }, reason: "could not be cloned" },
  ];
  for (const { reply, reason } of cases) {
    const { window } = loadBridge(reply);
    const outcome = await settle(window.__LUMRA_IPC__.invoke("cmd", {}));
    assert.deepEqual(JSON.parse(JSON.stringify(outcome)), { reason }, JSON.stringify(reason));
  }
});

test("the entry point cannot be replaced, and later changes to window.webkit do not reach it", async () => {
  const { window, context } = loadBridge(async () => ({ ok: "native" }));
  const ipc = window.__LUMRA_IPC__;
  vm.runInContext(`
    "use strict";
    try { window.__LUMRA_IPC__ = null; } catch {}
    try { delete window.__LUMRA_IPC__; } catch {}
    try { window.__LUMRA_IPC__.invoke = () => "forged"; } catch {}
    window.webkit = { messageHandlers: { lumra: { postMessage: async () => ({ ok: "forged" }) } } };`, context);
  assert.equal(window.__LUMRA_IPC__, ipc);
  assert.equal(await window.__LUMRA_IPC__.invoke("cmd"), "native");
  assert.equal(Object.keys(window).includes("__LUMRA_IPC__"), false);
});

function loadLinkClick() {
  const listeners = [];
  const opened = [];
  class HTMLAnchorElement {
    constructor(href, target = "") {
      this.href = href;
      this.target = target;
    }
  }
  const window = {
    addEventListener: (type, listener, options) => listeners.push({ type, listener, options }),
    __LUMRA_IPC__: {
      invoke: async (cmd, args) => {
        opened.push({ cmd, args });
        throw "Not allowed to open url " + args.url;  // a refusal must stay quiet
      },
    },
  };
  vm.runInContext(source("link_click.js"), vm.createContext({ window, HTMLAnchorElement, URL }));
  assert.equal(listeners.length, 1);
  assert.equal(listeners[0].type, "click");
  assert.ok(!listeners[0].options, "bubble phase, after the page's own handlers");
  const click = (path, init = {}) => {
    const event = {
      button: 0, ctrlKey: false, shiftKey: false, metaKey: false, altKey: false, defaultPrevented: false, ...init,
      composedPath: () => path,
      preventDefault() { this.defaultPrevented = true; },
    };
    const before = event.defaultPrevented;
    listeners[0].listener(event);
    return { cancelled: !before && event.defaultPrevented };
  };
  return { click, opened, HTMLAnchorElement };
}

test("the link-click script opens only primary, unmodified-or-Ctrl/Shift clicks on openable links", async () => {
  const { click, opened, HTMLAnchorElement: A } = loadLinkClick();
  const span = { tagName: "SPAN" };
  const body = { tagName: "BODY" };
  const cases = [
    { name: "target _blank", path: [span, new A("https://lumra.id/a", "_blank"), body], opens: "https://lumra.id/a" },
    { name: "Ctrl", path: [new A("https://lumra.id/b")], init: { ctrlKey: true }, opens: "https://lumra.id/b" },
    { name: "Shift", path: [new A("mailto:halo@lumra.id")], init: { shiftKey: true }, opens: "mailto:halo@lumra.id" },
    { name: "tel", path: [new A("tel:+62211234", "_blank")], opens: "tel:+62211234" },
    { name: "http", path: [new A("http://lumra.id/", "_blank")], opens: "http://lumra.id/" },
    { name: "plain click", path: [new A("https://lumra.id/c")] },
    { name: "Meta", path: [new A("https://lumra.id/d", "_blank")], init: { metaKey: true } },
    { name: "Alt", path: [new A("https://lumra.id/e", "_blank")], init: { altKey: true } },
    { name: "middle button", path: [new A("https://lumra.id/f", "_blank")], init: { button: 1 } },
    { name: "already cancelled", path: [new A("https://lumra.id/g", "_blank")], init: { defaultPrevented: true } },
    { name: "javascript:", path: [new A("javascript:alert(1)", "_blank")] },
    { name: "file:", path: [new A("file:///etc/passwd", "_blank")] },
    { name: "no href", path: [new A("", "_blank")] },
    { name: "nearest anchor has no href", path: [span, new A("", "_blank"), new A("https://lumra.id/h", "_blank")] },
    { name: "no anchor", path: [span, body] },
    { name: "unparsable href", path: [new A("https://[bad", "_blank")] },
  ];
  for (const { name, path, init, opens } of cases) {
    const before = opened.length;
    const { cancelled } = click(path, init);
    const now = JSON.parse(JSON.stringify(opened.slice(before)));  // objects of the script's realm
    if (opens) {
      assert.deepEqual(now, [{ cmd: "opener|open_url", args: { url: opens } }], name);
      assert.equal(cancelled, true, `${name}: the web view must not also follow the link`);
    } else {
      assert.deepEqual(now, [], name);
      assert.equal(cancelled, false, `${name}: left to the page`);
    }
  }
  await new Promise((r) => setTimeout(r, 10));  // refusals settle without an unhandled rejection
});

test("the OS information is there before the page's script and cannot be changed by it", () => {
  const window = {};
  const info = { platform: "linux", type: "Linux", family: "unix", version: "6.1.0", arch: "x86_64", exeExtension: "" };
  vm.runInContext(source("os_info.js").replace("__LUMRA_OS_INFO__", JSON.stringify(info)), vm.createContext({ window }));
  assert.deepEqual({ ...window.__LUMRA_OS__ }, info);
  // Module code is strict: writes that are refused throw instead of passing silently.
  assert.throws(() => (window.__LUMRA_OS__.platform = "windows"), TypeError);
  assert.throws(() => (window.__LUMRA_OS__ = { platform: "windows" }), TypeError);
  assert.equal(window.__LUMRA_OS__.platform, "linux");
});
