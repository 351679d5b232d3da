/**
 * The resolved address of a link that leaves the interface, or null for one of its own pages.
 * Judged on the URL the browser would follow, not on the raw attribute: leading spaces, letter
 * case or a `javascript:` scheme change nothing.
 */
export function outsideAddress(href: string, page: Location = window.location): string | null {
  let url: URL;
  try {
    url = new URL(href, page.href);
  } catch {
    return null;
  }
  const inApp = url.protocol === page.protocol && url.host === page.host;
  return inApp ? null : url.href;
}
