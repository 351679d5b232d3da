// Pictures from the service in the real window, when the service's certificate comes from the
// CA the desktop pins rather than from one the system trusts: a picture at the service's address
// loads, the page's policy still refuses other hosts, and the same address answered by a server
// whose certificate that CA did not sign shows nothing. Screenshots go to LUMRA_SHOT_DIR.
import assert from "node:assert/strict";
import fs from "node:fs";
import https from "node:https";
import { after, test } from "node:test";

import { SERVICE_PORT, serviceTls, waitForFreePort } from "./support/liveService.mjs";
import { ImpostorServer, freshPictureSize } from "./support/pictures.mjs";
import { useWindowSuite } from "./support/windowSuite.mjs";

const PICTURE = `https://localhost:${SERVICE_PORT}/media/spasial-baru-20260908/baru_q0008.png`;

// The window opens once the service is known to have the picture.
const suite = useWindowSuite({ shots: "pictures", open: false });
let impostor;
let learner;

function fetchWithCa(url, caFile) {
  return new Promise((resolve, reject) => {
    https
      .get(url, { ca: fs.readFileSync(caFile) }, (response) => {
        const chunks = [];
        response.on("data", (chunk) => chunks.push(chunk));
        response.on("end", () => resolve({ status: response.statusCode, body: Buffer.concat(chunks) }));
      })
      .on("error", reject);
  });
}

after(() => impostor?.down());

test("the window shows the service's pictures, and only from the certificate it verified", async (t) => {
  let png;
  await t.test("a picture at the service's address loads", async () => {
    const direct = await fetchWithCa(PICTURE, serviceTls(suite.serviceData).caFile);
    assert.equal(direct.status, 200, "the service has the picture");
    png = direct.body;
    learner = await suite.openWindow();
    // The welcome page is up once the start-up session check has been answered by the service.
    await learner.find("h1", "Selamat datang di Lumra");
    assert.deepEqual(await freshPictureSize(learner, PICTURE), [1440, 1050]);
    learner.shot("service-picture");
  });

  await t.test("the page's policy still decides which hosts pictures may come from", async () => {
    await learner.driver.execute(
      `window.__violations = [];
       document.addEventListener("securitypolicyviolation", (e) => window.__violations.push([e.effectiveDirective, e.blockedURI]));`,
    );
    // Another loopback address: no host the page may take pictures from.
    const elsewhere = PICTURE.replace("//localhost:", "//127.0.0.2:");
    assert.deepEqual(await freshPictureSize(learner, elsewhere), [0, 0]);
    const violations = await learner.waitUntil("return window.__violations.length ? window.__violations : null", "the policy's refusal");
    // Reported once per copy of the policy (the response header and the page's own).
    assert.deepEqual([...new Set(violations.map(([directive, uri]) => `${directive} ${uri}`))], [`img-src ${elsewhere}`]);
  });

  await t.test("the same address answered with a certificate the pinned CA did not sign shows nothing", async () => {
    await suite.service.stop();
    await waitForFreePort(SERVICE_PORT, 10000);
    impostor = new ImpostorServer({ port: SERVICE_PORT, png });
    await impostor.up();
    assert.deepEqual(await freshPictureSize(learner, `${PICTURE}?lain=1`), [0, 0]);
    assert.ok(impostor.connections > 0, "the window did try the address");
    assert.deepEqual(impostor.requests, [], "no request went over the untrusted connection");
    const refusedByPolicy = await learner.driver.execute("return window.__violations.map(([, uri]) => uri)");
    assert.ok(!refusedByPolicy.some((uri) => uri.startsWith("https://localhost")), "refused for its certificate, not by the policy");
    learner.shot("impostor-picture-refused");
  });

  await learner.quit();
  learner = undefined;
});
