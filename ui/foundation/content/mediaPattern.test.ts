import { describe, expect, it } from 'vitest';
import { API_ORIGIN } from '../config';
import { rewriteMediaAddresses } from '../frame/mediaAddresses';
import { hasDotSegment, MEDIA_PATTERN } from './mediaPattern';

// Paths that would leave the media folder once the browser resolves them.
const CLIMBING = [
  '/media/../api/v1/auth/me',
  '/media/%2e%2e/api/v1/auth/me',
  '/media/%2E./x.png',
  '/media/.%2e/x.png',
  '/media/./x.png',
  '/media/a/..',
  '/media/a/../../api/v1/x?y=1',
  '/media/a/%2e%2e#top',
];

describe('media paths with dot segments', () => {
  it.each(CLIMBING)('refuses %s', (path) => {
    expect(hasDotSegment(path)).toBe(true);
    expect(MEDIA_PATTERN.test(path)).toBe(false);
    expect(MEDIA_PATTERN.test(API_ORIGIN + path)).toBe(false);
  });

  it.each(['/media/gambar.png', '/media/a..b.png', '/media/set/..hidden.png', '/media/a/b.c/d.jpg?v=2'])(
    'accepts %s',
    (path) => {
      expect(hasDotSegment(path)).toBe(false);
      expect(MEDIA_PATTERN.test(path)).toBe(true);
    },
  );

  it('pins only media paths that stay in the media folder to the service', () => {
    const root = document.createElement('div');
    root.innerHTML = '<img src="/media/../api/v1/auth/me"><img src="/media/%2e%2e/x"><img src="/media/ok.png">';
    rewriteMediaAddresses(root);
    expect([...root.querySelectorAll('img')].map((img) => img.getAttribute('src'))).toEqual([
      '/media/../api/v1/auth/me',
      '/media/%2e%2e/x',
      `${API_ORIGIN}/media/ok.png`,
    ]);
  });
});
