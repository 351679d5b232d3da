// The page's only road to native code: the shell's command-invocation entry point.

/**
 * Invokes a native command. Resolves with the command's result and rejects with
 * its failure value as is: for the product's commands a bare text, not an Error.
 */
export function invokeCommand<T = unknown>(
  cmd: string,
  args: Record<string, unknown> = {},
  options?: unknown,
): Promise<T> {
  const ipc = window.__LUMRA_IPC__;
  if (!ipc) return Promise.reject(new Error('Aplikasi desktop Lumra tidak terhubung.'));
  return ipc.invoke(cmd, args, options) as Promise<T>;
}
