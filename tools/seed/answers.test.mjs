// Recomputes the answer of every generated card from its stored parameters,
// with solvers written separately from the generators (often by plain search),
// so a generator bug cannot vouch for itself.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { loadCommittedSeed, allCards } from './lib/load.mjs';
import { texNumber, texFraction } from './lib/format.mjs';
import { solvers as logicSolvers } from './answers/logic.mjs';
import { solvers as numericSolvers } from './answers/numeric.mjs';
import { solvers as spatialSolvers } from './answers/spatial.mjs';

const m = (tex) => `$${tex}$`;
const range = (lo, hi, step = 1) => Array.from({ length: Math.floor((hi - lo) / step) + 1 }, (_, i) => lo + i * step);
const cm = (v, power = 1) => m(`${texNumber(v)}\\ \\text{cm}${power === 1 ? '' : `^${power}`}`);
const deg = (v) => m(`${texNumber(v)}^\\circ`);
const round3 = (v) => Math.round(v * 1000) / 1000;

function reduce(num, den) {
  for (let k = Math.min(Math.abs(num), Math.abs(den)); k > 1; k--) {
    if (num % k === 0 && den % k === 0) return reduce(num / k, den / k);
  }
  return [num, den];
}

const mathSolvers = {
  'aritmetika.operasi_campuran': ({ form, a, b, c, d }) =>
    m(texNumber({
      tambah_kali: a + b * c,
      kali_kurang_kali: a * b - c * d,
      kurung_kali_kurang: (a + b) * c - d,
      bagi_tambah_kali: a / b + c * d,
      kurang_kali_kurung: a - b * (c - d),
    }[form])),
  'aritmetika.pecahan': ({ op, a, b, c, d }) => {
    const [n, k] = { tambah: [a * d + b * c, b * d], kurang: [a * d - b * c, b * d], kali: [a * c, b * d], bagi: [a * d, b * c] }[op];
    return m(texFraction(...reduce(n, k)));
  },
  'aritmetika.persen': ({ kind, p, n, x, y }) => {
    if (kind === 'rasio') return m(`${texNumber((100 * x) / y)}\\%`);
    const part = (n * p) / 100;
    return m(texNumber({ bagian: part, kenaikan: n + part, penurunan: n - part }[kind]));
  },
  'aritmetika.kpk_fpb': ({ ask, a, b }) => {
    if (ask === 'fpb') return m(texNumber(Math.max(...range(1, a).filter((k) => a % k === 0 && b % k === 0))));
    return m(texNumber(range(1, a * b).find((k) => k % a === 0 && k % b === 0)));
  },
  'aritmetika.pangkat_akar': (p) => {
    if (p.form === 'eksponen') return m(`${(p.a ** p.m * p.a ** p.n) / p.a ** p.k}`);
    if (p.form === 'akar_jumlah') return m(`${Math.sqrt(p.x) + Math.sqrt(p.y)}`);
    if (p.form === 'akar_kali') {
      const root = range(1, 100).find((k) => k * k === p.x * p.y);
      assert.ok(root, 'product is a perfect square');
      return m(`${root}`);
    }
    return m(texNumber(-(p.a ** 3) + p.b * p.b));
  },
  'aritmetika.persen_berantai': ({ up, down }) => {
    // Track a price of 10 000 in whole units so no rounding hides a slip.
    const final = (((10000 * (100 + up)) / 100) * (100 - down)) / 100;
    const change = (final - 10000) / 100;
    return change === 0 ? 'tidak berubah' : `${change > 0 ? 'naik' : 'turun'} ${m(`${texNumber(Math.abs(change))}\\%`)}`;
  },
  'aljabar.persamaan_linear': ({ a, b, c, d }) => {
    const roots = range(-100, 100).filter((x) => a * x + b === c * x + d);
    assert.equal(roots.length, 1);
    return m(`x = ${roots[0]}`);
  },
  'aljabar.sistem_persamaan': ({ a1, b1, c1, a2, b2, c2, target: [p, q] }) => {
    const found = [];
    for (const x of range(-50, 50)) for (const y of range(-50, 50)) if (a1 * x + b1 * y === c1 && a2 * x + b2 * y === c2) found.push([x, y]);
    assert.equal(found.length, 1);
    return m(`${p * found[0][0] + q * found[0][1]}`);
  },
  'aljabar.persamaan_kuadrat': ({ a, b, c }) => {
    const roots = range(-50, 50).filter((x) => a * x * x + b * x + c === 0);
    assert.equal(roots.length, 2, 'two integer roots');
    return m(`\\{${roots[0]}, ${roots[1]}\\}`);
  },
  'aljabar.bentuk_aljabar': ({ p, q, r, s }) => {
    const f = (x) => (p * x + q) * (r * x + s);
    const c0 = f(0);
    const c2 = (f(1) + f(-1)) / 2 - c0;
    const c1 = (f(1) - f(-1)) / 2;
    let out = `${c2 === 1 ? '' : c2}x^2`;
    if (c1) out += ` ${c1 < 0 ? '-' : '+'} ${Math.abs(c1) === 1 ? '' : Math.abs(c1)}x`;
    if (c0) out += ` ${c0 < 0 ? '-' : '+'} ${Math.abs(c0)}`;
    return m(out);
  },
  'aljabar.fungsi': ({ a, b, c, k }) => m(`${a * k * k + b * k + c}`),
  'aljabar.pertidaksamaan': ({ a, b, rel, c }) => {
    const holds = (x) => ({ '<': a * x + b < c, '>': a * x + b > c, '\\le': a * x + b <= c, '\\ge': a * x + b >= c })[rel];
    const bound = range(-40, 40).find((x) => a * x + b === c);
    assert.notEqual(bound, undefined, 'integer bound');
    const above = holds(bound + 0.5);
    const inclusive = holds(bound);
    return m(`x ${above ? (inclusive ? '\\ge' : '>') : inclusive ? '\\le' : '<'} ${bound}`);
  },
  'geometri.bangun_datar': (p) => {
    if (p.kind === 'persegi_panjang_luas') return cm(p.p * p.l, 2);
    if (p.kind === 'persegi_panjang_keliling') return cm(2 * (p.area / p.l + p.l));
    if (p.kind === 'segitiga_luas') return cm((p.a * p.t) / 2, 2);
    if (p.kind === 'trapesium_luas') return cm(((p.a + p.b) / 2) * p.t, 2);
    return cm(p.a * p.t, 2);
  },
  'geometri.lingkaran': ({ ask, pi, r }) => {
    const piValue = pi === '22/7' ? 22 / 7 : 3.14;
    return ask === 'luas' ? cm(round3(piValue * r * r), 2) : cm(round3(piValue * 2 * r));
  },
  'geometri.pythagoras': (p) => {
    const side = p.ask === 'miring'
      ? range(1, 200).find((c) => c * c === p.a * p.a + p.b * p.b)
      : range(1, 200).find((b) => b * b + p.a * p.a === p.c * p.c);
    assert.ok(side, 'whole-number side');
    return cm(side);
  },
  'geometri.bangun_ruang': (p) => {
    const volume = {
      kubus: () => p.s * p.s * p.s,
      balok: () => p.p * p.l * p.t,
      tabung: () => round3(((22 * p.r * p.r) / 7) * p.t),
      kerucut: () => round3((22 * p.r * p.r * p.t) / 21),
      prisma_segitiga: () => (p.a * p.h * p.length) / 2,
    }[p.shape]();
    return cm(volume, 3);
  },
  'geometri.luas_gabungan': (p) => {
    if (p.kind === 'persegi_panjang_setengah_lingkaran') return cm(round3(p.p * p.l + (22 / 7) * (p.l / 2) ** 2 / 2), 2);
    return cm(round3(p.s * p.s - (22 / 7) * (p.s / 2) ** 2), 2);
  },
  'geometri.sudut': (p) => {
    if (p.kind === 'segitiga') return deg(180 - p.a - p.b);
    if (p.kind === 'pelurus') return deg(180 - p.a);
    if (p.kind === 'penyiku') return deg(90 - p.a);
    if (p.kind === 'jumlah_sudut_segi_n') return deg(180 * p.n - 360);
    return deg(round3((180 * p.n - 360) / p.n));
  },
};

