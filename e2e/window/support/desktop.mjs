// What every window test needs: the executable, a private home for one run, the X display's
// window manager, and helpers to look at processes and windows.
import { execFileSync, spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

export const desktopBinary = process.env.LUMRA_DESKTOP_BIN;
export const artifactsDir = path.join(process.env.LUMRA_BINARY_DIR ?? os.tmpdir(), "e2e-artifacts");
export const identifier = process.env.LUMRA_APP_IDENTIFIER ?? "id.lumra.desktop";

// A fresh data home and runtime folder, so runs never meet each other or the user's own copy.
export function privateEnv(extra = {}) {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), "lumra-window-"));
  const dataHome = path.join(root, "data");
  const runtimeDir = path.join(root, "run");
  fs.mkdirSync(dataHome);
  fs.mkdirSync(runtimeDir, { mode: 0o700 });
  const env = {
    ...process.env,
    XDG_DATA_HOME: dataHome,
    XDG_RUNTIME_DIR: runtimeDir,
    XDG_CONFIG_HOME: path.join(root, "config"),
    XDG_CACHE_HOME: path.join(root, "cache"),
    ...extra,
  };
  return { root, dataHome, runtimeDir, dataDir: path.join(dataHome, identifier), env };
}

let windowManager = null;
// Minimising and the focus hand-over only mean something under a window manager.
export function startWindowManager() {
  if (windowManager || spawnSync("sh", ["-c", "command -v openbox"]).status !== 0) return windowManager !== null;
  windowManager = spawn("openbox", ["--sm-disable"], { stdio: "ignore" });
  // Ready once it has announced itself on the root window.
  for (let i = 0; i < 100; ++i) {
    const check = spawnSync("xprop", ["-root", "_NET_SUPPORTING_WM_CHECK"], { encoding: "utf8" }).stdout;
    if (check.includes("window id")) return true;
    execFileSync("sleep", ["0.1"]);
  }
  throw new Error("openbox did not start");
}
export function stopWindowManager() {
  windowManager?.kill("SIGTERM");
  windowManager = null;
}

export function xdotool(...args) {
  const result = spawnSync("xdotool", args, { encoding: "utf8" });
  return result.status === 0 ? result.stdout.trim() : null;
}

export async function waitFor(check, { timeout = 30000, what = "condition" } = {}) {
  const deadline = Date.now() + timeout;
  while (Date.now() < deadline) {
    const value = await check();
    if (value) return value;
    await new Promise((r) => setTimeout(r, 200));
  }
  throw new Error(`timed out waiting for ${what}`);
}

// The visible top-level window titled exactly "Lumra" whose process is pid (any, when omitted).
export function lumraWindow(pid) {
  const ids = xdotool("search", "--onlyvisible", "--name", "^Lumra$");
  if (!ids) return null;
  for (const id of ids.split("\n")) {
    if (pid === undefined || xdotool("getwindowpid", id) === String(pid)) return id;
  }
  return null;
}

export function windowState(id) {
  return spawnSync("xprop", ["-id", id, "_NET_WM_STATE"], { encoding: "utf8" }).stdout;
}

export function childrenOf(pid) {
  const kids = [];
  for (const entry of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, "utf8");
      const ppid = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      if (ppid === pid) kids.push(Number(entry));
    } catch {
      // gone meanwhile
    }
  }
  return kids;
}

export function processTree(pid) {
  const all = [pid];
  for (let i = 0; i < all.length; ++i) all.push(...childrenOf(all[i]));
  return all;
}

export function isAlive(pid) {
  try {
    const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
    return stat.slice(stat.lastIndexOf(")") + 2)[0] !== "Z";
  } catch {
    return false;
  }
}

export function commandOf(pid) {
  try {
    return fs.readFileSync(`/proc/${pid}/cmdline`, "utf8").split("\0")[0];
  } catch {
    return "";
  }
}

// Starts the program directly (no WebDriver) and collects its exit status and error output.
export function launch(env, args = []) {
  const child = spawn(desktopBinary, args, { env, stdio: ["ignore", "pipe", "pipe"] });
  let stderr = "";
  let stdout = "";
  child.stdout.on("data", (c) => (stdout += c));
  child.stderr.on("data", (c) => (stderr += c));
  const exited = new Promise((resolve) => child.on("exit", (code, signal) => resolve({ code, signal, stderr, stdout })));
  return { child, exited: exited.then((r) => ({ ...r, stderr, stdout })) };
}

// Saves a PNG of one X window ("root" for the whole screen) among the test artifacts.
export function screenshot(window, name) {
  fs.mkdirSync(artifactsDir, { recursive: true });
  const file = path.join(artifactsDir, name);
  const result = spawnSync("import", ["-window", window, file]);
  return result.status === 0 && fs.statSync(file).size > 0 ? file : null;
}
