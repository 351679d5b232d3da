import { API_ORIGIN } from '../config';
import { escapeRegExp } from '../escapeRegExp';

const PATH_CHARS = "a-z0-9._~!$&'()*+,;=:@%/-";
const MEDIA_PATH = `/media/[${PATH_CHARS}]+(?:\\?[${PATH_CHARS}?]*)?(?:#[a-z0-9._~-]*)?`;

/** A whole value that names the service's media: `/media/…`, alone or behind the service origin. */
export const MEDIA_PATTERN = new RegExp(`^(?:${escapeRegExp(API_ORIGIN)})?${MEDIA_PATH}$`, 'i');
