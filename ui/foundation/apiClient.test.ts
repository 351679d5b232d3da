import { afterEach, describe, expect, it, vi } from 'vitest';
import { installBridge, ok, refused, type Reply } from '../tests/serviceDouble';
import { API_BASE, apiClient, resolveApiUrl, summarizeApiError, type ApiError } from './apiClient';

const OUTSIDE = 'Alamat API berada di luar konfigurasi Lumra.';

afterEach(() => {
  delete apiClient.defaults.headers.common.Authorization;
  delete window.__LUMRA_IPC__;
});

async function failureOf(promise: Promise<unknown>): Promise<ApiError> {
  try {
    await promise;
  } catch (error) {
    return error as ApiError;
  }
  throw new Error('expected the call to fail');
}

describe('resolveApiUrl', () => {
  it.each([
    ['x', `${API_BASE}/x`],
    ['/x', `${API_BASE}/x`],
    ['/items?page=2&q=a b', `${API_BASE}/items?page=2&q=a%20b`],
    [`${API_BASE}/auth/me`, `${API_BASE}/auth/me`],
    [`${API_BASE.toUpperCase().replace('/API/V1', '/api/v1')}/auth/me`, `${API_BASE}/auth/me`],
  ])('resolves %s under the API base', (input, expected) => {
    expect(resolveApiUrl(input)).toBe(expected);
  });

  it.each([
    ['another host', 'https://evil.test/api/v1/x'],
    ['another port', 'https://lumra.test:9443/api/v1/x'],
    ['plain http', 'http://lumra.test:8443/api/v1/x'],
    ['the base without a path', API_BASE],
    ['a sibling path', 'https://lumra.test:8443/api/v10/x'],
    ['a climb out of the base', '/../../admin'],
    ['credentials', 'https://user:pw@lumra.test:8443/api/v1/x'],
  ])('refuses %s', (_name, input) => {
    expect(() => resolveApiUrl(input)).toThrow(OUTSIDE);
  });
});

describe('apiClient', () => {
  it('refuses an address outside the base before invoking any command', async () => {
    const { invoke } = installBridge(() => ok(null));
    for (const url of ['https://evil.test/api/v1/x', API_BASE]) {
      const error = await failureOf(apiClient.get(url));
      expect(error.message).toBe(OUTSIDE);
      expect(error.isNetworkError).toBe(true);
      expect(error.response).toBeUndefined();
    }
    expect(invoke).not.toHaveBeenCalled();
  });

  it('sends JSON with default and per-call headers, records the Authorization it sent', async () => {
    const { requests } = installBridge(() => ok({ id: 7 }));
    apiClient.defaults.headers.common.Authorization = 'Bearer default';
    const result = await apiClient.post('/items?x=1', { a: 'é' }, { headers: { Authorization: 'Bearer call' } });
    const sent = requests[0];
    expect(sent.method).toBe('POST');
    expect(sent.url).toBe(`${API_BASE}/items?x=1`);
    expect(sent.headers['content-type']).toBe('application/json');
    expect(sent.headers.accept).toBe('application/json');
    expect(sent.headers.authorization).toBe('Bearer call');
    expect(sent.json()).toEqual({ a: 'é' });
    expect(result.status).toBe(200);
    expect(result.data.data).toEqual({ id: 7 });
    expect(result.config._authHeader).toBe('Bearer call');

    await apiClient.get('/items');
    expect(requests[1].headers.authorization).toBe('Bearer default');
    expect(requests[1].body).toBe('');
  });

  it('hands the native command exactly the request record the gateway reads', async () => {
    const { invoke } = installBridge(() => ok(null));
    await apiClient.put('/profil', { nama: 'Sari' });
    const [cmd, args = {}] = invoke.mock.calls[0];
    expect(cmd).toBe('api_request');
    expect(Object.keys(args)).toEqual(['request']);
    const request = args.request as Record<string, unknown>;
    expect(Object.keys(request)).toEqual(['url', 'method', 'headers', 'body']);
    expect(request.url).toBe(`${API_BASE}/profil`);
    expect(request.method).toBe('PUT');
    expect(Object.keys(request.headers as object).every((name) => name === name.toLowerCase())).toBe(true);
    expect(Object.values(request.headers as object).every((value) => typeof value === 'string')).toBe(true);
    const body = request.body as number[];
    expect(Array.isArray(body) && body.every((b) => Number.isInteger(b) && b >= 0 && b <= 255)).toBe(true);
    expect(new TextDecoder().decode(new Uint8Array(body))).toBe('{"nama":"Sari"}');
  });

  it('sends form data as multipart with the boundary from the request object', async () => {
    const { requests } = installBridge(() => ok(null));
    const form = new FormData();
    form.append('title', 'Bab 1');
    await apiClient.post('/upload', form);
    const type = requests[0].headers['content-type'];
    expect(type).toMatch(/^multipart\/form-data; boundary=/);
    const boundary = type.split('boundary=')[1];
    expect(requests[0].body).toContain(boundary);
    expect(requests[0].body).toContain('name="title"');
    expect(requests[0].body).toContain('Bab 1');
  });

  it.each<[string, Reply]>([
    ['204 without a body', { status: 204 }],
    ['200 whose body is null', { status: 200, raw: 'null' }],
    ['205 whose stray body is dropped', { status: 205, raw: 'not json' }],
  ])('resolves %s with data null', async (_name, reply) => {
    installBridge(() => reply);
    const result = await apiClient.delete('/items/1');
    expect(result.data).toBeNull();
  });

  it.each<[string, Reply, string, number | undefined]>([
    ['a 2xx refusal', refused(200, 'Kuota habis.'), 'Kuota habis.', 200],
    ['a 4xx with a message', refused(422, 'Email sudah terdaftar.'), 'Email sudah terdaftar.', 422],
    ['a 302 without an envelope', { status: 302 }, 'Permintaan gagal (302)', 302],
    ['a 302 with an envelope', refused(302, 'Dipindahkan.'), 'Dipindahkan.', 302],
    ['a 500 with HTML', { status: 500, raw: '<html>oops</html>' }, 'Respons server tidak dapat dibaca. Coba lagi.', undefined],
    ['a 200 with broken JSON', { status: 200, raw: '{"success":' }, 'Respons server tidak dapat dibaca. Coba lagi.', undefined],
  ])('fails on %s', async (_name, reply, message, status) => {
    installBridge(() => reply);
    const error = await failureOf(apiClient.get('/x'));
    expect(error).toBeInstanceOf(Error);
    expect(error.message).toBe(message);
    expect(error.response?.status).toBe(status);
    expect(error.isNetworkError).toBeUndefined();
    expect(error.config?.url).toBe('/x');
    expect(summarizeApiError(error).status).toBe(status ?? 0);
  });

  it.each<[string, unknown, string]>([
    ['the gateway sentence', 'Sesi sudah berubah. Silakan masuk kembali.', 'Sesi sudah berubah. Silakan masuk kembali.'],
    ['an Error with a message', new Error('boom'), 'boom'],
    ['an empty text', '', 'Tidak dapat terhubung ke server.'],
    ['a value without a message', { code: 1 }, 'Tidak dapat terhubung ke server.'],
  ])('turns a rejection of the native command (%s) into a transport failure', async (_name, rejection, message) => {
    installBridge(() => {
      throw rejection;
    });
    const error = await failureOf(apiClient.get('/x'));
    expect(error.message).toBe(message);
    expect(error.isNetworkError).toBe(true);
    expect(summarizeApiError(error)).toEqual({ status: 0, code: '', message });
  });

  it.each([0, 101, 600, 1.5])('turns a bridge status of %s into the unreadable-answer failure', async (status) => {
    installBridge(() => ({ status, raw: '{}' }));
    const error = await failureOf(apiClient.get('/x'));
    expect(error.message).toBe('Respons server tidak dapat dibaca. Coba lagi.');
    expect(error.isNetworkError).toBe(true);
  });

  it('fails as transport when there is no bridge at all', async () => {
    const error = await failureOf(apiClient.get('/x'));
    expect(error.isNetworkError).toBe(true);
    expect(error.message).not.toBe('');
  });
});

