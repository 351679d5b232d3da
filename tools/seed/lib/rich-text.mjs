// How the client splits and cleans service text: the same markup test and
// formula scan, so the checks see a card exactly as a learner's screen will.

const MARKUP = /<\/?[a-z][a-z0-9]*(\s[^>]*)?\/?>/i;

export const hasMarkup = (text) => MARKUP.test(text);

const DELIMITERS = [
  { open: '$$', close: '$$', display: true },
  { open: '\\(', close: '\\)', display: false },
  { open: '$', close: '$', display: false },
  { open: '\\[', close: '\\]', display: true },
];

// Walks from `start` with a brace depth; a backslash hides the next character.
function findClosing(text, close, start) {
  let depth = 0;
  for (let i = start; i < text.length; i++) {
    if (depth <= 0 && text.startsWith(close, i)) return i;
    const ch = text[i];
    if (ch === '\\') i++;
    else if (ch === '{') depth++;
    else if (ch === '}') depth--;
  }
  return -1;
}

// Splits text into {text} and {formula, display} segments.
export function splitFormulas(input) {
  const segments = [];
  let rest = input;
  for (;;) {
    let at = -1;
    for (let i = 0; i < rest.length && at < 0; i++) {
      if (DELIMITERS.some((d) => rest.startsWith(d.open, i))) at = i;
    }
    if (at < 0) break;
    if (at > 0) {
      segments.push({ text: rest.slice(0, at) });
      rest = rest.slice(at);
    }
    const row = DELIMITERS.find((d) => rest.startsWith(d.open));
    const end = findClosing(rest, row.close, row.open.length);
    if (end < 0) break;
    segments.push({ formula: rest.slice(row.open.length, end), display: row.display });
    rest = rest.slice(end + row.close.length);
  }
  if (rest) segments.push({ text: rest });
  return segments;
}

// The elements the client's sanitiser keeps; seed text uses no attributes.
export const ALLOWED_ELEMENTS = new Set([
  'b', 'strong', 'i', 'em', 'u', 's', 'br', 'p', 'div', 'span', 'ruby', 'rt', 'rp', 'sup', 'sub', 'ul', 'ol', 'li',
]);
const VOID_ELEMENTS = new Set(['br']);

// Returns the problems of a markup text: unknown elements, attributes,
// unbalanced nesting. An empty list means the sanitiser leaves it as written.
export function markupProblems(text) {
  const problems = [];
  const stack = [];
  for (const m of text.matchAll(/<(\/?)([a-zA-Z][a-zA-Z0-9]*)([^>]*)>/g)) {
    const [, closing, rawName, rest] = m;
    const name = rawName.toLowerCase();
    if (!ALLOWED_ELEMENTS.has(name)) problems.push(`element <${name}> is removed by the sanitiser`);
    if (rest.replace(/\/$/, '').trim() !== '') problems.push(`attributes on <${name}> are not part of seed text`);
    if (VOID_ELEMENTS.has(name)) continue;
    if (!closing) stack.push(name);
    else if (stack.pop() !== name) problems.push(`</${name}> closes the wrong element`);
  }
  if (stack.length) problems.push(`unclosed <${stack.join('>, <')}>`);
  if (/<(?![a-zA-Z/])/.test(text.replace(/<(\/?)([a-zA-Z][a-zA-Z0-9]*)([^>]*)>/g, ''))) {
    problems.push('a bare "<" in markup text');
  }
  return problems;
}
