// The gateway's part, played by the test: `api_request` calls from the page are sent to the
// real lumra-service over HTTPS (its own CA trusted), and the refresh cookie stays here,
// outside the page, sent back only under /api/v1/auth as the native jar does.
import { request } from 'node:https';
import { readFileSync } from 'node:fs';

const REFRESH_COOKIE = 'lumra_refresh';

export class ServiceRelay {
  /**
   * @param {{ pageApiBase: string, serviceApiBase: string, caFile: string }} options
   *   pageApiBase: the API base the interface was built with; serviceApiBase: where the service listens.
   */
  constructor({ pageApiBase, serviceApiBase, caFile }) {
    this.pageApiBase = pageApiBase;
    this.serviceApiBase = serviceApiBase;
    this.ca = readFileSync(caFile);
    this.refresh = null;
    /** Optional rewrite of a service answer before the page sees it: (path, envelope) => envelope. */
    this.tamper = null;
    this.seen = [];
  }

  /** Points the relay at a restarted service. */
  retarget(serviceApiBase, caFile) {
    this.serviceApiBase = serviceApiBase;
    this.ca = readFileSync(caFile);
  }

  async forward({ url, method, headers, body }) {
    if (!url.startsWith(`${this.pageApiBase}/`)) throw new Error('Alamat API berada di luar konfigurasi Lumra.');
    const path = url.slice(this.pageApiBase.length);
    const target = new URL(this.serviceApiBase + path);
    const outgoing = { ...headers };
    if (this.refresh && target.pathname.startsWith('/api/v1/auth')) outgoing.cookie = `${REFRESH_COOKIE}=${this.refresh}`;
    const payload = Buffer.from(body ?? []);
    if (payload.length > 0) outgoing['content-length'] = String(payload.length);
    this.seen.push({ method, path });

    const answer = await new Promise((resolve, reject) => {
      const call = request(target, { method, headers: outgoing, ca: this.ca }, (response) => {
        const chunks = [];
        response.on('data', (chunk) => chunks.push(chunk));
        response.on('end', () => resolve({ response, bytes: Buffer.concat(chunks) }));
        response.on('error', reject);
      });
      call.on('error', () => reject(new Error('Tidak dapat terhubung ke server.')));
      call.end(payload);
    });
    this.takeCookie(answer.response.headers['set-cookie'] ?? []);

    let bytes = answer.bytes;
    if (this.tamper && bytes.length > 0) {
      const envelope = this.tamper(path, JSON.parse(bytes.toString('utf8')));
      bytes = Buffer.from(JSON.stringify(envelope));
    }
    const replyHeaders = {};
    for (const [name, value] of Object.entries(answer.response.headers)) {
      if (name !== 'set-cookie') replyHeaders[name] = Array.isArray(value) ? value.join(', ') : String(value);
    }
    return { status: answer.response.statusCode, headers: replyHeaders, body: [...bytes] };
  }

  /**
   * A media file from the service, fetched the way the browser would fetch it from the page's
   * API origin: the frame points `/media/…` addresses there, and the test answers them from here.
   */
  async media(path, headers = {}) {
    const target = new URL(new URL(this.serviceApiBase).origin + path);
    const answer = await new Promise((resolve, reject) => {
      const call = request(target, { method: 'GET', headers, ca: this.ca }, (response) => {
        const chunks = [];
        response.on('data', (chunk) => chunks.push(chunk));
        response.on('end', () => resolve({ response, bytes: Buffer.concat(chunks) }));
        response.on('error', reject);
      });
      call.on('error', reject);
      call.end();
    });
    this.seen.push({ method: 'GET', path, status: answer.response.statusCode });
    const replyHeaders = {};
    for (const [name, value] of Object.entries(answer.response.headers)) {
      replyHeaders[name] = Array.isArray(value) ? value.join(', ') : String(value);
    }
    return { status: answer.response.statusCode, headers: replyHeaders, body: answer.bytes };
  }

  takeCookie(lines) {
    for (const line of lines) {
      const [pair, ...attributes] = line.split(';');
      const equals = pair.indexOf('=');
      if (pair.slice(0, equals).trim() !== REFRESH_COOKIE) continue;
      const expired = attributes.some((attribute) => /^\s*max-age\s*=\s*0\s*$/i.test(attribute));
      const value = pair.slice(equals + 1).trim();
      this.refresh = expired || value === '' ? null : value;
    }
  }
}
