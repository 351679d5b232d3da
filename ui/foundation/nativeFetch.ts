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
  const responseBody = NULL_BODY_STATUSES.has(answer.status) ? null : new Uint8Array(answer.body ?? []);
  return new Response(responseBody, { status: answer.status, headers: answer.headers ?? {} });
}
