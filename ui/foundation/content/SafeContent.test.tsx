import { render } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { API_BASE, API_ORIGIN } from '../config';
import { MEDIA_PATTERN } from './mediaPattern';
import { QuestionImage, questionImageAddress } from './QuestionImage';
import { SafeContent } from './SafeContent';
import { hasMarkup, sanitize } from './sanitizer';

function shown(content: unknown, props: Record<string, unknown> = {}) {
  const { container } = render(<SafeContent content={content} {...props} />);
  return container.firstElementChild as HTMLElement;
}

describe('SafeContent with plain text', () => {
  it.each([undefined, null, '', 0, false])('renders %j as an empty element that keeps its class', (content) => {
    const element = shown(content);
    expect(element.tagName).toBe('DIV');
    expect(element.className).toBe('safe-content');
    expect(element.childNodes).toHaveLength(0);
  });

  it('passes element type, extra classes and attributes', () => {
    const element = shown(42, { as: 'span', className: 'opsi', style: { color: 'red' }, id: 'x' });
    expect(element.tagName).toBe('SPAN');
    expect(element.className).toBe('safe-content opsi');
    expect(element.id).toBe('x');
    expect(element.style.color).toBe('red');
    expect(element.textContent).toBe('42');
  });

  it('renders "Harga $5 dan $10" as text, one inline formula, text', () => {
    const latex = shown('Harga $5 dan $10').querySelector('.__Latex__')!;
    const nodes = Array.from(latex.childNodes);
    expect(nodes).toHaveLength(3);
    expect(nodes[0].textContent).toBe('Harga ');
    expect((nodes[1] as Element).classList.contains('katex')).toBe(true);
    expect((nodes[1] as Element).querySelector('annotation')!.textContent).toBe('5 dan ');
    expect(nodes[2].textContent).toBe('10');
  });

  it('renders display and inline formulas in their modes', () => {
    expect(shown('$$x^2$$').querySelectorAll('.katex-display')).toHaveLength(1);
    const mixed = shown('$x$ dan $$y$$').querySelector('.__Latex__')!;
    expect(mixed.children[0]).toHaveClass('katex');
    expect(mixed.children[0]).not.toHaveClass('katex-display');
    expect(mixed.children[1]).toHaveClass('katex-display');
  });

  it.each(['x $y', '\\$5', 'a < b dan c > d', 'x <3 y'])('shows %j as typed', (text) => {
    const element = shown(text);
    expect(element.querySelector('.katex')).toBeNull();
    expect(element.textContent).toBe(text);
  });

  it('shows a formula KaTeX rejects as its own characters, without delimiters', () => {
    const element = shown('Nilai $\\tidakada{x}$ ini');
    expect(element.querySelector('.katex')).toBeNull();
    expect(element.textContent).toBe('Nilai \\tidakada{x} ini');
  });

  it('keeps unrecognised markup in plain text inert', () => {
    const element = shown('<img/src=x onerror=alert(1)> $x$');
    expect(hasMarkup('<img/src=x onerror=alert(1)> $x$')).toBe(false);
    const img = element.querySelector('img');
    expect(img?.getAttribute('onerror') ?? null).toBeNull();
    expect(img?.getAttribute('src') ?? null).toBeNull();
    expect(element.querySelector('.katex')).not.toBeNull();
  });
});

