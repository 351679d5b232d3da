// The injected scripts run here in a bare JavaScript context against a small stand-in for the
// page's window: the same text the window injects, read from the files it is compiled from.
import assert from "node:assert/strict";
import fs from "node:fs";
import { test } from "node:test";
import { webcrypto } from "node:crypto";
import vm from "node:vm";

const KEY = "Q5&z!a0.Bc]x^yT(w@R$";
const source = (name) => fs.readFileSync(new URL(name, import.meta.url), "utf8");

function loadBridge(postMessage, fetchReply = async () => new Uint8Array()) {
  const sent = [];
  const fetched = [];
  const window = {
    webkit: { messageHandlers: { lumra: { postMessage: (message) => (sent.push(message), postMessage(message)) } } },
    location: { href: "lumra://localhost/index.html" },
    crypto: webcrypto,
    fetch: async (url, init) => {
      fetched.push({ url, init });
      const bytes = await fetchReply(init.body);
      return { arrayBuffer: async () => bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength) };
    },
  };
  const context = vm.createContext({ window, URL, TextEncoder, TextDecoder });
  vm.runInContext(source("command_bridge.js").replace("__LUMRA_INVOCATION_KEY__", JSON.stringify(KEY)), context);
  return { window, sent, fetched, context };
}

// A frame as the command path carries it: JSON, then optionally a NUL and raw bytes.
const frame = (value, raw) => {
  const head = Buffer.from(JSON.stringify(value));
  return new Uint8Array(raw === undefined ? head : Buffer.concat([head, Buffer.from([0]), Buffer.from(raw)]));
};
const unframe = (bytes) => {
  const nul = bytes.indexOf(0);
  const head = JSON.parse(Buffer.from(nul < 0 ? bytes : bytes.subarray(0, nul)).toString("utf8"));
  return nul < 0 ? { head } : { head, raw: [...bytes.subarray(nul + 1)] };
};

const settle = (promise) => promise.then((value) => ({ value }), (reason) => ({ reason }));

test("invoke posts the key, command and arguments and resolves with the ok value", async () => {
  const replies = [{ ok: null }, { ok: 0 }];
  const { window, sent, fetched } = loadBridge(async () => replies.shift());
  assert.equal(await window.__LUMRA_IPC__.invoke("oauth_google_cancel", { attemptId: "a" }), null);
  assert.equal(await window.__LUMRA_IPC__.invoke("no_args"), 0);
  assert.deepEqual(JSON.parse(JSON.stringify(sent)), [
    { key: KEY, cmd: "oauth_google_cancel", args: { attemptId: "a" } },
    { key: KEY, cmd: "no_args", args: {} },
  ]);
  assert.equal(fetched.length, 0, "only api_request takes the command path");
});

test("api_request goes to the command path: a byte body as raw bytes beside the JSON, the answer's body back as numbers", async () => {
  const { window, sent, fetched } = loadBridge(async () => null, async () =>
    frame({ ok: { status: 201, headers: { "content-type": "application/json" }, body: [] } }, [0, 123, 255, 10]));
  const answer = await window.__LUMRA_IPC__.invoke("api_request", {
    request: { url: "https://x/api/v1/a", method: "POST", headers: { Accept: "*/*" }, body: [0, 1, 254, 255] },
  });
  assert.deepEqual(JSON.parse(JSON.stringify(answer)),
    { status: 201, headers: { "content-type": "application/json" }, body: [0, 123, 255, 10] });
  assert.equal(Array.isArray(answer.body), true);
  assert.equal(sent.length, 0);
  assert.equal(fetched[0].url, "lumra://localhost/__ipc");
  assert.equal(fetched[0].init.method, "POST");
  assert.deepEqual(unframe(fetched[0].init.body), {
    head: { key: KEY, cmd: "api_request", args: { request: { url: "https://x/api/v1/a", method: "POST", headers: { Accept: "*/*" }, body: [] } } },
    raw: [0, 1, 254, 255],
  });
});

