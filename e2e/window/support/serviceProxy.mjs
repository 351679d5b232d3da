// A pass-through in front of lumra-service on the port the window calls (tests only). It wears
// the service's own certificate, so the window's trust is unchanged, and it sees the requests
// in the clear: the test can read what the window sent, and can cut the line at the worst
// moment, after the service has handled a request and before its answer gets back.
import fs from "node:fs";
import https from "node:https";
import path from "node:path";

export class ServiceProxy {
  /** `tlsDir`: the service's tls folder; `target`: its API base (https://127.0.0.1:<port>/api/v1). */
  constructor({ tlsDir, target, port }) {
    this.tls = {
      cert: fs.readFileSync(path.join(tlsDir, "server.pem")),
      key: fs.readFileSync(path.join(tlsDir, "server-key.pem")),
    };
    this.ca = fs.readFileSync(path.join(tlsDir, "ca.pem"));
    this.target = new URL(target).origin;
    this.port = port;
    this.seen = [];
    this.sockets = new Set();
    this.server = null;
    this.cut = null;
  }

  /**
   * The next request for `pathname` reaches the service, but its answer does not come back: the
   * proxy goes down at that moment, as if the service had stopped there. Resolves with the body
   * the window sent.
   */
  cutAfter(pathname) {
    return new Promise((resolve) => {
      this.cut = { pathname, resolve };
    });
  }

  retarget(target) {
    this.target = new URL(target).origin;
  }

  up() {
    this.server = https.createServer(this.tls, (req, res) => this.forward(req, res));
    this.server.on("connection", (socket) => {
      this.sockets.add(socket);
      socket.on("close", () => this.sockets.delete(socket));
    });
    return new Promise((resolve, reject) => {
      this.server.once("error", reject);
      this.server.listen(this.port, "127.0.0.1", resolve);
    });
  }

  /** Stops listening and cuts every open connection: to the window, the service is gone. */
  down() {
    if (!this.server) return Promise.resolve();
    const closed = new Promise((resolve) => this.server.close(resolve));
    for (const socket of this.sockets) socket.destroy();
    this.server = null;
    return closed;
  }

  forward(req, res) {
    const chunks = [];
    req.on("data", (chunk) => chunks.push(chunk));
    req.on("end", () => {
      const body = Buffer.concat(chunks).toString("utf8");
      this.seen.push({ method: req.method, path: req.url, body });
      const headers = { ...req.headers, host: new URL(this.target).host };
      const call = https.request(`${this.target}${req.url}`, { method: req.method, headers, ca: this.ca }, (answer) => {
        const parts = [];
        answer.on("data", (chunk) => parts.push(chunk));
        answer.on("end", () => {
          if (this.cut && new URL(req.url, "https://x").pathname === this.cut.pathname) {
            const { resolve } = this.cut;
            this.cut = null;
            // Down before the line is cut, so a resend finds nothing listening.
            void this.down();
            resolve(body);
            return;
          }
          res.writeHead(answer.statusCode, answer.headers);
          res.end(Buffer.concat(parts));
        });
      });
      call.on("error", () => req.socket.destroy());
      call.end(body);
    });
  }
}
