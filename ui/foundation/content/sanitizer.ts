// The one sanitizer for service-authored markup: a small formatting subset plus
// images and audio from the service's media path.
import DOMPurify, { type Config } from 'dompurify';
import { API_ORIGIN } from '../config';
import { MEDIA_PATTERN } from './mediaPattern';

const purifier = DOMPurify(window);

const CONFIG: Config = {
  ALLOWED_TAGS: ['b', 'strong', 'i', 'em', 'u', 's', 'br', 'p', 'div', 'span', 'ruby', 'rt', 'rp', 'sup', 'sub',
    'ul', 'ol', 'li', 'audio', 'img', 'source'],
  ALLOWED_ATTR: ['src', 'alt', 'title', 'controls', 'width', 'height'],
  // Only `src` names an address; the other allowed attributes must not be judged by the media pattern.
  ADD_URI_SAFE_ATTR: ['controls', 'width', 'height'],
  ALLOW_ARIA_ATTR: false,
  ALLOW_DATA_ATTR: false,
  FORBID_TAGS: ['script', 'style', 'svg', 'math', 'iframe', 'object', 'embed', 'form', 'input', 'button', 'textarea',
    'select', 'template'],
  FORBID_ATTR: ['style', 'srcset', 'autoplay'],
  ALLOWED_URI_REGEXP: MEDIA_PATTERN,
};

// Runs before the library's own exceptions for `data:` on media elements, so
// such addresses never survive; relative media paths are pinned to the service.
purifier.addHook('uponSanitizeAttribute', (_node, data) => {
  if (data.attrName !== 'src') return;
  const value = data.attrValue.trim();
  if (!MEDIA_PATTERN.test(value)) {
    data.keepAttr = false;
    return;
  }
  if (value.startsWith('/media/')) data.attrValue = API_ORIGIN + value;
});

/** Cleans service-authored markup; returns a string of markup safe to insert. */
export function sanitize(markup: string): string {
  return purifier.sanitize(markup, { ...CONFIG, RETURN_DOM: false, RETURN_DOM_FRAGMENT: false }) as string;
}

const MARKUP = /<\/?[a-z][a-z0-9]*(\s[^>]*)?\/?>/i;

/** Whether a text is meant as markup rather than plain text with formulas. */
export function hasMarkup(text: string): boolean {
  return MARKUP.test(text);
}
