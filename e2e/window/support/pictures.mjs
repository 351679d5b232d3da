// Pictures in the real window: whether one has really arrived and decoded, and an HTTPS server
// on the service's own address whose certificate no CA of the build signed (tests only).
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import https from "node:https";
import os from "node:os";
import path from "node:path";

import { ELEMENT } from "./learnerWindow.mjs";

const SETTLED = `
  const img = arguments[0];
  img.scrollIntoView({ block: "center" });
  return img.complete ? [img.naturalWidth, img.naturalHeight] : null;`;

/**
 * Brings the visible picture `selector` into view (pictures load lazily) and waits until the
 * view is done with it; resolves with its natural [width, height], [0, 0] when it failed.
 */
export async function pictureSize(learner, selector) {
  const id = await learner.find(selector);
  return learner.waitUntil(SETTLED, `the picture ${selector} to settle`, { args: [{ [ELEMENT]: id }] });
}

/**
 * Puts a new picture with this address at the top of the page's workspace, where a screenshot
 * shows it, and waits for it to load or fail.
 */
export async function freshPictureSize(learner, src) {
  await learner.driver.execute(
    `const img = document.createElement("img");
     img.className = "test-picture";
     img.style.cssText = "display: block; width: 360px; min-height: 40px; border: 2px dashed #6256d9";
     img.alt = "gambar uji";
     img.src = arguments[0];
     const workspace = document.getElementById("workspace-content") ?? document.body;
     workspace.prepend(img);
     img.scrollIntoView({ block: "start" });`,
    [src],
  );
  return learner.waitUntil(
    `const img = [...document.querySelectorAll("img.test-picture")].find((i) => i.getAttribute("src") === arguments[0]);
     return img && img.complete ? [img.naturalWidth, img.naturalHeight] : null;`,
    `the picture ${src} to settle`,
    { args: [src] },
  );
}

/**
 * Listens on 127.0.0.1:`port` with a self-signed certificate for localhost made for this run,
 * and answers every request with `png`. Counts TLS handshakes begun and requests served.
 */
export class ImpostorServer {
  constructor({ port, png }) {
    this.port = port;
    this.png = png;
    this.folder = fs.mkdtempSync(path.join(os.tmpdir(), "lumra-impostor-"));
    const key = path.join(this.folder, "key.pem");
    const cert = path.join(this.folder, "cert.pem");
    execFileSync("openssl", [
      "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
      "-keyout", key, "-out", cert, "-days", "1", "-subj", "/CN=localhost",
      "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1",
    ], { stdio: "ignore" });
    this.tls = { key: fs.readFileSync(key), cert: fs.readFileSync(cert) };
    this.connections = 0;
    this.requests = [];
  }

  up() {
    this.server = https.createServer(this.tls, (req, res) => {
      this.requests.push(req.url);
      res.writeHead(200, { "content-type": "image/png", "content-length": this.png.length });
      res.end(this.png);
    });
    this.server.on("connection", () => (this.connections += 1));
    return new Promise((resolve, reject) => {
      this.server.once("error", reject);
      this.server.listen(this.port, "127.0.0.1", resolve);
    });
  }

  down() {
    fs.rmSync(this.folder, { recursive: true, force: true });
    if (!this.server) return Promise.resolve();
    const closed = new Promise((resolve) => this.server.close(resolve));
    this.server.closeAllConnections();
    this.server = null;
    return closed;
  }
}
