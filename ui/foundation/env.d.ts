declare const __LUMRA_API_BASE__: string;
declare const __LUMRA_GOOGLE_CLIENT_ID__: string;

interface LumraIpc {
  invoke(cmd: string, args?: Record<string, unknown>, options?: unknown): Promise<unknown>;
}

interface Window {
  __LUMRA_IPC__?: LumraIpc;
}
