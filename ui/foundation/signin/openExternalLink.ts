import { invokeCommand } from '../bridge';
import { API_BASE, GOOGLE_ACCOUNTS_HOST } from '../config';
import { escapeRegExp } from '../escapeRegExp';

export const LINK_REFUSED = 'Tautan tidak diizinkan.';

/**
 * The outside addresses the app may hand to the system browser or mail client: `https` on the
 * API base's own origin (its port included), or on the service domain and its subdomains or
 * Google's accounts host on the default port; `mailto:` to an address at the service domain.
 * The shell's allow-list applies the same rule; both are tested against one shared table.
 */
export function isAllowedExternalUrl(url: URL, apiBase: string = API_BASE): boolean {
  if (url.username !== '' || url.password !== '') return false;
  const base = new URL(apiBase);
  const domain = base.hostname;
  if (url.protocol === 'https:') {
    if (url.origin === base.origin) return true;
    if (url.port !== '') return false;
    const host = url.hostname;
    return host === domain || host.endsWith(`.${domain}`) || host === GOOGLE_ACCOUNTS_HOST;
  }
  if (url.protocol === 'mailto:') return new RegExp(`^[^@\\s]+@${escapeRegExp(domain)}$`, 'i').test(url.pathname);
  return false;
}

/** Opens an allowed URL with the system's default handler. */
export async function openExternalLink(url: string): Promise<void> {
  const parsed = new URL(url);
  if (!isAllowedExternalUrl(parsed)) throw new Error(LINK_REFUSED);
  await invokeCommand('opener|open_url', { url: parsed.href });
}
