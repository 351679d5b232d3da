// Algebra: linear equations, 2x2 systems, quadratics, expansion, function
// values and linear inequalities.
import { texNumber, texPolynomial, texFraction } from '../lib/format.mjs';
import { numericDistractors } from '../lib/card.mjs';
import { uniqueQuestions } from '../lib/unique.mjs';

const m = (tex) => `$${tex}$`;
const nz = (rng, lo, hi) => {
  for (;;) {
    const v = rng.int(lo, hi);
    if (v !== 0) return v;
  }
};
// "3x + 5", "-x - 2": a linear term with its constant, as TeX
const linear = (a, b) => texPolynomial([a, b]);
// "+ 3x", "- x": one x-term continuing a sum
const xTerm = (c) => `${c < 0 ? '-' : '+'} ${Math.abs(c) === 1 ? '' : Math.abs(c)}x`;

function linearEquations(rng) {
  return uniqueQuestions(8, () => {
    const x = rng.int(-6, 9);
    const a = rng.int(2, 9);
    const c = rng.int(-5, 6);
    if (a === c) return null;
    const b = rng.int(-12, 12);
    const d = (a - c) * x + b;
    const p = { a, b, c, d };
    const left = linear(a, b);
    const right = c === 0 ? `${d}` : linear(c, d);
    const moved = `${texPolynomial([a - c, 0])} = ${d} ${b < 0 ? '+' : '-'} ${Math.abs(b)}`;
    return {
      family: 'persamaan_linear',
      difficulty: c === 0 ? 1 : 2,
      stem: `Nilai ${m('x')} yang memenuhi ${m(`${left} = ${right}`)} adalah …`,
      correct: m(`x = ${x}`),
      distractors: numericDistractors(x, [-x, (d + b) / (a - c), (d - b) / (a + c), x + 1], rng).map((v) => m(`x = ${v}`)),
      explanation:
        `Kumpulkan suku ${m('x')} di ruas kiri dan konstanta di ruas kanan: ${m(moved)}, sehingga ` +
        `${m(`${texPolynomial([a - c, 0])} = ${d - b}`)} dan ${m(`x = \\frac{${d - b}}{${a - c}} = ${x}`)}. ` +
        `Periksa: ${m(`${a}(${x}) ${b < 0 ? '-' : '+'} ${Math.abs(b)} = ${a * x + b}`)}${c === 0 ? '' : ` dan ${m(`${c}(${x}) ${d < 0 ? '-' : '+'} ${Math.abs(d)} = ${c * x + d}`)}`}.`,
      source: { generator: 'aljabar.persamaan_linear', params: p },
    };
  });
}

function systems(rng) {
  return uniqueQuestions(8, () => {
    const x = rng.int(-4, 8);
    const y = rng.int(-4, 8);
    const a1 = rng.int(1, 4);
    const b1 = nz(rng, -3, 4);
    const a2 = rng.int(1, 5);
    const b2 = nz(rng, -4, 3);
    if (a1 * b2 - a2 * b1 === 0) return null;
    const c1 = a1 * x + b1 * y;
    const c2 = a2 * x + b2 * y;
    const [tp, tq] = rng.pick([[1, 1], [1, -1], [2, 1], [1, 0], [0, 1], [3, -1]]);
    const value = tp * x + tq * y;
    const target = texPolynomial([tp, 0]).replace(/^0$/, '') + (tq === 0 ? '' : (tp === 0 ? (tq < 0 ? '-' : '') : tq < 0 ? ' - ' : ' + ') + (Math.abs(tq) === 1 ? '' : Math.abs(tq)) + 'y');
    const eq = (a, b, c) => `${texPolynomial([a, 0])} ${b < 0 ? '-' : '+'} ${Math.abs(b) === 1 ? '' : Math.abs(b)}y = ${c}`;
    const det = a1 * b2 - a2 * b1;
    return {
      family: 'sistem_persamaan',
      difficulty: tp !== 0 && tq !== 0 ? 4 : 3,
      stem: `Diketahui ${m(eq(a1, b1, c1))} dan ${m(eq(a2, b2, c2))}. Nilai ${m(target)} adalah …`,
      correct: m(`${value}`),
      distractors: numericDistractors(value, [tp * y + tq * x, x + y === value ? x - y : x + y, x * y, -value], rng).map((v) => m(`${v}`)),
      explanation:
        (a1 === a2
          ? `Eliminasi: koefisien ${m('x')} sudah sama, jadi kurangkan persamaan kedua dari persamaan pertama: `
          : `Eliminasi: kalikan persamaan pertama dengan ${m(`${a2}`)} dan kedua dengan ${m(`${a1}`)}, lalu kurangkan sehingga ${m('x')} hilang: `) +
        `${m(`${a2 * b1 - a1 * b2}y = ${a2 * c1 - a1 * c2}`)}, jadi ${m(`y = ${y}`)}. ` +
        `Substitusikan ke persamaan pertama: ${m(`${texPolynomial([a1, 0])} = ${c1} - (${b1 * y})`)}, jadi ${m(`x = ${x}`)}. ` +
        `Maka ${m(`${target} = ${value}`)}. (Determinan ${m(`${det} \\neq 0`)}, sehingga penyelesaiannya tunggal.)`,
      source: { generator: 'aljabar.sistem_persamaan', params: { a1, b1, c1, a2, b2, c2, target: [tp, tq] } },
    };
  });
}

