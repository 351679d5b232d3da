import { API_ORIGIN } from '../config';
import { escapeRegExp } from '../escapeRegExp';

const PATH_CHARS = "a-z0-9._~!$&'()*+,;=:@%/-";
const MEDIA_PATH = `/media/[${PATH_CHARS}]+(?:\\?[${PATH_CHARS}?]*)?(?:#[a-z0-9._~-]*)?`;

// A `.` or `..` segment, plain or percent-encoded, would lead out of the media folder once resolved.
const NO_DOT_SEGMENT = '(?!.*/(?:\\.|%2e){1,2}(?:[/?#]|$))';

/** A whole value that names the service's media: `/media/…`, alone or behind the service origin. */
export const MEDIA_PATTERN = new RegExp(`^${NO_DOT_SEGMENT}(?:${escapeRegExp(API_ORIGIN)})?${MEDIA_PATH}$`, 'i');

const DOT_SEGMENT = new RegExp(`^(?!${NO_DOT_SEGMENT})`, 'i');

/** Whether a path holds a `.` or `..` segment (also percent-encoded). */
export function hasDotSegment(path: string): boolean {
  return DOT_SEGMENT.test(path);
}
