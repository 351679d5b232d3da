/**
 * Turns a value from outside (where to go after signing in) into an in-app path.
 * Anything that could leave the app (`//host`, `\`, absolute URLs) or smuggle
 * control characters becomes `/`.
 */
export function safeRedirectPath(value: unknown): string {
  if (typeof value !== 'string') return '/';
  if (!value.startsWith('/') || value.startsWith('//')) return '/';
  if (value.includes('\\') || /[\u0000-\u001f]/.test(value)) return '/';
  return value;
}
