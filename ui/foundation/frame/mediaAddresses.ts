import { API_ORIGIN } from '../config';
import { hasDotSegment } from '../content/mediaPattern';

const MEDIA_PREFIXES = ['/media/', '/api/v1/media/'];

/**
 * Puts the service origin in front of media paths in `img`, `audio` and
 * `source` elements, so screens can write `/media/…` and still load from the
 * service. Absolute values are left alone, so each element is rewritten once; a path that
 * climbs out of the media folder is never pinned to the service.
 */
export function rewriteMediaAddresses(root: ParentNode): void {
  for (const element of root.querySelectorAll<HTMLElement>('img[src], audio[src], source[src]')) {
    const value = element.getAttribute('src') ?? '';
    if (!MEDIA_PREFIXES.some((prefix) => value.startsWith(prefix)) || hasDotSegment(value)) continue;
    element.setAttribute('src', API_ORIGIN + value);
    const parent = element.parentElement;
    if (element.tagName === 'SOURCE' && parent instanceof HTMLMediaElement) {
      try {
        parent.load();
      } catch {
        // A media element that cannot reload keeps its old source; nothing to report.
      }
    }
  }
}
