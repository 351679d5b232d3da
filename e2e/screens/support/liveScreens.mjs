// What every screens test file stands on: a real lumra-service on a fresh data folder, the
// relay the page's bridge double talks to, and the built interface in Chromium. Started before
// the file's tests and stopped after them; the returned object holds the live parts.
import assert from 'node:assert/strict';
import { after, before } from 'node:test';
import { startService, temporaryFolder } from '../../service/processes.mjs';
import { openLiveInterface } from './liveInterface.mjs';
import { ServiceRelay } from './relay.mjs';

export function useLiveScreens(folderPrefix) {
  const data = temporaryFolder(folderPrefix);
  const live = {
    service: undefined,
    relay: undefined,
    ui: undefined,
    /** The service's data folder (for its command-line tools). */
    dataDir: data.path,
    /** Stops the service and starts it again on the same data (`options` as startService takes). */
    async restart(options) {
      await live.service.stop();
      live.service = await startService(data.path, options);
      live.relay.retarget(live.service.apiBase, live.service.caFile);
    },
    /** Every screen: nothing ran that should not have, and no serious accessibility fault. */
    async screenIsSound(name) {
      await live.ui.shot(name);
      assert.deepEqual(await live.ui.problems(), [], `${name}: page errors`);
      assert.deepEqual(await live.ui.accessibilityViolations(), [], `${name}: accessibility`);
    },
  };
  before(async () => {
    live.service = await startService(data.path);
    live.relay = new ServiceRelay({
      pageApiBase: process.env.LUMRA_API_BASE,
      serviceApiBase: live.service.apiBase,
      caFile: live.service.caFile,
    });
    live.ui = await openLiveInterface({
      distDir: process.env.LUMRA_UI_DIST_DIR,
      shotDir: process.env.LUMRA_SHOT_DIR,
      relay: live.relay,
    });
  });
  after(async () => {
    await live.ui?.close();
    await live.service?.stop();
    data.remove();
  });
  return live;
}

/** A new learner registers through the interface's form and is greeted by first name. */
export async function registerInInterface(ui, { name, email, password }) {
  await ui.goto('/register');
  await ui.page.getByLabel('Nama lengkap').fill(name);
  await ui.page.getByLabel('Email').fill(email);
  await ui.page.getByLabel('Kata sandi').fill(password);
  await ui.page.getByRole('button', { name: 'Daftar sekarang' }).click();
  await ui.page.getByRole('heading', { name: `Selamat datang, ${name.split(' ')[0]}` }).waitFor();
}
