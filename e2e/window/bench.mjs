// Window benchmark, run under Xvfb: start-up time to the page's script, memory of the process
// tree after load, the stripped executable's size and the bundle's decompression time, each the
// median of five runs next to its goal.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

import { childrenOf, commandOf, desktopBinary, privateEnv, processTree } from "./support/desktop.mjs";
import { WebDriver, waitInPage } from "./support/webdriver.mjs";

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

function pssKiB(pid) {
  try {
    const rollup = fs.readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
    return Number(/^Pss:\s+(\d+) kB/m.exec(rollup)?.[1] ?? 0);
  } catch {
    return 0;
  }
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
    const tree = processTree(app);
    const perProcess = tree.map((pid) => [path.basename(commandOf(pid)), pssKiB(pid) / 1024]);
    return {
      toScriptMs: timing.scriptRan - startedAt,
      toNavigationMs: timing.navigationStart - startedAt,
      pssMiB: perProcess.reduce((sum, [, mib]) => sum + mib, 0),
      perProcess,
    };
  } finally {
    await driver.stop();
    fs.rmSync(home.root, { recursive: true, force: true });
  }
}

const runs = [];
for (let i = 0; i < RUNS; ++i) runs.push(await oneRun());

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
