// Window benchmark, run under Xvfb: start-up time to navigation and to the page's script, the
// page's own time from navigation to DOMContentLoaded, memory of the process tree after load,
// the stripped executable's size and the bundle's decompression time, each the median of five
// runs. Start-up and memory are also measured, in alternate runs, for a bare WebKitGTK window
// with the same view settings: the floor any window built on WebKitGTK stands on here, so what
// lumra-desktop adds shows apart from what the platform costs, and the goals are ratios to it.
// With a lumra-service to start (LUMRA_SERVICE_BIN), it also times a signed-in start: process
// start to the dashboard shown with the service's data.
import { execFileSync, spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

import { childrenOf, commandOf, desktopBinary, isAlive, privateEnv, waitFor } from "../support/desktop.mjs";
import { LearnerWindow } from "../support/learnerWindow.mjs";
import { serviceTls, startLiveService } from "../support/liveService.mjs";
import { WebDriver, waitInPage } from "../support/webdriver.mjs";
import { describeTree, treePss } from "./processMemory.mjs";

const RUNS = 5;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// When the kernel started the process, as epoch milliseconds (to about 10 ms): its start in
// clock ticks after boot, with the boot moment taken from the uptime counter.
const TICKS_PER_SECOND = Number(execFileSync("getconf", ["CLK_TCK"], { encoding: "utf8" }));
function processStartEpochMs(pid) {
  const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
  const startTicks = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[19]);
  const uptimeMs = Number(fs.readFileSync("/proc/uptime", "utf8").split(" ")[0]) * 1000;
  const bootEpochMs = Date.now() - uptimeMs;
  return bootEpochMs + (startTicks * 1000) / TICKS_PER_SECOND;
}

const bareBinary = process.env.LUMRA_BARE_WEBKIT_BIN;

async function oneRun() {
  const home = privateEnv();
  const driver = await WebDriver.start(home.env);
  try {
    await driver.newSession(desktopBinary);
    await driver.setTimeouts(30000);
    // The bundle is a module script: it has run by the time DOMContentLoaded fires.
    const timing = await waitInPage(driver, `
      const t = performance.timing;
      if (t.domContentLoadedEventStart === 0) return null;
      return { scriptRan: t.domContentLoadedEventStart, navigationStart: t.navigationStart };`);
    const app = childrenOf(driver.proc.pid).find((pid) => commandOf(pid) === desktopBinary);
    const startedAt = processStartEpochMs(app);
    await new Promise((r) => setTimeout(r, 5000));
    return {
      toScriptMs: timing.scriptRan - startedAt,
      toNavigationMs: timing.navigationStart - startedAt,
      navigationToLoadedMs: timing.scriptRan - timing.navigationStart,
      ...treePss(app),
    };
  } finally {
    await driver.stop();
    fs.rmSync(home.root, { recursive: true, force: true });
  }
}

// The bare window reports its page's timing on its standard output.
async function bareRun() {
  const home = privateEnv();
  const child = spawn(bareBinary, [path.join(home.root, "profile")], { env: home.env, stdio: ["ignore", "pipe", "ignore"] });
  try {
    const line = await new Promise((resolve, reject) => {
      let out = "";
      const timer = setTimeout(() => reject(new Error("the bare WebKitGTK window did not run its script")), 30000);
      child.stdout.on("data", (chunk) => {
        out += chunk;
        if (out.includes("\n")) {
          clearTimeout(timer);
          resolve(out.split("\n")[0]);
        }
      });
      child.once("exit", () => reject(new Error("the bare WebKitGTK window ended early")));
    });
    const [scriptRan, navigationStart] = line.split(" ").slice(2).map(Number);
    const startedAt = processStartEpochMs(child.pid);
    await new Promise((r) => setTimeout(r, 5000));
    return {
      toScriptMs: scriptRan - startedAt,
      toNavigationMs: navigationStart - startedAt,
      navigationToLoadedMs: scriptRan - navigationStart,
      ...treePss(child.pid),
    };
  } finally {
    child.kill("SIGTERM");
    await new Promise((r) => (child.exitCode === null ? child.once("exit", r) : r()));
    fs.rmSync(home.root, { recursive: true, force: true });
  }
}

// The moment (epoch ms, the page's clock) the dashboard first showed the service's data: watched
// from inside the page at every frame, so the figure does not depend on how often WebDriver asks.
const DASHBOARD_SHOWN_SCRIPT = `
  const done = arguments[arguments.length - 1];
  const shown = () => document.querySelector(".dashboard .summary-tiles") !== null;
  if (shown()) return done({ already: true });
  const look = () => (shown() ? done({ at: performance.timeOrigin + performance.now(), navigationStart: performance.timing.navigationStart }) : requestAnimationFrame(look));
  requestAnimationFrame(look);`;

