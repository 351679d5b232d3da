// Calls the screens tests make beside the interface: an administrator made the operator's way,
// and JSON straight to the service, as a host's tool or another participant's client would.
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { request } from 'node:https';

/** `lumra-service admin create` on the test's data folder, the password on stdin. */
export function createAdministrator(live, { email, password }) {
  return new Promise((resolve, reject) => {
    const child = spawn(
      process.env.LUMRA_SERVICE_BIN,
      ['admin', 'create', '--email', email, '--name', 'Admin Lumra', '--data-dir', live.dataDir, '--bcrypt-cost', '4'],
      { stdio: ['pipe', 'pipe', 'pipe'] },
    );
    let log = '';
    child.stderr.on('data', (chunk) => (log += chunk));
    child.on('exit', (code) => (code === 0 ? resolve() : reject(new Error(`admin create: ${code} ${log}`))));
    child.stdin.end(`${password}\n`);
  });
}

/** One JSON call to the live service; resolves with the status and the envelope. */
export function callService(live, path, { method = 'GET', body, token } = {}) {
  const payload = body === undefined ? Buffer.alloc(0) : Buffer.from(JSON.stringify(body));
  const headers = { accept: 'application/json' };
  if (payload.length > 0) Object.assign(headers, { 'content-type': 'application/json', 'content-length': String(payload.length) });
  if (token) headers.authorization = `Bearer ${token}`;
  return new Promise((resolve, reject) => {
    const outgoing = request(new URL(live.service.apiBase + path), { method, headers, ca: readFileSync(live.service.caFile) }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ status: response.statusCode, envelope: JSON.parse(Buffer.concat(chunks).toString('utf8')) }));
    });
    outgoing.on('error', reject);
    outgoing.end(payload);
  });
}
