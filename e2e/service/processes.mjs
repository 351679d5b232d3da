// Starts the real lumra-service and runs the real lumra-command-host against it (tests only).
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';

export function temporaryFolder(prefix) {
  const path = mkdtempSync(join(tmpdir(), prefix));
  return { path, remove: () => rmSync(path, { recursive: true, force: true }) };
}

// Resolves once the service prints the address it listens on. `env` adds to the environment
// (a test that needs tomorrow's service runs it under libfaketime); `listen` is the address
// (a free port by default) and `args` adds flags.
export async function startService(dataDir, { env = {}, listen = '127.0.0.1:0', args = [] } = {}) {
  const child = spawn(process.env.LUMRA_SERVICE_BIN, ['--listen', listen, '--data-dir', dataDir, '--bcrypt-cost', '4', ...args], {
    stdio: ['ignore', 'pipe', 'pipe'],
    env: { ...process.env, ...env },
  });
  let log = '';
  child.stderr.on('data', (chunk) => (log += chunk));
  const lines = createInterface({ input: child.stdout });
  const origin = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`service did not start:\n${log}`)), 20000);
    lines.on('line', (line) => {
      const found = /^Mendengarkan di (https:\/\/[^\s]+)$/.exec(line);
      if (found) {
        clearTimeout(timer);
        resolve(found[1]);
      }
    });
    child.on('exit', (code) => reject(new Error(`service exited with ${code}:\n${log}`)));
  });
  return {
    apiBase: `${origin}/api/v1`,
    caFile: join(dataDir, 'tls', 'ca.pem'),
    log: () => log,
    // Stopping one that has already ended (a test failed between its stop and restart) is a no-op.
    stop: () =>
      new Promise((resolve) => {
        if (child.exitCode !== null || child.signalCode !== null) return resolve();
        child.once('exit', resolve);
        child.kill('SIGTERM');
      }),
  };
}

// One host process: sends every call, closes its input, and collects the replies by id.
export function runHost({ dataDir, apiBase, caFile }, calls) {
  return new Promise((resolve, reject) => {
    const child = spawn(process.env.LUMRA_COMMAND_HOST, [], {
      stdio: ['pipe', 'pipe', 'pipe'],
      env: {
        ...process.env,
        LUMRA_TEST_DATA_DIR: dataDir,
        LUMRA_TEST_API_BASE: apiBase,
        LUMRA_TEST_CA_FILE: caFile,
        // No Secret Service: the session key lives in the data folder.
        DBUS_SESSION_BUS_ADDRESS: 'unix:path=/nonexistent',
      },
    });
    let out = '';
    let err = '';
    child.stdout.on('data', (chunk) => (out += chunk));
    child.stderr.on('data', (chunk) => (err += chunk));
    child.on('error', reject);
    child.on('exit', (status) => {
      const replies = new Map();
      for (const line of out.split('\n').filter(Boolean)) {
        const reply = JSON.parse(line);
        replies.set(reply.id, reply);
      }
      resolve({ status, replies, errors: err });
    });
    child.stdin.end(calls.map((call) => JSON.stringify(call)).join('\n') + '\n');
  });
}

// An api_request call whose JSON body and answer are handled as the interface does.
export function apiCall(id, apiBase, path, { method = 'GET', body, token } = {}) {
  const headers = { accept: 'application/json' };
  if (body !== undefined) headers['content-type'] = 'application/json';
  if (token) headers.authorization = `Bearer ${token}`;
  const bytes = body === undefined ? [] : [...Buffer.from(JSON.stringify(body))];
  return { id, cmd: 'api_request', args: { request: { url: apiBase + path, method, headers, body: bytes } } };
}

export function envelopeOf(reply) {
  if (!reply || !reply.ok) throw new Error(`no answer: ${JSON.stringify(reply)}`);
  return { status: reply.ok.status, envelope: JSON.parse(Buffer.from(reply.ok.body).toString('utf8')) };
}
