import katex from 'katex';
import { splitMath } from './mathSplit';
import { sanitize } from './sanitizer';

/** Renders text with its formulas as markup: text cleaned, formulas typeset by KaTeX. */
export function renderMathText(text: string): string {
  return splitMath(text)
    .map((segment) => {
      if (segment.type === 'text') return sanitize(segment.text);
      try {
        return katex.renderToString(segment.formula, { displayMode: segment.display });
      } catch {
        // A formula KaTeX cannot read is shown as typed, without its delimiters.
        return sanitize(segment.formula);
      }
    })
    .join('');
}

export function MathText({ text }: { text: string }) {
  return <span className="__Latex__" dangerouslySetInnerHTML={{ __html: renderMathText(text) }} />;
}
