// A small W3C WebDriver client for WebKitWebDriver, which launches the automation-enabled
// desktop build itself and drives its one web view.
import { spawn } from "node:child_process";
import net from "node:net";

export async function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function waitForStatus(base, deadline) {
  while (Date.now() < deadline) {
    try {
      const res = await fetch(`${base}/status`);
      if (res.ok) return;
    } catch {
      // not listening yet
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error("WebKitWebDriver did not start");
}

export class WebDriver {
  static async start(env) {
    const port = await freePort();
    const proc = spawn("WebKitWebDriver", [`--port=${port}`], { env, stdio: ["ignore", "ignore", "pipe"] });
    let log = "";
    proc.stderr.on("data", (chunk) => (log += chunk));
    const driver = new WebDriver(proc, `http://127.0.0.1:${port}`, () => log);
    await waitForStatus(driver.base, Date.now() + 20000);
    return driver;
  }

  constructor(proc, base, log) {
    this.proc = proc;
    this.base = base;
    this.log = log;
    this.session = null;
  }

  async request(method, path, body) {
    const res = await fetch(`${this.base}${path}`, {
      method,
      headers: body === undefined ? {} : { "content-type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const payload = await res.json();
    if (!res.ok) {
      const { error, message } = payload.value ?? {};
      throw new Error(`WebDriver ${method} ${path}: ${error}: ${message}`);
    }
    return payload.value;
  }

  async newSession(binary, args = ["--automation"]) {
    const value = await this.request("POST", "/session", {
      capabilities: { alwaysMatch: { "webkitgtk:browserOptions": { binary, args } } },
    });
    this.session = value.sessionId;
    return value;
  }

  s(path) {
    return `/session/${this.session}${path}`;
  }

  execute(script, args = []) {
    return this.request("POST", this.s("/execute/sync"), { script, args });
  }

  // The script's last argument is the callback that ends it.
  executeAsync(script, args = []) {
    return this.request("POST", this.s("/execute/async"), { script, args });
  }

  setTimeouts(ms) {
    return this.request("POST", this.s("/timeouts"), { script: ms, pageLoad: ms, implicit: 0 });
  }

  windowRect() {
    return this.request("GET", this.s("/window/rect"));
  }

  setWindowRect(rect) {
    return this.request("POST", this.s("/window/rect"), rect);
  }

  title() {
    return this.request("GET", this.s("/title"));
  }

  url() {
    return this.request("GET", this.s("/url"));
  }

  async stop() {
    if (this.session) {
      await this.request("DELETE", this.s("")).catch(() => {});
      this.session = null;
    }
    this.proc.kill("SIGTERM");
  }
}

// Polls an in-page condition until it returns something truthy.
export async function waitInPage(driver, script, { timeout = 30000, args = [] } = {}) {
  const deadline = Date.now() + timeout;
  let last;
  while (Date.now() < deadline) {
    try {
      last = await driver.execute(script, args);
      if (last) return last;
    } catch (error) {
      last = error;
    }
    await new Promise((r) => setTimeout(r, 200));
  }
  throw new Error(`page condition not met: ${script} (last: ${last})`);
}
