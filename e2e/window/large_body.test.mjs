// A 12 MiB api_request through the real window: it reaches the service byte for byte, and the
// window's main loop keeps turning meanwhile. Before the bridge had a path of its own for
// api_request, the body's twelve million numbers became JavaScript values on the main thread
// and the window froze for a second or more. The timer is the window's own (test builds only):
// the page's timers run in another process and would not see the main loop stall.
import assert from "node:assert/strict";
import { createHash } from "node:crypto";
import { test } from "node:test";

import { useWindowSuite } from "./support/windowSuite.mjs";

const BODY_BYTES = 12 * 1024 * 1024;
const MAX_MAIN_LOOP_GAP_MS = 100;

let service;
let driver;
useWindowSuite({
  service: "stand-in",
  windowManager: false,
  async ready(suite) {
    ({ service } = suite);
    ({ driver } = suite.learner);
    // Twelve million numbers take a while to build in the page and to send.
    await driver.setTimeouts(180000);
  },
});

// The same bytes the page sends, for comparing digests.
function pattern(size) {
  const bytes = Buffer.alloc(size);
  for (let i = 0; i < size; ++i) bytes[i] = (i * 7919 + (i >> 8)) & 0xff;
  return bytes;
}

test("a 12 MiB api_request completes and the main loop turns at least every 100 ms meanwhile", async (t) => {
  const result = await driver.executeAsync(`
    const [url, size] = arguments;
    const done = arguments[arguments.length - 1];
    const probe = window.webkit.messageHandlers.lumraMainLoop;
    (async () => {
      const body = new Array(size);
      for (let i = 0; i < size; ++i) body[i] = (i * 7919 + (i >> 8)) & 0xff;
      await probe.postMessage("start");
      const answer = await window.__LUMRA_IPC__.invoke("api_request", {
        request: { url, method: "POST", headers: { "Content-Type": "application/octet-stream" }, body },
      });
      const loop = await probe.postMessage("end");
      return {
        status: answer.status,
        envelope: JSON.parse(new TextDecoder().decode(new Uint8Array(answer.body))),
        bodyIsArray: Array.isArray(answer.body),
        loop,
      };
    })().then(done, (error) => done({ error: String(error) }));`, [`${service.apiBase}/uploads`, BODY_BYTES]);

  assert.equal(result.error, undefined, result.error);
  t.diagnostic(`main loop during the upload: ${JSON.stringify(result.loop)}`);
  assert.equal(result.status, 200);
  assert.equal(result.bodyIsArray, true);
  assert.deepEqual(result.envelope.data, { echo: "/api/v1/uploads", method: "POST" });
  const received = service.requests.find((r) => r.url === "/api/v1/uploads");
  assert.ok(received, "the service received the upload");
  assert.equal(received.size, BODY_BYTES);
  assert.equal(received.sha256, createHash("sha256").update(pattern(BODY_BYTES)).digest("hex"));
  assert.ok(result.loop.ticks > 0, `the main loop's timer ran: ${JSON.stringify(result.loop)}`);
  assert.ok(result.loop.maxGapMs <= MAX_MAIN_LOOP_GAP_MS,
    `the main loop stood still for ${result.loop.maxGapMs.toFixed(1)} ms during the upload`);
});
