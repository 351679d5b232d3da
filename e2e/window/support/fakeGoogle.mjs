// Google's side of the desktop sign-in, with no internet: the authorization step is played by
// a "browser" script registered as the https handler, the token endpoint and key set by a small
// HTTP server on loopback (the service accepts plain http there). The two share a folder:
// the browser writes each code it issues with the challenge it was issued for, and the token
// endpoint only exchanges a code whose verifier hashes to that challenge.
import { createHash, generateKeyPairSync, sign } from "node:crypto";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";

const b64url = (bytes) => Buffer.from(bytes).toString("base64url");

export const GOOGLE_ISSUER = "https://accounts.google.com";

export async function startFakeGoogle({ dir, clientId, account }) {
  const { privateKey, publicKey } = generateKeyPairSync("rsa", { modulusLength: 2048 });
  const jwk = { ...publicKey.export({ format: "jwk" }), kid: "kunci-e2e", alg: "RS256", use: "sig" };
  const exchanges = [];
  const grantsDir = path.join(dir, "grants");
  fs.mkdirSync(grantsDir, { recursive: true });

  function idToken() {
    const now = Math.floor(Date.now() / 1000);
    const header = b64url(JSON.stringify({ alg: "RS256", kid: jwk.kid, typ: "JWT" }));
    const claims = b64url(JSON.stringify({
      iss: GOOGLE_ISSUER, aud: clientId, sub: account.sub, email: account.email, email_verified: true,
      name: account.name, iat: now, exp: now + 3600,
    }));
    return `${header}.${claims}.${b64url(sign("sha256", Buffer.from(`${header}.${claims}`), privateKey))}`;
  }

  function exchange(form) {
    const code = form.get("code") ?? "";
    const grantFile = path.join(grantsDir, `${createHash("sha256").update(code).digest("hex")}.json`);
    if (!fs.existsSync(grantFile)) return { status: 400, body: { error: "invalid_grant" } };
    const grant = JSON.parse(fs.readFileSync(grantFile, "utf8"));
    fs.rmSync(grantFile);  // a code is good once
    const challenge = b64url(createHash("sha256").update(form.get("code_verifier") ?? "").digest());
    const valid = form.get("grant_type") === "authorization_code" && form.get("client_id") === clientId &&
      form.get("redirect_uri") === grant.redirect_uri && challenge === grant.code_challenge;
    return valid ? { status: 200, body: { id_token: idToken(), token_type: "Bearer" } }
      : { status: 400, body: { error: "invalid_grant" } };
  }

  const server = http.createServer((req, res) => {
    let body = "";
    req.on("data", (chunk) => (body += chunk));
    req.on("end", () => {
      let answer = { status: 404, body: {} };
      if (req.method === "GET" && req.url === "/jwks") answer = { status: 200, body: { keys: [jwk] } };
      if (req.method === "POST" && req.url === "/token") {
        const form = new URLSearchParams(body);
        answer = exchange(form);
        exchanges.push({ form: Object.fromEntries(form), status: answer.status });
      }
      res.writeHead(answer.status, { "content-type": "application/json" });
      res.end(JSON.stringify(answer.body));
    });
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const origin = `http://127.0.0.1:${server.address().port}`;
  return {
    grantsDir,
    exchanges,
    serviceArgs: [
      "--google-client-id", clientId, "--google-token-endpoint", `${origin}/token`, "--google-jwks-url", `${origin}/jwks`,
    ],
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

/**
 * Makes the browser script the desktop's https handler for the private home: a .desktop entry
 * and mimeapps.list, so that the shell's URL opener really starts it. `modeFile` tells it how
 * the learner answers Google; what it saw and was answered goes to `logFile`.
 */
export function installFakeBrowser(home, { grantsDir, modeFile, logFile }) {
  const script = new URL("./fakeBrowser.mjs", import.meta.url).pathname;
  const launcher = path.join(home.root, "fake-browser");
  fs.writeFileSync(launcher,
    `#!/bin/sh\nexec '${process.execPath}' '${script}' '${grantsDir}' '${modeFile}' '${logFile}' "$1"\n`, { mode: 0o755 });
  const applications = path.join(home.dataHome, "applications");
  fs.mkdirSync(applications, { recursive: true });
  fs.writeFileSync(path.join(applications, "lumra-fake-browser.desktop"),
    `[Desktop Entry]\nType=Application\nName=Fake browser\nExec=${launcher} %u\nNoDisplay=true\n` +
    "MimeType=x-scheme-handler/https;x-scheme-handler/http;\n");
  fs.mkdirSync(home.env.XDG_CONFIG_HOME, { recursive: true });
  fs.writeFileSync(path.join(home.env.XDG_CONFIG_HOME, "mimeapps.list"),
    "[Default Applications]\nx-scheme-handler/https=lumra-fake-browser.desktop\n" +
    "x-scheme-handler/http=lumra-fake-browser.desktop\n");
}