const solvers = { ...mathSolvers, ...numericSolvers, ...logicSolvers, ...spatialSolvers };
const seed = loadCommittedSeed();
const generated = [...allCards(seed.subjects)].filter(({ card }) => card.source);

test('generated cards exist for every generated topic', () => {
  const topics = new Set(generated.map(({ topic }) => topic.key));
  for (const key of ['matematika-aritmetika', 'matematika-aljabar', 'matematika-geometri']) {
    assert.ok(topics.has(key), key);
  }
});

test('every generated answer equals the recomputed one', () => {
  for (const { card } of generated) {
    const solve = solvers[card.source.generator];
    assert.ok(solve, `no solver for ${card.source.generator}`);
    const expected = solve(card.source.params, card);
    const correct = card.options.find((o) => o.is_correct).body;
    assert.equal(correct, expected, `${card.key}: ${card.stem}`);
    assert.ok(!card.options.some((o) => !o.is_correct && o.body === expected), `${card.key}: a distractor is also right`);
  }
});

test('the solvers disagree with a wrong answer', () => {
  assert.notEqual(mathSolvers['aljabar.persamaan_linear']({ a: 2, b: 1, c: 0, d: 7 }), '$x = 4$');
  assert.equal(mathSolvers['aljabar.persamaan_linear']({ a: 2, b: 1, c: 0, d: 7 }), '$x = 3$');
  assert.equal(mathSolvers['aljabar.pertidaksamaan']({ a: -2, b: 1, rel: '<', c: 7 }), '$x > -3$');
  assert.equal(mathSolvers['aritmetika.pecahan']({ op: 'tambah', a: 1, b: 2, c: 1, d: 3 }), '$\\frac{5}{6}$');
  assert.equal(mathSolvers['aljabar.bentuk_aljabar']({ p: 1, q: -2, r: 1, s: 3 }), '$x^2 + x - 6$');
});