describe('interceptors', () => {
  it('rejects unchanged without interceptors', async () => {
    installBridge(() => refused(400, 'Salah.'));
    const error = await failureOf(apiClient.get('/x'));
    expect(error.message).toBe('Salah.');
  });

  it('walks in registration order: a rethrow passes on, a value ends the walk', async () => {
    installBridge(() => refused(400, 'Salah.'));
    const order: string[] = [];
    const replaced = new Error('diganti');
    const first = apiClient.interceptors.response.use(undefined, (failure) => {
      order.push(`first:${(failure as Error).message}`);
      throw replaced;
    });
    const fulfilled = vi.fn();
    const second = apiClient.interceptors.response.use(fulfilled, async (failure) => {
      order.push(`second:${(failure as Error).message}`);
      return { recovered: true };
    });
    const third = apiClient.interceptors.response.use(undefined, () => {
      order.push('third');
      return null;
    });
    try {
      await expect(apiClient.get('/x')).resolves.toEqual({ recovered: true });
      expect(order).toEqual(['first:Salah.', 'second:diganti']);

      apiClient.interceptors.response.eject(second);
      order.length = 0;
      await expect(apiClient.get('/x')).resolves.toBeNull();
      expect(order).toEqual(['first:Salah.', 'third']);
      expect(fulfilled).not.toHaveBeenCalled();
    } finally {
      for (const handle of [first, second, third]) apiClient.interceptors.response.eject(handle);
    }
  });

  it('does not call interceptors on success', async () => {
    installBridge(() => ok(1));
    const rejected = vi.fn();
    const handle = apiClient.interceptors.response.use(undefined, rejected);
    try {
      await apiClient.get('/x');
      expect(rejected).not.toHaveBeenCalled();
    } finally {
      apiClient.interceptors.response.eject(handle);
    }
  });
});

describe('summarizeApiError', () => {
  it('reads status, code and message of a refusal', async () => {
    installBridge(() => refused(403, 'Akun dijadwalkan untuk dihapus.', { code: 'ACCOUNT_PENDING_DELETION' }));
    const error = await failureOf(apiClient.get('/x'));
    expect(summarizeApiError(error)).toEqual({
      status: 403,
      code: 'ACCOUNT_PENDING_DELETION',
      message: 'Akun dijadwalkan untuk dihapus.',
    });
  });

  it('falls back to the generic sentence when nothing carries a message', () => {
    expect(summarizeApiError(null)).toEqual({ status: 0, code: '', message: 'Permintaan gagal. Coba lagi.' });
    expect(summarizeApiError(new Error(''))).toEqual({ status: 0, code: '', message: 'Permintaan gagal. Coba lagi.' });
  });
});
