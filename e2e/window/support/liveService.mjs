// The real lumra-service where the window looks for it: the API base compiled into the
// interface and the gateway is https://localhost:8443/api/v1, so the service must listen on
// that port (LUMRA_SERVICE_PORT when the build points elsewhere on this machine). Other test
// runs use the port too; a busy port is waited for.
import net from "node:net";
import path from "node:path";

import { startService } from "../../service/processes.mjs";

export const SERVICE_PORT = Number(process.env.LUMRA_SERVICE_PORT ?? 8443);

function portIsFree(port) {
  return new Promise((resolve) => {
    const probe = net.createServer();
    probe.once("error", () => resolve(false));
    probe.listen(port, "127.0.0.1", () => probe.close(() => resolve(true)));
  });
}

export async function waitForFreePort(port, timeout = 180000) {
  const deadline = Date.now() + timeout;
  while (!(await portIsFree(port))) {
    if (Date.now() > deadline) throw new Error(`port ${port} stayed busy`);
    await new Promise((r) => setTimeout(r, 1000));
  }
}

/** Starts the service on `dataDir` at 127.0.0.1:`port` (8443 unless given), `options` as startService takes. */
export async function startLiveService(dataDir, { port = SERVICE_PORT, ...options } = {}) {
  for (let attempt = 0; ; ++attempt) {
    await waitForFreePort(port);
    try {
      return await startService(dataDir, { ...options, listen: `127.0.0.1:${port}` });
    } catch (error) {
      // Someone took the port between the probe and the bind.
      if (attempt >= 5) throw error;
    }
  }
}

/** The certificate files the service made for itself in its data folder. */
export function serviceTls(dataDir) {
  const tls = path.join(dataDir, "tls");
  return { caFile: path.join(tls, "ca.pem"), tlsDir: tls };
}
