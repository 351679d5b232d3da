// Build-time settings of the interface (the same values the native side is built with).
// They reach the bundle as compile-time constants and shape the start page's policy.

export interface BuildSettings {
  apiBase: string;
  googleClientId: string;
}

const DEFAULT_API_BASE = 'https://localhost:8443/api/v1';
// Unit tests run against a fixed service address with a non-default port, so
// origin handling is exercised and results do not depend on the caller's shell.
const TEST_SETTINGS: BuildSettings = {
  apiBase: 'https://lumra.test:8443/api/v1',
  googleClientId: '1234567890-lumra.apps.googleusercontent.com',
};

export function readBuildSettings(env: Record<string, string | undefined>, mode: string): BuildSettings {
  if (mode === 'test') return TEST_SETTINGS;
  const apiBase = (env.LUMRA_API_BASE || DEFAULT_API_BASE).replace(/\/$/, '');
  if (!/^https:\/\/[^/]+\/api\/v1$/.test(apiBase)) {
    throw new Error(`LUMRA_API_BASE must be an https URL whose path is /api/v1, got '${apiBase}'`);
  }
  return { apiBase, googleClientId: (env.LUMRA_GOOGLE_CLIENT_ID || '').trim() };
}

// The page security policy: the meta copy carries no script hash (the shell adds
// the bundle's digest to the header it sends).
export function contentSecurityPolicy(apiBase: string): string {
  const service = new URL(apiBase).host; // host, with the port when it is not 443
  const serviceSources = [`https://${service}`, `https://*.${service}`, 'http://localhost:*', 'http://127.0.0.1:*'];
  return [
    "default-src 'self'",
    "script-src 'self'",
    "style-src 'self' 'unsafe-inline'",
    "font-src 'self'",
    ["img-src 'self' data:", ...serviceSources, 'asset: http://asset.localhost'].join(' '),
    ["media-src 'self'", ...serviceSources].join(' '),
    "connect-src 'self' ipc: http://ipc.localhost",
    "frame-src 'none'",
    "object-src 'none'",
  ].join('; ');
}
