// Test double of the native bridge: answers `api_request` from a route function
// (as the gateway would, with JSON bodies as byte arrays) and the other
// commands from a handler table. Rejections are bare texts, as the native side sends them.
import { vi } from 'vitest';
import { API_BASE } from '../foundation/config';

export interface SeenRequest {
  method: string;
  path: string;
  url: string;
  headers: Record<string, string>;
  body: string;
  json(): any;
}

export interface Reply {
  status?: number;
  body?: unknown;
  raw?: string;
  headers?: Record<string, string>;
}

export type Route = (request: SeenRequest) => Reply | Promise<Reply>;
export type CommandHandler = (args: Record<string, unknown>) => unknown;

const encoder = new TextEncoder();
const decoder = new TextDecoder();

export function ok(data: unknown, status = 200): Reply {
  return { status, body: { success: true, data, message: 'OK' } };
}

export function refused(status: number, message?: string, data: unknown = null): Reply {
  return { status, body: { success: false, data, ...(message ? { message } : {}) } };
}

export function installBridge(route: Route, commands: Record<string, CommandHandler> = {}) {
  const requests: SeenRequest[] = [];
  const invoke = vi.fn(async (cmd: string, args: Record<string, unknown> = {}) => {
    if (cmd === 'api_request') {
      const raw = args.request as { url: string; method: string; headers: Record<string, string>; body: number[] };
      const body = decoder.decode(new Uint8Array(raw.body));
      const seen: SeenRequest = {
        method: raw.method,
        url: raw.url,
        path: raw.url.startsWith(API_BASE) ? raw.url.slice(API_BASE.length) : raw.url,
        headers: raw.headers,
        body,
        json: () => JSON.parse(body),
      };
      requests.push(seen);
      const reply = await route(seen);
      const text = reply.raw ?? (reply.body === undefined ? '' : JSON.stringify(reply.body));
      return {
        status: reply.status ?? 200,
        headers: { 'content-type': 'application/json', ...(reply.headers ?? {}) },
        body: Array.from(encoder.encode(text)),
      };
    }
    const handler = commands[cmd];
    if (!handler) throw `Command ${cmd} not found`;
    return handler(args);
  });
  window.__LUMRA_IPC__ = { invoke };
  return { requests, invoke };
}

/** A promise with its resolver outside, to hold an answer back until the test lets it go. */
export function deferred<T = void>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

/** A partial route: undefined lets the caller's defaults answer. */
export type PartialRoute = (request: SeenRequest) => Reply | undefined | Promise<Reply | undefined>;
