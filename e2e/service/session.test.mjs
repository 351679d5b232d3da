// The desktop's gateway against the real service: a sign-in survives into the next process
// through the protected session file, and signing out ends it there too.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { apiCall, envelopeOf, runHost, startService, temporaryFolder } from './processes.mjs';

let folder;
let service;
let host;

before(async () => {
  folder = temporaryFolder('lumra-e2e-session-');
  service = await startService(`${folder.path}/service`);
  host = { dataDir: `${folder.path}/desktop`, apiBase: service.apiBase, caFile: service.caFile };
});

after(async () => {
  await service?.stop();
  folder?.remove();
});

const account = { name: 'Sari Wulandari', email: 'sari@example.id', password: 'rahasia-sari-1' };

test('a sign-in made by one process is still in force in the next', async () => {
  const first = await runHost(host, [
    apiCall(1, service.apiBase, '/auth/register', { method: 'POST', body: account }),
    apiCall(2, service.apiBase, '/auth/me'),
  ]);
  assert.equal(first.status, 0, first.errors);
  const registered = envelopeOf(first.replies.get(1));
  assert.ok(registered.status < 300, JSON.stringify(registered.envelope));
  assert.equal(envelopeOf(first.replies.get(2)).status, 401, 'no token, no answer');

  const login = await runHost(host, [
    apiCall(1, service.apiBase, '/auth/login', { method: 'POST', body: { email: account.email, password: account.password } }),
  ]);
  const signedIn = envelopeOf(login.replies.get(1));
  assert.equal(signedIn.status, 200, JSON.stringify(signedIn.envelope));
  assert.ok(signedIn.envelope.data.access_token);
  assert.equal(login.replies.get(1).ok.headers['set-cookie'], undefined, 'the page never sees the cookie');

  // A new process: only the saved jar can make the refresh succeed.
  const second = await runHost(host, [apiCall(1, service.apiBase, '/auth/refresh', { method: 'POST' })]);
  const refreshed = envelopeOf(second.replies.get(1));
  assert.equal(refreshed.status, 200, JSON.stringify(refreshed.envelope));
  const token = refreshed.envelope.data.access_token;
  const me = await runHost(host, [apiCall(1, service.apiBase, '/auth/me', { token })]);
  const user = envelopeOf(me.replies.get(1));
  assert.equal(user.status, 200);
  assert.equal(user.envelope.data.email, account.email);
  assert.equal(user.envelope.data.name, account.name);
});

test('signing out ends the session for later processes', async () => {
  const out = await runHost(host, [apiCall(1, service.apiBase, '/auth/logout', { method: 'POST' })]);
  assert.equal(envelopeOf(out.replies.get(1)).status, 200);

  const later = await runHost(host, [apiCall(1, service.apiBase, '/auth/refresh', { method: 'POST' })]);
  const refused = envelopeOf(later.replies.get(1));
  assert.equal(refused.status, 401);
  assert.equal(refused.envelope.success, false);
});
