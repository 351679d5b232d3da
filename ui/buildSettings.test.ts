import { describe, expect, it } from 'vitest';
import { contentSecurityPolicy, readBuildSettings } from './buildSettings';

describe('build settings', () => {
  it('takes the API base and client id from the environment, without a trailing slash', () => {
    expect(readBuildSettings({ LUMRA_API_BASE: 'https://api.lumra.id/api/v1/', LUMRA_GOOGLE_CLIENT_ID: ' x ' }, 'production'))
      .toEqual({ apiBase: 'https://api.lumra.id/api/v1', googleClientId: 'x' });
    expect(readBuildSettings({}, 'production')).toEqual({ apiBase: 'https://localhost:8443/api/v1', googleClientId: '' });
  });

  it.each(['http://lumra.id/api/v1', 'https://lumra.id/api/v2', 'https://lumra.id/'])('refuses the API base %s', (base) => {
    expect(() => readBuildSettings({ LUMRA_API_BASE: base }, 'production')).toThrow(/LUMRA_API_BASE/);
  });
});

describe('page security policy', () => {
  it('allows media from the service origin, port included unless it is 443', () => {
    const policy = contentSecurityPolicy('https://lumra.id:8443/api/v1');
    expect(policy).toContain(
      "img-src 'self' data: https://lumra.id:8443 https://*.lumra.id:8443 http://localhost:* http://127.0.0.1:* asset: "
      + 'http://asset.localhost');
    expect(policy).toContain("media-src 'self' https://lumra.id:8443 https://*.lumra.id:8443 http://localhost:* http://127.0.0.1:*");
    expect(contentSecurityPolicy('https://lumra.id:443/api/v1')).toContain("media-src 'self' https://lumra.id https://*.lumra.id ");
  });

  it('confines scripts, connections, frames and plugins', () => {
    const directives = contentSecurityPolicy('https://lumra.id/api/v1').split('; ');
    expect(directives).toEqual(expect.arrayContaining([
      "default-src 'self'",
      "script-src 'self'",
      "style-src 'self' 'unsafe-inline'",
      "font-src 'self'",
      "connect-src 'self' ipc: http://ipc.localhost",
      "frame-src 'none'",
      "object-src 'none'",
    ]));
    expect(directives).toHaveLength(9);
  });
});