test("api_request arguments that are not a byte body travel as plain JSON, for the native side to judge", async () => {
  const cases = [
    { name: "no request", args: {} },
    { name: "array form", args: { request: ["https://x/api/v1/a", "GET", {}, [1, 2]] } },
    { name: "byte out of range", args: { request: { url: "u", method: "GET", headers: {}, body: [1, 256] } } },
    { name: "fraction", args: { request: { url: "u", method: "GET", headers: {}, body: [1.5] } } },
    { name: "text in the body", args: { request: { url: "u", method: "GET", headers: {}, body: ["1"] } } },
    { name: "body not an array", args: { request: { url: "u", method: "GET", headers: {}, body: "abc" } } },
    { name: "no body", args: { request: { url: "u", method: "GET", headers: {} } } },
  ];
  for (const { name, args } of cases) {
    const { window, fetched } = loadBridge(async () => null, async () => frame({ err: "refused" }));
    const outcome = await settle(window.__LUMRA_IPC__.invoke("api_request", args));
    assert.deepEqual(outcome, { reason: "refused" }, name);
    assert.deepEqual(unframe(fetched[0].init.body), { head: { key: KEY, cmd: "api_request", args } }, name);
  }
});

test("a frame over a mebibyte goes in pieces of one, in order, and a refused piece ends the call", async () => {
  const body = Array.from({ length: (5 << 20) / 2 }, (_, i) => (i * 31) & 0xff);
  const answers = [new Uint8Array(), new Uint8Array(), frame({ ok: { status: 200, headers: {}, body: [] } }, [42])];
  const { window, fetched } = loadBridge(async () => null, async () => answers.shift());
  const answer = await window.__LUMRA_IPC__.invoke("api_request", { request: { url: "u", method: "PUT", headers: {}, body } });
  assert.deepEqual(JSON.parse(JSON.stringify(answer)), { status: 200, headers: {}, body: [42] });
  const names = fetched.map((f) => new URL(f.url));
  assert.deepEqual(names.map((u) => u.pathname), ["/__ipc", "/__ipc", "/__ipc"]);
  const upload = names[0].searchParams.get("upload");
  assert.match(upload, /^[0-9a-f]{16}-1$/);
  const total = String(fetched.reduce((sum, f) => sum + f.init.body.length, 0));
  assert.deepEqual(names.map((u) => [u.searchParams.get("upload"), u.searchParams.get("part"), u.searchParams.get("last"), u.searchParams.get("total")]),
    [[upload, "0", "0", total], [upload, "1", "0", total], [upload, "2", "1", total]]);
  assert.deepEqual(fetched.map((f) => f.init.body.length), [1 << 20, 1 << 20, fetched[2].init.body.length]);
  const joined = new Uint8Array(Buffer.concat(fetched.map((f) => Buffer.from(f.init.body))));
  assert.deepEqual(unframe(joined).raw, body);

  const refusing = [new Uint8Array(), frame({ err: "malformed IPC message" })];
  const second = loadBridge(async () => null, async () => refusing.shift());
  const outcome = await settle(second.window.__LUMRA_IPC__.invoke("api_request", { request: { url: "u", method: "PUT", headers: {}, body } }));
  assert.deepEqual(outcome, { reason: "malformed IPC message" });
  assert.equal(second.fetched.length, 2, "nothing is sent after a refused piece");
});

