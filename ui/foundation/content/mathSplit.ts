// Splits plain text at TeX formula delimiters.

export type Segment =
  | { type: 'text'; text: string }
  | { type: 'formula'; formula: string; raw: string; display: boolean };

const DELIMITERS = [
  { open: '$$', close: '$$', display: true },
  { open: '\\(', close: '\\)', display: false },
  { open: '$', close: '$', display: false },
  { open: '\\[', close: '\\]', display: true },
];

const OPENING = new RegExp(DELIMITERS.map((d) => d.open.replace(/[$\\()[\]]/g, '\\$&')).join('|'));

/**
 * Finds the closing delimiter from `start`. A delimiter inside braces or behind
 * a backslash does not close the formula.
 */
function findClosing(text: string, close: string, start: number): number {
  let depth = 0;
  for (let i = start; i < text.length; i += 1) {
    if (depth <= 0 && text.startsWith(close, i)) return i;
    const ch = text[i];
    if (ch === '\\') i += 1;
    else if (ch === '{') depth += 1;
    else if (ch === '}') depth -= 1;
  }
  return -1;
}

export function splitMath(input: string): Segment[] {
  const segments: Segment[] = [];
  let rest = input;
  for (;;) {
    const found = OPENING.exec(rest);
    if (!found) break;
    if (found.index > 0) {
      segments.push({ type: 'text', text: rest.slice(0, found.index) });
      rest = rest.slice(found.index);
    }
    const row = DELIMITERS.find((d) => rest.startsWith(d.open))!;
    const end = findClosing(rest, row.close, row.open.length);
    if (end < 0) break;
    const raw = rest.slice(0, end + row.close.length);
    segments.push({ type: 'formula', formula: rest.slice(row.open.length, end), raw, display: row.display });
    rest = rest.slice(raw.length);
  }
  if (rest !== '') segments.push({ type: 'text', text: rest });
  return segments;
}
