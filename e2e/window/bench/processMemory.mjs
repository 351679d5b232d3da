// Memory of a process tree as the benchmarks count it: the proportional set size (PSS) of every
// process in it, so pages shared with other processes count by their share only.
import fs from "node:fs";
import path from "node:path";

import { commandOf, processTree } from "../support/desktop.mjs";

function pssKiB(pid) {
  try {
    const rollup = fs.readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
    return Number(/^Pss:\s+(\d+) kB/m.exec(rollup)?.[1] ?? 0);
  } catch {
    return 0;
  }
}

/** { pssMiB, perProcess: [[program name, MiB], …] } of `pid` and everything below it. */
export function treePss(pid) {
  const perProcess = processTree(pid).map((p) => [path.basename(commandOf(p)), pssKiB(p) / 1024]);
  return { pssMiB: perProcess.reduce((sum, [, mib]) => sum + mib, 0), perProcess };
}

export function describeTree(perProcess) {
  return perProcess.map(([name, mib]) => `${name} ${mib.toFixed(1)} MiB`).join(", ");
}