describe('SafeContent with markup', () => {
  it('sanitizes markup and leaves formulas literal', () => {
    const element = shown('<b>Jika</b> $x=1$');
    expect(element.querySelector('b')!.textContent).toBe('Jika');
    expect(element.querySelector('.katex')).toBeNull();
    expect(element.textContent).toBe('Jika $x=1$');
  });

  it('keeps ruby annotations, lists and allowed attributes', () => {
    const element = shown('<ruby>漢字<rp>(</rp><rt>かんじ</rt><rp>)</rp></ruby><ul><li title="t">a</li></ul>'
      + '<img src="/media/a.png" alt="Gambar" width="300" height="200">');
    expect(element.querySelector('rt')!.textContent).toBe('かんじ');
    expect(element.querySelector('li')).toHaveAttribute('title', 't');
    const img = element.querySelector('img')!;
    expect(img.getAttribute('src')).toBe(`${API_ORIGIN}/media/a.png`);
    expect(img).toHaveAttribute('alt', 'Gambar');
    expect(img).toHaveAttribute('width', '300');
    expect(img).toHaveAttribute('height', '200');
  });

  it.each([
    [`<img src="${API_ORIGIN}/media/b.png">`, `${API_ORIGIN}/media/b.png`],
    ['<img src="  /media/c.jpg?v=2#top  ">', `${API_ORIGIN}/media/c.jpg?v=2#top`],
    ['<img src="https://evil.test/media/a.png">', null],
    ['<img src="//evil.test/media/a.png">', null],
    ['<img src="data:image/png;base64,AAAA">', null],
    ['<img src="javascript:alert(1)">', null],
    ['<img src="/media/">', null],
    ['<img src="/media/a.png<x">', null],
    ['<img src="/media/a b.png">', null],
    [`<img src="${API_ORIGIN}.evil.test/media/a.png">`, null],
    ['<img src="/api/v1/media/a.png">', null],
  ])('image address %s becomes %s', (markup, src) => {
    const img = shown(`<p>x</p>${markup}`).querySelector('img')!;
    expect(img).not.toBeNull();
    expect(img.getAttribute('src')).toBe(src);
  });

  it('keeps audio controls but drops autoplay, style and srcset', () => {
    const element = shown('<audio controls autoplay style="display:none"><source src="/media/s.mp3"></audio>'
      + '<img src="/media/a.png" srcset="https://evil.test/x.png 2x" style="width:1px">');
    const audio = element.querySelector('audio')!;
    expect(audio).toHaveAttribute('controls');
    expect(audio).not.toHaveAttribute('autoplay');
    expect(audio).not.toHaveAttribute('style');
    expect(element.querySelector('source')!.getAttribute('src')).toBe(`${API_ORIGIN}/media/s.mp3`);
    expect(element.querySelector('img')).not.toHaveAttribute('srcset');
    expect(element.querySelector('img')).not.toHaveAttribute('style');
  });

  it.each([
    '<script>window.__pwned = 1</script><b>x</b>',
    '<b onclick="alert(1)" onmouseover=alert(1)>x</b>',
    '<img src="/media/a.png" onerror="alert(1)">',
    '<a href="javascript:alert(1)">klik</a>',
    '<a href="data:text/html,<script>alert(1)</script>">klik</a>',
    '<svg><script>alert(1)</script><circle onload="alert(1)"/></svg>',
    '<math><mtext><img src=x onerror=alert(1)></mtext></math>',
    '<iframe src="https://evil.test"></iframe><object data="x"></object><embed src="x">',
    '<form action="https://evil.test"><input name="p"><button>kirim</button><textarea></textarea><select></select></form>',
    '<template><img src=x onerror=alert(1)></template><style>b{color:red}</style>',
    '<div data-x="1" aria-label="a" class="c" id="i" style="background:url(javascript:alert(1))">x</div>',
    '<p><b><i>bertumpuk <scr<script>ipt>alert(1)</script></i></b></p>',
    '<img src=x onerror=alert(1)//',
    '<noscript><p title="</noscript><img src=x onerror=alert(1)>"></noscript>',
    '<p>terbuka <b>tanpa penutup <i>sama sekali',
    '<IMG SRC="jav&#x09;ascript:alert(1)">',
    '<audio src="data:audio/mp3;base64,AAAA" controls></audio><source src="data:audio/mp3,x">',
    '<svg/onload=alert(1)>',
    '<div><img src="/media/a.png" srcset="/media/b.png 2x"></div>',
  ])('leaves nothing executable in %s', (markup) => {
    const element = shown(markup);
    expect(element.querySelector('script, svg, math, iframe, object, embed, form, input, button, textarea, select, '
      + 'template, style, a, noscript')).toBeNull();
    // Text that is not recognised as markup goes through the formula road, whose wrapper carries a class.
    for (const node of element.querySelectorAll('*:not(.__Latex__)')) {
      for (const attribute of Array.from(node.attributes)) {
        expect(['src', 'alt', 'title', 'controls', 'width', 'height']).toContain(attribute.name);
        if (attribute.name === 'src') expect(attribute.value).toMatch(MEDIA_PATTERN);
      }
    }
    expect((window as unknown as { __pwned?: number }).__pwned).toBeUndefined();
  });

  it('returns a plain string from the sanitizer', () => {
    expect(sanitize('<b>a</b><script>x</script>')).toBe('<b>a</b>');
  });
});

describe('media pattern', () => {
  it.each([
    ['/media/a.png', true],
    ['/MEDIA/A.PNG', true],
    [`${API_ORIGIN}/media/dir/a-b_c~d.png?w=1&h=2?x#frag`, true],
    ["/media/a!$&'()*+,;=:@%20.png", true],
    ['/media/a.png#bad/frag', false],
    ['/media/a.png ', false],
    ['https://lumra.test/media/a.png', false],
    [`${API_ORIGIN}x/media/a.png`, false],
    ['x/media/a.png', false],
  ])('%s matches: %s', (value, matches) => {
    expect(MEDIA_PATTERN.test(value)).toBe(matches);
  });
});

describe('QuestionImage', () => {
  const hex = 'a'.repeat(60) + '0f9e';

  it.each([
    [`${hex}.jpg`, `${API_BASE}/media/${hex}.jpg`],
    [`  ${hex}.png  `, `${API_BASE}/media/${hex}.png`],
    [`/api/v1/media/${hex}.png`, `${API_ORIGIN}/api/v1/media/${hex}.png`],
    [`${hex.toUpperCase()}.png`, ''],
    [`${hex}.jpeg`, ''],
    [`${hex}.PNG`, ''],
    [`${hex.slice(1)}.png`, ''],
    [`/media/${hex}.png`, ''],
    [`https://evil.test/api/v1/media/${hex}.png`, ''],
    ['', ''],
    [undefined, ''],
  ])('key %j gives address %j', (key, address) => {
    expect(questionImageAddress(key)).toBe(address);
  });

  it('renders a lazy image with the placement text, hides it after a load error until the key changes', () => {
    const { container, rerender } = render(<QuestionImage imageKey={`${hex}.png`} placement="explanation_image" />);
    const img = container.querySelector('img')!;
    expect(img).toHaveAttribute('alt', 'Gambar pembahasan soal');
    expect(img).toHaveAttribute('loading', 'lazy');
    img.dispatchEvent(new Event('error'));
    rerender(<QuestionImage imageKey={`${hex}.png`} placement="explanation_image" />);
    expect(container.querySelector('img')).toBeNull();
    rerender(<QuestionImage imageKey={`${hex}.jpg`} placement="question_image" />);
    expect(container.querySelector('img')).toHaveAttribute('alt', 'Gambar soal');
    rerender(<QuestionImage imageKey={`${hex}.JPG`} placement="question_image" />);
    expect(container.querySelector('img')).toBeNull();
  });
});
