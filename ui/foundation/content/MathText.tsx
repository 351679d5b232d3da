import { useEffect, useState } from 'react';
import { splitMath, type Segment } from './mathSplit';
import { sanitize } from './sanitizer';
import { loadTypesetter, readyTypesetter, type Typesetter } from './typesetter';

/**
 * Renders text with its formulas as markup: text cleaned, formulas typeset by KaTeX. Without the
 * typesetter (not loaded yet) a formula shows as its own characters, as one KaTeX cannot read does.
 */
export function renderMathText(text: string, typesetter: Typesetter | null = readyTypesetter()): string {
  return renderSegments(splitMath(text), typesetter);
}

function renderSegments(segments: Segment[], typesetter: Typesetter | null): string {
  return segments
    .map((segment) => {
      if (segment.type === 'text') return sanitize(segment.text);
      if (!typesetter) return sanitize(segment.formula);
      try {
        return typesetter.renderToString(segment.formula, { displayMode: segment.display });
      } catch {
        // A formula KaTeX cannot read is shown as typed, without its delimiters.
        return sanitize(segment.formula);
      }
    })
    .join('');
}

export function MathText({ text }: { text: string }) {
  const segments = splitMath(text);
  const hasFormula = segments.some((segment) => segment.type === 'formula');
  const [typesetter, setTypesetter] = useState(readyTypesetter);

  useEffect(() => {
    if (!hasFormula || typesetter) return undefined;
    let current = true;
    void loadTypesetter().then((loaded) => current && setTypesetter(() => loaded));
    return () => {
      current = false;
    };
  }, [hasFormula, typesetter]);

  return <span className="__Latex__" dangerouslySetInnerHTML={{ __html: renderSegments(segments, typesetter) }} />;
}
