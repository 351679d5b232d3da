// The facade every screen uses to reach the service: URL confinement, JSON
// encoding, the service envelope check, uniform failures and interceptors.
import { API_BASE } from './config';
import { nativeFetch } from './nativeFetch';

export { API_BASE, API_ORIGIN } from './config';

/** Every answer of the service: `success` false marks a refusal even under 2xx. */
export interface Envelope<T = unknown> {
  success: boolean;
  data: T;
  message?: string;
}

export interface RequestConfig {
  url: string;
  method?: string;
  data?: unknown;
  headers?: Record<string, string>;
  /** The Authorization value actually sent; the session logic compares it with the current token. */
  _authHeader?: string;
  _retried?: boolean;
  [key: string]: unknown;
}

export interface ApiResult<T = unknown> {
  status: number;
  data: Envelope<T>;
  headers: Headers;
  config: RequestConfig;
}

export interface ApiFailureResponse {
  status: number;
  data: Envelope<unknown> | null;
  headers: Headers;
}

export interface ApiError extends Error {
  isNetworkError?: boolean;
  config?: RequestConfig;
  response?: ApiFailureResponse;
}

type Rejected = (failure: unknown) => unknown;
export interface InterceptorHandle {
  fulfilled?: (result: unknown) => unknown;
  rejected?: Rejected;
}

const OUTSIDE_API = 'Alamat API berada di luar konfigurasi Lumra.';
const NO_CONNECTION = 'Tidak dapat terhubung ke server.';
const UNREADABLE = 'Respons server tidak dapat dibaca. Coba lagi.';
const GENERIC_FAILURE = 'Permintaan gagal. Coba lagi.';

/** Resolves a path (or absolute URL) and insists that it lies under the API base. */
export function resolveApiUrl(url: string): string {
  const base = new URL(API_BASE);
  let parsed: URL;
  try {
    parsed = /^https?:\/\//i.test(url) ? new URL(url) : new URL(API_BASE + (url.startsWith('/') ? url : `/${url}`));
  } catch {
    throw new Error(OUTSIDE_API);
  }
  const inside =
    parsed.origin === base.origin &&
    parsed.pathname.startsWith(`${base.pathname}/`) &&
    parsed.username === '' &&
    parsed.password === '';
  if (!inside) throw new Error(OUTSIDE_API);
  return parsed.toString();
}

function failure(message: string, config: RequestConfig, extra: Partial<ApiError> = {}): ApiError {
  return Object.assign(new Error(message), { config }, extra);
}

function transportMessage(thrown: unknown): string {
  // The gateway rejects with its Indonesian sentence as a bare text: pass it on unchanged.
  if (typeof thrown === 'string' && thrown !== '') return thrown;
  const message = (thrown as { message?: unknown } | null)?.message;
  return typeof message === 'string' && message !== '' ? message : NO_CONNECTION;
}

function isFormData(data: unknown): data is FormData {
  return typeof FormData !== 'undefined' && data instanceof FormData;
}

function isEnvelopeRefusal(data: unknown): boolean {
  return typeof data === 'object' && data !== null && (data as { success?: unknown }).success === false;
}

function envelopeMessage(data: unknown): string {
  const message = typeof data === 'object' && data !== null ? (data as { message?: unknown }).message : undefined;
  return typeof message === 'string' ? message : '';
}

const defaults = { headers: { common: {} as Record<string, string> } };
const interceptorList: InterceptorHandle[] = [];

async function send<T>(config: RequestConfig): Promise<ApiResult<T>> {
  const { url, method = 'GET', data } = config;
  const form = isFormData(data);
  const headers: Record<string, string> = {
    // For form data the request object supplies the multipart type and boundary.
    ...(form ? {} : { 'Content-Type': 'application/json' }),
    Accept: 'application/json',
    ...defaults.headers.common,
    ...(config.headers ?? {}),
  };
  config._authHeader = headers.Authorization;
  const body = form ? data : data === undefined ? undefined : JSON.stringify(data);

  let response: Response;
  try {
    response = await nativeFetch(resolveApiUrl(url), { method, headers, body: body as BodyInit | undefined });
  } catch (thrown) {
    throw failure(transportMessage(thrown), config, { isNetworkError: true });
  }

  let parsed: unknown = null;
  try {
    const text = await response.text();
    if (text !== '') parsed = JSON.parse(text);
  } catch {
    throw failure(UNREADABLE, config);
  }

  if (response.status < 200 || response.status > 299 || isEnvelopeRefusal(parsed)) {
    const message = envelopeMessage(parsed) || `Permintaan gagal (${response.status})`;
    throw failure(message, config, {
      response: { status: response.status, data: parsed as Envelope<unknown> | null, headers: response.headers },
    });
  }
  return { status: response.status, data: parsed as Envelope<T>, headers: response.headers, config };
}

async function request<T = unknown>(config: RequestConfig): Promise<ApiResult<T>> {
  try {
    return await send<T>({ ...config });
  } catch (first) {
    let current = first;
    for (const handle of [...interceptorList]) {
      if (typeof handle.rejected !== 'function') continue;
      try {
        return (await handle.rejected(current)) as ApiResult<T>;
      } catch (next) {
        current = next;
      }
    }
    throw current;
  }
}

type Extra = Omit<Partial<RequestConfig>, 'url' | 'method' | 'data'>;

export const apiClient = Object.assign(request, {
  defaults,
  interceptors: {
    response: {
      use(fulfilled?: InterceptorHandle['fulfilled'], rejected?: Rejected): InterceptorHandle {
        const handle = { fulfilled, rejected };
        interceptorList.push(handle);
        return handle;
      },
      eject(handle: InterceptorHandle): void {
        const index = interceptorList.indexOf(handle);
        if (index >= 0) interceptorList.splice(index, 1);
      },
    },
  },
  get: <T = unknown>(url: string, config?: Extra) => request<T>({ ...config, url, method: 'GET' }),
  post: <T = unknown>(url: string, data?: unknown, config?: Extra) => request<T>({ ...config, url, method: 'POST', data }),
  put: <T = unknown>(url: string, data?: unknown, config?: Extra) => request<T>({ ...config, url, method: 'PUT', data }),
  patch: <T = unknown>(url: string, data?: unknown, config?: Extra) =>
    request<T>({ ...config, url, method: 'PATCH', data }),
  delete: <T = unknown>(url: string, config?: Extra) => request<T>({ ...config, url, method: 'DELETE' }),
});

export interface ApiErrorSummary {
  status: number;
  code: string;
  message: string;
}

/** Status, service error code and a message fit to show, for any failure of `apiClient`. */
export function summarizeApiError(error: unknown): ApiErrorSummary {
  const response = (error as ApiError | null)?.response;
  const envelope = response?.data;
  const code = (envelope?.data as { code?: unknown } | null | undefined)?.code;
  const own = typeof error === 'string' ? error : (error as { message?: unknown } | null)?.message;
  return {
    status: typeof response?.status === 'number' ? response.status : 0,
    code: typeof code === 'string' ? code : '',
    message: envelopeMessage(envelope) || (typeof own === 'string' && own) || GENERIC_FAILURE,
  };
}
