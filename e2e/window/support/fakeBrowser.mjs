// The "browser" the URL opener starts for the Google sign-in (tests only):
//   fakeBrowser.mjs <grants dir> <mode file> <log file> <url>
// It checks the authorization URL as Google would read it, then answers the way the mode file
// says the learner did: "approve", "cancel", or "wrong-state-then-approve" (a forged callback
// first, then the real one). Each callback's status and page heading is appended to the log.
import { createHash, randomBytes } from "node:crypto";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";

const [grantsDir, modeFile, logFile, address] = process.argv.slice(2);

const EXPECTED_KEYS = [
  "client_id", "redirect_uri", "response_type", "scope", "code_challenge", "code_challenge_method", "state", "prompt",
];
const BASE64URL = /^[A-Za-z0-9_-]+$/;

function problemsOf(url) {
  const problems = [];
  const expect = (ok, what) => ok || problems.push(what);
  expect(url.origin === "https://accounts.google.com" && url.pathname === "/o/oauth2/v2/auth", `endpoint ${url.origin}${url.pathname}`);
  const keys = [...url.searchParams.keys()];
  expect(JSON.stringify(keys) === JSON.stringify(EXPECTED_KEYS), `parameters ${keys.join(",")}`);
  const p = Object.fromEntries(url.searchParams);
  expect(/^[A-Za-z0-9.-]{27,256}$/.test(p.client_id ?? "") && p.client_id.endsWith(".apps.googleusercontent.com"), "client_id");
  expect(/^http:\/\/127\.0\.0\.1:\d{1,5}\/$/.test(p.redirect_uri ?? ""), `redirect_uri ${p.redirect_uri}`);
  expect(p.response_type === "code", "response_type");
  expect(p.scope === "openid email profile", "scope");
  expect((p.code_challenge ?? "").length === 43 && BASE64URL.test(p.code_challenge), "code_challenge");
  expect(p.code_challenge_method === "S256", "code_challenge_method");
  expect((p.state ?? "").length === 32 && BASE64URL.test(p.state), "state");
  expect(p.prompt === "select_account", "prompt");
  // Serialised as a form: the scope's spaces as "+", the redirect's ":" and "/" escaped.
  expect(url.search.includes("&scope=openid+email+profile&"), "scope encoding");
  expect(url.search.includes("redirect_uri=http%3A%2F%2F127.0.0.1%3A"), "redirect_uri encoding");
  return { problems, params: p };
}

function callback(redirectUri, query) {
  const target = `${redirectUri}?${new URLSearchParams(query)}`;
  return new Promise((resolve) => {
    http.get(target, (res) => {
      let body = "";
      res.on("data", (chunk) => (body += chunk));
      res.on("end", () => resolve({ status: res.statusCode, heading: /<h2>(.*?)<\/h2>/.exec(body)?.[1] ?? null }));
    }).on("error", (error) => resolve({ status: 0, heading: String(error) }));
  });
}

const url = new URL(address);
const { problems, params } = problemsOf(url);
const mode = fs.readFileSync(modeFile, "utf8").trim();
const callbacks = [];
if (problems.length === 0) {
  const code = `4/e2e-${randomBytes(24).toString("base64url")}`;
  const grant = { redirect_uri: params.redirect_uri, code_challenge: params.code_challenge };
  fs.writeFileSync(path.join(grantsDir, `${createHash("sha256").update(code).digest("hex")}.json`), JSON.stringify(grant));
  const approved = { state: params.state, code, scope: "email profile openid", authuser: "0", iss: "https://accounts.google.com" };
  if (mode === "wrong-state-then-approve") {
    const forged = params.state.slice(0, -1) + (params.state.endsWith("A") ? "B" : "A");
    callbacks.push(await callback(params.redirect_uri, { ...approved, state: forged }));
  }
  if (mode === "cancel") callbacks.push(await callback(params.redirect_uri, { error: "access_denied", state: params.state }));
  else callbacks.push(await callback(params.redirect_uri, approved));
}
fs.appendFileSync(logFile, `${JSON.stringify({ url: address, mode, problems, callbacks })}\n`);
