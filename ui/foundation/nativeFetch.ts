import { invokeCommand } from './bridge';

/** The request record of the native `api_request` command. */
export interface ApiRequest {
  url: string;
  method: string;
  headers: Record<string, string>;
  body: number[];
}

/** The answer record of the native `api_request` command. */
export interface ApiResponse {
  status: number;
  headers: Record<string, string>;
  body: number[];
}

const NULL_BODY_STATUSES = new Set([204, 205, 304]);
const UNREADABLE = 'Respons server tidak dapat dibaca. Coba lagi.';

/**
 * Fetch-shaped adapter over the native `api_request` command. The page never
 * opens a connection to the service itself: cookies and redirects stay native.
 */
export async function nativeFetch(url: string, options: RequestInit = {}): Promise<Response> {
  // The Request object does the encoding work, including multipart bodies and
  // their boundary-carrying Content-Type.
  const request = new Request(url, { ...options, credentials: 'omit' });
  const body = new Uint8Array(await request.arrayBuffer());
  const headers: Record<string, string> = {};
  request.headers.forEach((value, name) => {
    headers[name] = value;
  });
  const apiRequest: ApiRequest = { url: request.url, method: request.method, headers, body: Array.from(body) };
  const answer = await invokeCommand<ApiResponse>('api_request', { request: apiRequest });
  // A status the page's Response cannot carry would otherwise surface as the platform's English error.
  if (!Number.isInteger(answer.status) || answer.status < 200 || answer.status > 599) throw new Error(UNREADABLE);
  const responseBody = NULL_BODY_STATUSES.has(answer.status) ? null : new Uint8Array(answer.body ?? []);
  return new Response(responseBody, { status: answer.status, headers: answer.headers ?? {} });
}
