import { invokeCommand } from '../bridge';
import { GOOGLE_ACCOUNTS_HOST, SERVICE_DOMAIN } from '../config';
import { escapeRegExp } from '../escapeRegExp';

export const LINK_REFUSED = 'Tautan tidak diizinkan.';

const SERVICE_MAILBOX = new RegExp(`^[^@\\s]+@${escapeRegExp(SERVICE_DOMAIN)}$`, 'i');

/** The outside addresses the app may hand to the system browser or mail client. */
export function isAllowedExternalUrl(url: URL): boolean {
  if (url.username !== '' || url.password !== '') return false;
  if (url.protocol === 'https:') {
    const host = url.hostname;
    return host === SERVICE_DOMAIN || host.endsWith(`.${SERVICE_DOMAIN}`) || host === GOOGLE_ACCOUNTS_HOST;
  }
  if (url.protocol === 'mailto:') return SERVICE_MAILBOX.test(url.pathname);
  return false;
}

/** Opens an allowed URL with the system's default handler. */
export async function openExternalLink(url: string): Promise<void> {
  const parsed = new URL(url);
  if (!isAllowedExternalUrl(parsed)) throw new Error(LINK_REFUSED);
  await invokeCommand('opener|open_url', { url: parsed.href });
}
