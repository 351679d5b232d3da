// Large-body benchmark, run under Xvfb against a local HTTPS stand-in: what a 12 MiB
// api_request costs the window's main thread (CPU time, from the kernel's per-thread account),
// the longest the main loop stood still meanwhile (the window's own timer, test builds only)
// and the peak extra memory of the window's process, each the median of several runs beside
// its goal (memory: the first call's, as later calls reuse what it took). Beside them, the same 12 MiB posted as a message, the way every call used to
// travel, which the native side turns into JSON on the main thread before it can even refuse
// the call's wrong key: the cost the command path takes off the main thread.
import fs from "node:fs";

import { childrenOf, commandOf, desktopBinary, privateEnv } from "../support/desktop.mjs";
import { startTlsService } from "../support/tls_service.mjs";
import { WebDriver, waitInPage } from "../support/webdriver.mjs";

const RUNS = Number(process.env.LUMRA_BENCH_RUNS ?? 5);
const BODY_BYTES = 12 * 1024 * 1024;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const range = (values) => `${Math.min(...values).toFixed(1)}–${Math.max(...values).toFixed(1)}`;

// Time the main thread (its id is the process id) has spent on a CPU, in milliseconds.
const mainThreadCpuMs = (pid) => Number(fs.readFileSync(`/proc/${pid}/task/${pid}/schedstat`, "utf8").split(" ")[0]) / 1e6;
const statusKiB = (pid, field) => Number(new RegExp(`^${field}:\\s+(\\d+) kB`, "m").exec(fs.readFileSync(`/proc/${pid}/status`, "utf8"))[1]);
// Starts a new peak: the kernel sets the high-water mark back to the current resident size.
const resetPeak = (pid) => fs.writeFileSync(`/proc/${pid}/clear_refs`, "5");

const home = privateEnv();
const service = await startTlsService(home.root);
home.env.LUMRA_TEST_API_BASE = service.apiBase;
home.env.LUMRA_TEST_CA_FILE = service.caFile;
const driver = await WebDriver.start(home.env);
try {
  await driver.newSession(desktopBinary);
  await driver.setTimeouts(300000);
  const app = childrenOf(driver.proc.pid).find((pid) => commandOf(pid) === desktopBinary);
  await waitInPage(driver, "return document.readyState === 'complete'");
  await driver.execute(`
    const body = new Array(arguments[0]);
    for (let i = 0; i < body.length; ++i) body[i] = (i * 7919) & 0xff;
    window.__benchBody = body;`, [BODY_BYTES]);

  // One call from the page; `how` picks the way. The window's timer is read before and after.
  const callScript = `
    const [how, url] = arguments;
    const done = arguments[arguments.length - 1];
    const probe = window.webkit.messageHandlers.lumraMainLoop;
    const body = how === "empty" ? [] : window.__benchBody;
    const request = { url, method: "POST", headers: { "Content-Type": "application/octet-stream" }, body };
    (async () => {
      await probe.postMessage("start");
      let ok;
      if (how === "message") {
        const reply = await window.webkit.messageHandlers.lumra.postMessage({ key: "", cmd: "api_request", args: { request } });
        ok = reply && reply.err === "Invalid invocation key";
      } else {
        ok = (await window.__LUMRA_IPC__.invoke("api_request", { request })).status === 200;
      }
      return { ok, loop: await probe.postMessage("end") };
    })().then(done, (error) => done({ ok: false, error: String(error) }));`;

  async function measure(how) {
    resetPeak(app);
    const rssBefore = statusKiB(app, "VmRSS");
    const cpuBefore = mainThreadCpuMs(app);
    const result = await driver.executeAsync(callScript, [how, `${service.apiBase}/uploads`]);
    const cpuMs = mainThreadCpuMs(app) - cpuBefore;
    if (!result.ok) throw new Error(`${how} call failed: ${result.error ?? "unexpected answer"}`);
    return { cpuMs, gapMs: result.loop.maxGapMs, peakExtraMiB: (statusKiB(app, "VmHWM") - rssBefore) / 1024 };
  }

  const empty = [], command = [], message = [];
  for (let i = 0; i < RUNS; ++i) {
    empty.push(await measure("empty"));
    command.push(await measure("command"));
    message.push(await measure("message"));
  }
  // What WebDriver's own round trip costs the main thread is in every figure: take it out.
  const floorCpu = median(empty.map((r) => r.cpuMs));
  const cpu = (runs) => runs.map((r) => Math.max(0, r.cpuMs - floorCpu));
  const bodyMiB = BODY_BYTES / (1024 * 1024);

  console.log(`lumra-desktop large-body benchmark: a ${bodyMiB} MiB api_request from the page, median of ${RUNS} runs under Xvfb`);
  console.log(`(main-thread CPU of an empty api_request through WebDriver, taken out of the figures below: ${floorCpu.toFixed(1)} ms)`);
  const rows = [
    ["main-thread CPU for the call (ms)", cpu(command), 20],
    ["longest main-loop stall (ms)", command.map((r) => r.gapMs), 100],
    // The first call takes the memory; later ones find it free in the process and reuse it.
    ["peak extra memory, first call (MiB)", command.map((r) => r.peakExtraMiB), 3 * bodyMiB, true],
  ];
  for (const [name, values, goal, first] of rows) {
    const value = first ? values[0] : median(values);
    console.log(`${name.padEnd(48)} ${value.toFixed(1).padStart(8)}   goal <= ${String(goal).padEnd(4)} ratio ${(value / goal).toFixed(2)}   range ${range(values)}`);
  }
  console.log("");
  console.log("the same body posted as a message (the old transport), refused at the key check");
  const pairs = [
    ["main-thread CPU (ms)", cpu(command), cpu(message)],
    ["longest main-loop stall (ms)", command.map((r) => r.gapMs), message.map((r) => r.gapMs)],
    ["peak extra memory, median (MiB)", command.map((r) => r.peakExtraMiB), message.map((r) => r.peakExtraMiB)],
  ];
  for (const [name, ours, old] of pairs) {
    console.log(`${name.padEnd(48)} command path ${median(ours).toFixed(1).padStart(8)}   as a message ${median(old).toFixed(1).padStart(8)}   (ranges ${range(ours)} | ${range(old)})`);
  }
} finally {
  await driver.stop();
  await service.close();
  fs.rmSync(home.root, { recursive: true, force: true });
}
