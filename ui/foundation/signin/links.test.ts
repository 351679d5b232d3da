import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, describe, expect, it } from 'vitest';
import { installBridge } from '../../tests/serviceDouble';
import { isAllowedExternalUrl, openExternalLink } from './openExternalLink';
import { safeRedirectPath } from './safeRedirectPath';

afterEach(() => {
  delete window.__LUMRA_IPC__;
});

describe('safeRedirectPath', () => {
  it.each<[string, unknown, string]>([
    ['an in-app path with a query', '/study?subject=3&mode=latihan', '/study?subject=3&mode=latihan'],
    ['the root', '/', '/'],
    ['a protocol-relative address', '//evil.test/x', '/'],
    ['an absolute https URL', 'https://evil.test/', '/'],
    ['a leading backslash', '\\evil.test', '/'],
    ['a backslash after the slash', '/\\evil.test', '/'],
    ['a tab', '/stu\tdy', '/'],
    ['a newline', '/study\n', '/'],
    ['an empty text', '', '/'],
    ['a missing value', undefined, '/'],
    ['null', null, '/'],
    ['a number', 42, '/'],
    ['a relative path', 'study', '/'],
  ])('%s', (_name, value, expected) => {
    expect(safeRedirectPath(value)).toBe(expected);
  });
});

describe('openExternalLink', () => {
  it.each([
    ['https://lumra.test/bantuan', 'https://lumra.test/bantuan'],
    ['https://www.lumra.test/a?b=1', 'https://www.lumra.test/a?b=1'],
    ['https://Docs.Lumra.Test/x', 'https://docs.lumra.test/x'],
    ['https://accounts.google.com/o/oauth2/v2/auth?client_id=x', 'https://accounts.google.com/o/oauth2/v2/auth?client_id=x'],
    ['mailto:Halo@LUMRA.TEST', 'mailto:Halo@LUMRA.TEST'],
    ['mailto:tim.bantuan@lumra.test?subject=Halo', 'mailto:tim.bantuan@lumra.test?subject=Halo'],
  ])('opens %s through the shell', async (url, normalised) => {
    const { invoke } = installBridge(() => ({}), { 'opener|open_url': () => null });
    await openExternalLink(url);
    expect(invoke).toHaveBeenCalledWith('opener|open_url', { url: normalised }, undefined);
  });

  it.each([
    'http://lumra.test/',
    'https://docs.lumra.test:8443/x',
    'https://evillumra.test/',
    'https://lumra.test.evil.test/',
    'https://user@lumra.test/',
    'https://:secret@lumra.test/',
    'https://accounts.google.com.evil.test/',
    'mailto:halo@evil.test',
    'mailto:a@b@lumra.test',
    'mailto:halo@sub.lumra.test',
    'tel:+62211234',
    'javascript:alert(1)',
    'file:///etc/passwd',
  ])('refuses %s', async (url) => {
    const { invoke } = installBridge(() => ({}), { 'opener|open_url': () => null });
    await expect(openExternalLink(url)).rejects.toThrow('Tautan tidak diizinkan.');
    expect(invoke).not.toHaveBeenCalled();
  });

  it('rejects a text that is not a URL with the parser error', async () => {
    await expect(openExternalLink('bukan alamat')).rejects.toBeInstanceOf(TypeError);
  });

  it('passes on the opener failure', async () => {
    installBridge(() => ({}), {
      'opener|open_url': () => {
        throw 'Not allowed to open url https://lumra.test/';
      },
    });
    await expect(openExternalLink('https://lumra.test/')).rejects.toBe('Not allowed to open url https://lumra.test/');
  });
});

// The same table the shell's allow-list is tested against: both gates follow one rule.
interface SharedCases {
  api_base: string;
  allowed: string[];
  refused: string[];
}
const shared: SharedCases[] = JSON.parse(
  // Vitest runs in the interface folder, beside the repository's test data.
  readFileSync(join(process.cwd(), '..', 'test-data', 'outside-links', 'cases.json'), 'utf8'),
);

describe.each(shared)('the shared outside-link table under $api_base', ({ api_base: apiBase, allowed, refused }) => {
  it.each(allowed)('allows %s', (url) => expect(isAllowedExternalUrl(new URL(url), apiBase)).toBe(true));
  it.each(refused)('refuses %s', (url) => expect(isAllowedExternalUrl(new URL(url), apiBase)).toBe(false));
});
