// What a window suite stands on: the window manager, a service for the window to talk to, a
// private home whose desktop trusts that service's certificate, and the window itself driven
// through WebKitWebDriver. Started before the file's tests and ended after them, as far as it
// got when starting failed; the returned object holds the live parts.
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before } from "node:test";

import { artifactsDir, desktopBinary, privateEnv, startWindowManager, stopWindowManager } from "./desktop.mjs";
import { LearnerWindow } from "./learnerWindow.mjs";
import { serviceTls, startLiveService } from "./liveService.mjs";
import { startTlsService } from "./tls_service.mjs";

/**
 * `service`: "live", the real lumra-service where the window looks for it, with no keyring (the
 * session key lives beside the session in the data folder); a function starting it some other
 * way on the data folder it is given; "stand-in", the local HTTPS stand-in the window is
 * pointed at; or null for none. `env` adds to the home's environment. `prepare(suite)` runs
 * once the home exists and before the window opens, `ready(suite)` once it is open; `open:
 * false` leaves opening it to the tests. `shots` names the folder of the step screenshots
 * (LUMRA_SHOT_DIR when set), emptied first. A file's own before() hooks may run alongside this
 * one's, so what needs the started parts goes into `prepare` or `ready`.
 */
export function useWindowSuite({
  service = "live", env = {}, windowManager = true, open = true, prepare, ready, shots, binary = desktopBinary,
} = {}) {
  const suite = {
    home: undefined,
    serviceData: undefined,
    service: undefined,
    learner: undefined,
    hasWindowManager: false,
    shots: shots && (process.env.LUMRA_SHOT_DIR ?? path.join(artifactsDir, shots)),
    counter: { n: 0 },  // numbers the screenshots across restarts of the window
    /** Starts the program again on the same home; the screenshots number on. */
    async openWindow() {
      assert.ok(binary, "LUMRA_DESKTOP_BIN names the automation-enabled lumra-desktop");
      suite.learner = await LearnerWindow.open(suite.home, suite.shots, suite.counter, binary);
      return suite.learner;
    },
  };
  const real = service === "live" || typeof service === "function";

  before(async () => {
    if (suite.shots) fs.rmSync(suite.shots, { recursive: true, force: true });
    if (windowManager) suite.hasWindowManager = startWindowManager();
    if (real) {
      suite.serviceData = fs.mkdtempSync(path.join(os.tmpdir(), "lumra-window-service-"));
      suite.service = await (service === "live" ? startLiveService : service)(suite.serviceData);
      suite.home = privateEnv({
        LUMRA_TEST_CA_FILE: serviceTls(suite.serviceData).caFile,
        DBUS_SESSION_BUS_ADDRESS: "unix:path=/nonexistent",
        ...env,
      });
    } else {
      suite.home = privateEnv(env);
      if (service === "stand-in") {
        suite.service = await startTlsService(suite.home.root);
        suite.home.env.LUMRA_TEST_API_BASE = suite.service.apiBase;
        suite.home.env.LUMRA_TEST_CA_FILE = suite.service.caFile;
      }
    }
    await prepare?.(suite);
    if (open) await suite.openWindow();
    await ready?.(suite);
  });

  after(async () => {
    await suite.learner?.abandon();
    // The real service stops; the stand-in closes.
    await (real ? suite.service?.stop() : suite.service?.close());
    if (windowManager) stopWindowManager();
    if (suite.serviceData) fs.rmSync(suite.serviceData, { recursive: true, force: true });
    if (suite.home) fs.rmSync(suite.home.root, { recursive: true, force: true });
  });

  return suite;
}