const rootSet = (r1, r2) => (r1 === r2 ? `\\{${r1}\\}` : `\\{${Math.min(r1, r2)}, ${Math.max(r1, r2)}\\}`);

function quadratics(rng) {
  return uniqueQuestions(8, (i) => {
    const r1 = rng.int(-7, 7);
    const r2 = rng.int(-7, 7);
    if (r1 === r2 || r1 === -r2) return null;
    const a = i % 3 === 2 ? 2 : 1;
    const b = -a * (r1 + r2);
    const c = a * r1 * r2;
    const poly = texPolynomial([a, b, c]);
    const correct = m(rootSet(r1, r2));
    const distractors = [
      ...new Set([rootSet(-r1, -r2), rootSet(r1, -r2), rootSet(-r1, r2), rootSet(r1 + 1, r2 + 1), rootSet(r1 - 1, r2 + 2), rootSet(r1 * r2, r1 + r2)].map(m)),
    ].filter((o) => o !== correct).slice(0, 4);
    const factored = (r) => (r === 0 ? 'x' : `(x ${r < 0 ? '+' : '-'} ${Math.abs(r)})`);
    return {
      family: 'persamaan_kuadrat',
      difficulty: a === 1 ? 3 : 4,
      stem: `Himpunan penyelesaian dari ${m(`${poly} = 0`)} adalah …`,
      correct,
      distractors,
      explanation:
        `Faktorkan: ${m(`${poly} = ${a === 1 ? '' : a}${factored(r1)}${factored(r2)}`)}. Hasil kali bernilai nol jika salah satu faktornya nol, ` +
        `sehingga ${m(`x = ${r1}`)} atau ${m(`x = ${r2}`)}. ` +
        `Periksa dengan rumus Vieta: jumlah akar ${m(`-\\frac{b}{a} = ${r1 + r2}`)} dan hasil kali akar ${m(`\\frac{c}{a} = ${r1 * r2}`)}.`,
      source: { generator: 'aljabar.persamaan_kuadrat', params: { a, b, c } },
    };
  });
}

function expansions(rng) {
  return uniqueQuestions(8, () => {
    const p = rng.int(1, 3);
    const q = nz(rng, -6, 6);
    const r = rng.int(1, 3);
    const s = nz(rng, -6, 6);
    const coeffs = [p * r, p * s + q * r, q * s];
    const left = `(${linear(p, q)})(${linear(r, s)})`;
    const wrongs = [
      [p * r, 0, q * s],
      [p * r, p * s + q * r, -q * s],
      [p * r, -(p * s + q * r), q * s],
      [p * r, p * q + r * s, q * s],
      [p + r, p * s + q * r, q * s],
    ];
    const correct = m(texPolynomial(coeffs));
    const distractors = [...new Set(wrongs.map((w) => m(texPolynomial(w))))].filter((s2) => s2 !== correct).slice(0, 4);
    if (distractors.length < 4) return null;
    return {
      family: 'bentuk_aljabar',
      difficulty: p === 1 && r === 1 ? 2 : 3,
      stem: `Bentuk sederhana dari ${m(left)} adalah …`,
      correct,
      distractors,
      explanation:
        `Kalikan setiap suku di kurung pertama dengan setiap suku di kurung kedua: ` +
        m(`${texPolynomial([p * r, 0, 0])} ${xTerm(p * s)} ${xTerm(q * r)} ${q * s < 0 ? '-' : '+'} ${Math.abs(q * s)}`) +
        `. Gabungkan suku sejenis: ${m(texPolynomial(coeffs))}.`,
      source: { generator: 'aljabar.bentuk_aljabar', params: { p, q, r, s } },
    };
  });
}

