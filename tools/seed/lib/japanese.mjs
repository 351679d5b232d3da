// Japanese words written as {kanji|reading} runs, e.g. "{食|た}べる".

const RUN = /\{([^|{}]+)\|([^|{}]+)\}/g;

export const plain = (word) => word.replace(RUN, '$1');
export const kana = (word) => word.replace(RUN, '$2');
export const ruby = (word) => word.replace(RUN, '<ruby>$1<rt>$2</rt></ruby>');

// Misreadings of the kind JLPT reading questions offer: a voicing mark added
// or dropped, a long vowel shortened or lengthened, a small っ dropped or added.
const VOICING = Object.fromEntries(
  [...'かがきぎくぐけげこごさざしじすずせぜそぞただてでとどはばひびふぶへべほぼ']
    .reduce((pairs, ch, i, all) => (i % 2 === 0 ? [...pairs, [ch, all[i + 1]], [all[i + 1], ch]] : pairs), []),
);
const O_ROW = new Set([...'こごそぞとどのほぼぽもよろょお']);
const DOUBLING = new Set([...'かきくけこさしすせそたちてとぱぴぷぺぽ']);

export function misreadings(reading) {
  const chars = [...reading];
  const out = new Set();
  chars.forEach((ch, i) => {
    if (VOICING[ch]) out.add([...chars.slice(0, i), VOICING[ch], ...chars.slice(i + 1)].join(''));
    if (ch === 'う' && i > 0 && O_ROW.has(chars[i - 1])) out.add([...chars.slice(0, i), ...chars.slice(i + 1)].join(''));
    if (O_ROW.has(ch) && chars[i + 1] !== 'う' && i < chars.length - 1) out.add([...chars.slice(0, i + 1), 'う', ...chars.slice(i + 1)].join(''));
    if (ch === 'っ') out.add([...chars.slice(0, i), ...chars.slice(i + 1)].join(''));
    if (i > 0 && DOUBLING.has(ch) && !'っんういゃゅょー'.includes(chars[i - 1])) out.add([...chars.slice(0, i), 'っ', ...chars.slice(i)].join(''));
  });
  out.delete(reading);
  return [...out];
}
