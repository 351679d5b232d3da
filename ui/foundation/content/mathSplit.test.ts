import { describe, expect, it } from 'vitest';
import { splitMath, type Segment } from './mathSplit';

const t = (text: string): Segment => ({ type: 'text', text });
const f = (formula: string, raw: string, display: boolean): Segment => ({ type: 'formula', formula, raw, display });

describe('splitMath', () => {
  it.each<[string, Segment[]]>([
    ['', []],
    ['tanpa rumus', [t('tanpa rumus')]],
    ['Harga $5 dan $10', [t('Harga '), f('5 dan ', '$5 dan $', false), t('10')]],
    ['$$x^2$$', [f('x^2', '$$x^2$$', true)]],
    ['$x$ dan $$y$$', [f('x', '$x$', false), t(' dan '), f('y', '$$y$$', true)]],
    ['a \\(b\\) c \\[d\\]', [t('a '), f('b', '\\(b\\)', false), t(' c '), f('d', '\\[d\\]', true)]],
    ['x $y', [t('x '), t('$y')]],
    ['\\$5', [t('\\'), t('$5')]],
    ['$a{$}b$ c', [f('a{$}b', '$a{$}b$', false), t(' c')]],
    ['$a\\$b$', [f('a\\$b', '$a\\$b$', false)]],
    ['$\\text{}}$ x $y$', [f('\\text{}}', '$\\text{}}$', false), t(' x '), f('y', '$y$', false)]],
    ['$$ tak ditutup', [t('$$ tak ditutup')]],
    ['\\[a', [t('\\[a')]],
  ])('splits %j', (input, expected) => {
    expect(splitMath(input)).toEqual(expected);
  });
});