function functionValues(rng) {
  return uniqueQuestions(8, () => {
    const a = nz(rng, -3, 3);
    const b = nz(rng, -6, 6);
    const c = nz(rng, -9, 9);
    const k = nz(rng, -4, 4);
    const value = a * k * k + b * k + c;
    const f = texPolynomial([a, b, c]);
    return {
      family: 'fungsi',
      difficulty: k < 0 ? 3 : 2,
      stem: `Diketahui ${m(`f(x) = ${f}`)}. Nilai ${m(`f(${k})`)} adalah …`,
      correct: m(`${value}`),
      distractors: numericDistractors(value, [-a * k * k + b * k + c, a * k * 2 + b * k + c, a * k * k - b * k + c], rng).map((v) => m(`${v}`)),
      explanation:
        `Ganti setiap ${m('x')} dengan ${m(`${k}`)}: ` +
        m(`f(${k}) = ${a === 1 ? '' : a === -1 ? '-' : a}(${k})^2 ${b < 0 ? '-' : '+'} ${Math.abs(b)}(${k}) ${c < 0 ? '-' : '+'} ${Math.abs(c)} = ${a * k * k} ${b * k < 0 ? '-' : '+'} ${Math.abs(b * k)} ${c < 0 ? '-' : '+'} ${Math.abs(c)} = ${value}`) +
        `. Ingat, ${m(`(${k})^2 = ${k * k}`)}${k < 0 ? ' bernilai positif' : ''}.`,
      source: { generator: 'aljabar.fungsi', params: { a, b, c, k } },
    };
  });
}

const FLIP = { '<': '>', '>': '<', '\\le': '\\ge', '\\ge': '\\le' };

function inequalities(rng) {
  return uniqueQuestions(8, (i) => {
    const a = i % 2 === 0 ? nz(rng, -5, -2) : rng.int(2, 5);
    const bound = rng.int(-5, 6);
    const b = rng.int(-9, 9);
    const rel = rng.pick(['<', '>', '\\le', '\\ge']);
    const c = a * bound + b;
    const solved = a < 0 ? FLIP[rel] : rel;
    const correct = m(`x ${solved} ${bound}`);
    const distractors = [m(`x ${FLIP[solved]} ${bound}`), m(`x ${solved} ${-bound}`), m(`x ${FLIP[solved]} ${-bound}`), m(`x ${solved} ${texFraction(c + b, a)}`)];
    if (new Set([correct, ...distractors]).size !== 5) return null;
    return {
      family: 'pertidaksamaan',
      difficulty: a < 0 ? 4 : 2,
      stem: `Penyelesaian dari ${m(`${linear(a, b)} ${rel} ${c}`)} adalah …`,
      correct,
      distractors,
      explanation:
        `Pindahkan konstanta: ${m(`${texPolynomial([a, 0])} ${rel} ${c} ${b < 0 ? '+' : '-'} ${Math.abs(b)}`)}, yaitu ${m(`${texPolynomial([a, 0])} ${rel} ${c - b}`)}. ` +
        `Bagi kedua ruas dengan ${m(`${a}`)}` +
        (a < 0 ? `; karena pembaginya negatif, tanda pertidaksamaan berbalik arah: ${m(`x ${solved} ${bound}`)}.` : `: ${m(`x ${solved} ${bound}`)}.`),
      source: { generator: 'aljabar.pertidaksamaan', params: { a, b, rel, c } },
    };
  });
}

export function aljabarCards(rng) {
  return [...linearEquations(rng), ...systems(rng), ...quadratics(rng), ...expansions(rng), ...functionValues(rng), ...inequalities(rng)];
}