test("a failed or unreadable command-path answer rejects with a text", async () => {
  const cases = [
    { reply: async () => { throw new TypeError("Load failed"); }, reason: "Load failed" },
    { reply: async () => new Uint8Array(Buffer.from("{not json")), reason: /JSON|Unexpected|token/ },
  ];
  for (const { reply, reason } of cases) {
    const { window } = loadBridge(async () => null, reply);
    const outcome = await settle(window.__LUMRA_IPC__.invoke("api_request", { request: {} }));
    assert.equal(typeof outcome.reason, "string");
    if (typeof reason === "string") assert.equal(outcome.reason, reason);
    else assert.match(outcome.reason, reason);
  }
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

// The event script against a stand-in shell that keeps listeners as the native hub does and
// delivers the way the window does: by calling the page's delivery function.
function loadEvents() {
  const calls = [];
  const listeners = [];
  let nextId = 1;
  const window = {
    __LUMRA_IPC__: {
      invoke: async (cmd, args) => {
        calls.push({ cmd, args: JSON.parse(JSON.stringify(args)) });
        if (cmd === "event|listen") {
          if (!/^[A-Za-z0-9:/_-]+$/.test(args.event)) throw "invalid args `event` for command `event|listen`";
          listeners.push({ event: args.event, handler: args.handler, id: nextId });
          return nextId++;
        }
        const index = listeners.findIndex((l) => l.id === args.eventId && l.event === args.event);
        if (index >= 0) listeners.splice(index, 1);
        return null;
      },
    },
  };
  const context = vm.createContext({ window, setTimeout });
  const labels = { window: "main", webview: "main" };
  vm.runInContext(source("events.js").replace("__LUMRA_LABELS__", JSON.stringify(labels)), context);
  const emit = (event, payload) => {
    for (const l of listeners.filter((l) => l.event === event)) {
      window.__LUMRA_DELIVER_EVENT__(l.handler, { event, id: l.id, payload });
    }
  };
  return { window, calls, emit, context };
}

test("listen hands the shell's events to the handler until its unlisten", async () => {
  const { window, calls, emit } = loadEvents();
  const shell = window.__LUMRA_SHELL__;
  assert.equal(shell.windowLabel, "main");
  assert.equal(shell.webviewLabel, "main");
  const seen = [];
  const stopFocus = await shell.listen("lumra:window-focus", (e) => seen.push(["a", e.event, e.payload]));
  await shell.listen("lumra:window-focus", (e) => seen.push(["b", e.event, e.payload]));
  await shell.listen("lumra:window-resized", (e) => seen.push(["r", e.payload.width]));
  emit("lumra:window-focus", null);
  emit("lumra:window-resized", { width: 1300, height: 800 });
  assert.deepEqual(JSON.parse(JSON.stringify(seen)),
    [["a", "lumra:window-focus", null], ["b", "lumra:window-focus", null], ["r", 1300]]);

  seen.length = 0;
  await stopFocus();
  emit("lumra:window-focus", null);
  assert.deepEqual(JSON.parse(JSON.stringify(seen)), [["b", "lumra:window-focus", null]]);
  assert.deepEqual(calls.at(-1), { cmd: "event|unlisten", args: { event: "lumra:window-focus", eventId: 1 } });
  // Handler numbers are the page's own: the shell only ever hears numbers.
  assert.deepEqual(calls.filter((c) => c.cmd === "event|listen").map((c) => typeof c.args.handler), ["number", "number", "number"]);
});

test("a refused listen leaves nothing behind, and one throwing handler does not stop the next", async () => {
  const { window, emit, context } = loadEvents();
  const shell = window.__LUMRA_SHELL__;
  await assert.rejects(shell.listen("not an event!", () => {}), (e) => typeof e === "string");
  await assert.rejects(shell.listen("lumra:window-focus", "not a function"));
  const seen = [];
  const errors = [];
  context.setTimeout = (fn) => { try { fn(); } catch (error) { errors.push(String(error)); } };
  await shell.listen("lumra:window-blur", () => { throw new Error("handler broke"); });
  await shell.listen("lumra:window-blur", () => seen.push("second"));
  emit("lumra:window-blur", null);
  assert.deepEqual(seen, ["second"]);
  assert.deepEqual(errors, ["Error: handler broke"]);
  // Forged deliveries to numbers nobody holds do nothing.
  window.__LUMRA_DELIVER_EVENT__(999, { event: "lumra:window-blur", id: 9, payload: null });
  assert.deepEqual(seen, ["second"]);
});

test("the event entry points cannot be replaced by the page", () => {
  const { window, context } = loadEvents();
  const shell = window.__LUMRA_SHELL__;
  const deliver = window.__LUMRA_DELIVER_EVENT__;
  vm.runInContext(`
    "use strict";
    try { window.__LUMRA_SHELL__ = null; } catch {}
    try { window.__LUMRA_DELIVER_EVENT__ = null; } catch {}
    try { window.__LUMRA_SHELL__.listen = null; } catch {}`, context);
  assert.equal(window.__LUMRA_SHELL__, shell);
  assert.equal(window.__LUMRA_DELIVER_EVENT__, deliver);
  assert.equal(typeof shell.listen, "function");
  assert.equal(Object.isFrozen(shell), true);
});
