// Window benchmark, run under Xvfb: start-up time to the page's script, memory of the process
// tree after load, the stripped executable's size and the bundle's decompression time, each the
// median of five runs next to its goal. Start-up and memory are also measured, in alternate
// runs, for a bare WebKitGTK window with the same view settings: the floor any window built on
// WebKitGTK stands on here, so what lumra-desktop adds shows apart from what the platform costs.
import { execFileSync, spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

import { childrenOf, commandOf, desktopBinary, privateEnv, processTree } from "../support/desktop.mjs";
import { WebDriver, waitInPage } from "../support/webdriver.mjs";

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

function pssKiB(pid) {
  try {
    const rollup = fs.readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
    return Number(/^Pss:\s+(\d+) kB/m.exec(rollup)?.[1] ?? 0);
  } catch {
    return 0;
  }
}

function treePss(pid) {
  const perProcess = processTree(pid).map((p) => [path.basename(commandOf(p)), pssKiB(p) / 1024]);
  return { pssMiB: perProcess.reduce((sum, [, mib]) => sum + mib, 0), perProcess };
}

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
    return { toScriptMs: scriptRan - startedAt, toNavigationMs: navigationStart - startedAt, ...treePss(child.pid) };
  } finally {
    child.kill("SIGTERM");
    await new Promise((r) => (child.exitCode === null ? child.once("exit", r) : r()));
    fs.rmSync(home.root, { recursive: true, force: true });
  }
}

const runs = [];
const bareRuns = [];
for (let i = 0; i < RUNS; ++i) {
  runs.push(await oneRun());
  if (bareBinary) bareRuns.push(await bareRun());
}

const stripped = path.join(os.tmpdir(), `lumra-desktop-stripped-${process.pid}`);
execFileSync("strip", ["-o", stripped, desktopBinary]);
const strippedMiB = fs.statSync(stripped).size / (1024 * 1024);
fs.rmSync(stripped);

const decompressOutput = execFileSync(process.env.LUMRA_DECOMPRESS_BENCH, { encoding: "utf8" });
const decompressMs = Number(/decompress_ms_median ([\d.]+)/.exec(decompressOutput)[1]);

const rows = [
  ["start to page script (ms)", median(runs.map((r) => r.toScriptMs)), 400],
  ["  of which start to navigation (ms)", median(runs.map((r) => r.toNavigationMs)), 400],
  ["process tree PSS 5 s after load (MiB)", median(runs.map((r) => r.pssMiB)), 200],
  ["stripped executable (MiB)", strippedMiB, 4],
  ["bundle decompression (ms)", decompressMs, 10],
];
console.log(`lumra-desktop window benchmark, median of ${RUNS} runs under Xvfb`);
console.log(`process tree PSS of the first run: ${runs[0].perProcess.map(([n, m]) => `${n} ${m.toFixed(1)} MiB`).join(", ")}`);
process.stdout.write(decompressOutput.split("\n").filter((l) => !l.startsWith("decompress_ms")).join("\n"));
console.log("");
for (const [name, value, goal] of rows) {
  console.log(`${name.padEnd(40)} ${value.toFixed(2).padStart(10)}   goal <= ${String(goal).padEnd(5)} ratio ${(value / goal).toFixed(2)}`);
}
console.log(`per run (ms to script): ${runs.map((r) => r.toScriptMs).join(", ")}`);
if (bareRuns.length) {
  console.log("");
  console.log(`bare WebKitGTK window, same view settings, alternate runs (process tree of the first: ${bareRuns[0].perProcess.map(([n, m]) => `${n} ${m.toFixed(1)} MiB`).join(", ")})`);
  const pairs = [
    ["start to page script (ms)", (r) => r.toScriptMs],
    ["  of which start to navigation (ms)", (r) => r.toNavigationMs],
    ["process tree PSS 5 s after load (MiB)", (r) => r.pssMiB],
  ];
  for (const [name, pick] of pairs) {
    const ours = median(runs.map(pick));
    const floor = median(bareRuns.map(pick));
    console.log(`${name.padEnd(40)} lumra-desktop ${ours.toFixed(1).padStart(8)}   bare ${floor.toFixed(1).padStart(8)}   ratio ${(ours / floor).toFixed(2)}`);
  }
  console.log(`per bare run (ms to script): ${bareRuns.map((r) => r.toScriptMs).join(", ")}`);
}