// A learner registered once in a first window; every run then starts the program signed in, as
// the next day's start does, with the service on this machine.
async function signedInRuns(count) {
  const serviceData = fs.mkdtempSync(path.join(os.tmpdir(), "lumra-bench-service-"));
  const service = await startLiveService(serviceData);
  const home = privateEnv({ LUMRA_TEST_CA_FILE: serviceTls(serviceData).caFile });
  const results = [];
  try {
    const first = await LearnerWindow.open(home, path.join(os.tmpdir(), `lumra-bench-shots-${process.pid}`));
    await first.click(".dashboard-side a", "Buat akun");
    await first.fill("Nama lengkap", "Sari Wulandari");
    await first.fill("Email", "sari@lumra.test");
    await first.fill("Kata sandi", "rahasia-sari-2026");
    await first.click("button", "Daftar sekarang");
    await first.find(".dashboard .summary-tiles");
    await first.quit();
    for (let i = 0; i < count; ++i) {
      const driver = await WebDriver.start(home.env);
      try {
        await driver.newSession(desktopBinary);
        await driver.setTimeouts(30000);
        const app = childrenOf(driver.proc.pid).find((pid) => commandOf(pid) === desktopBinary);
        const startedAt = processStartEpochMs(app);
        const shown = await driver.executeAsync(DASHBOARD_SHOWN_SCRIPT);
        // Shown before the first look cannot be timed; such a run is left out and said so.
        results.push(shown.already ? null : { fromStart: shown.at - startedAt, fromNavigation: shown.at - shown.navigationStart });
      } finally {
        const app = childrenOf(driver.proc.pid).find((pid) => commandOf(pid) === desktopBinary);
        await driver.stop();
        // The next run uses the same home: this one must be gone, or it would take that launch.
        if (app) await waitFor(() => !isAlive(app), { timeout: 15000, what: "the program to end" });
      }
    }
  } finally {
    await service.stop();
    fs.rmSync(serviceData, { recursive: true, force: true });
    fs.rmSync(home.root, { recursive: true, force: true });
  }
  return results;
}

const runs = [];
const bareRuns = [];
for (let i = 0; i < RUNS; ++i) {
  runs.push(await oneRun());
  if (bareBinary) bareRuns.push(await bareRun());
}
const dashboardRuns = process.env.LUMRA_SERVICE_BIN ? await signedInRuns(RUNS) : [];

const stripped = path.join(os.tmpdir(), `lumra-desktop-stripped-${process.pid}`);
execFileSync("strip", ["-o", stripped, desktopBinary]);
const strippedMiB = fs.statSync(stripped).size / (1024 * 1024);
fs.rmSync(stripped);

const decompressOutput = execFileSync(process.env.LUMRA_DECOMPRESS_BENCH, { encoding: "utf8" });
const decompressMs = Number(/decompress_ms_median ([\d.]+)/.exec(decompressOutput)[1]);

const fixed = (value, width = 8) => value.toFixed(1).padStart(width);
const load = os.loadavg().map((l) => l.toFixed(2)).join(" ");
console.log(`lumra-desktop window benchmark, median of ${RUNS} runs under Xvfb (load average ${load} at the end)`);
// Each program of the tree by its median over the runs, so a difference shows where it lives.
const perProgram = (all) => {
  const names = [...new Set(all.flatMap((r) => r.perProcess.map(([name]) => name)))];
  return names.map((name) => [name, median(all.map((r) => r.perProcess.filter(([n]) => n === name).reduce((sum, [, mib]) => sum + mib, 0)))]);
};
console.log(`process tree PSS by program (medians): ${describeTree(perProgram(runs))}`);
if (bareRuns.length) console.log(`bare WebKitGTK window, same view settings, alternate runs: ${describeTree(perProgram(bareRuns))}`);
process.stdout.write(decompressOutput.split("\n").filter((l) => !l.startsWith("decompress_ms")).join("\n"));
console.log("");

// Each goal beside its figure: a ratio to the bare window, or (without it) an absolute bound.
const rows = [
  ["start to navigation (ms)", (r) => r.toNavigationMs, { ratio: 1.05 }],
  ["start to page script (ms)", (r) => r.toScriptMs, { ratio: 1.1 }],
  ["navigation to DOMContentLoaded (ms)", (r) => r.navigationToLoadedMs, { at_most: 60 }],
  ["process tree PSS 5 s after load (MiB)", (r) => r.pssMiB, { ratio: 1.1 }],
];
for (const [name, pick, goal] of rows) {
  const ours = median(runs.map(pick));
  const floor = bareRuns.length ? median(bareRuns.map(pick)) : null;
  const bare = floor === null ? "" : `bare ${fixed(floor)}   ratio ${(ours / floor).toFixed(2)}`;
  const judged = goal.ratio && floor !== null ? `goal ratio <= ${goal.ratio.toFixed(2)}` : `goal <= ${goal.at_most ?? "-"}`;
  console.log(`${name.padEnd(40)} lumra-desktop ${fixed(ours)}   ${bare.padEnd(32)} ${judged}`);
}
for (const [name, value, goal] of [["stripped executable (MiB)", strippedMiB, 4], ["bundle decompression (ms)", decompressMs, 10]]) {
  console.log(`${name.padEnd(40)} lumra-desktop ${fixed(value)}   ${"".padEnd(32)} goal <= ${goal}`);
}
if (dashboardRuns.length) {
  // Beside the bare window's start to its script: the platform's part of a start.
  const timed = dashboardRuns.filter((v) => v !== null);
  const shown = (pick) => (timed.length ? fixed(median(timed.map(pick))) : "       -");
  const floor = bareRuns.length ? `(bare window to its script ${fixed(median(bareRuns.map((r) => r.toScriptMs))).trim()})` : "";
  console.log(`${"start to signed-in dashboard with data (ms)".padEnd(40)} lumra-desktop ${shown((v) => v.fromStart)}   ${floor}`);
  console.log(`${"  of which from navigation (ms)".padEnd(40)} lumra-desktop ${shown((v) => v.fromNavigation)}`);
  console.log(`per signed-in run (ms from start / from navigation): ${dashboardRuns.map((v) => (v === null ? "shown before the first look" : `${v.fromStart.toFixed(0)}/${v.fromNavigation.toFixed(0)}`)).join(", ")}`);
}
console.log(`per run (ms to navigation / to script): ${runs.map((r) => `${r.toNavigationMs.toFixed(0)}/${r.toScriptMs.toFixed(0)}`).join(", ")}`);
if (bareRuns.length) console.log(`per bare run (ms to navigation / to script): ${bareRuns.map((r) => `${r.toNavigationMs.toFixed(0)}/${r.toScriptMs.toFixed(0)}`).join(", ")}`);
