// Arithmetic: mixed operations, fractions, percentages, LCM/GCD, powers and roots.
import { texNumber, texFraction, gcd } from '../lib/format.mjs';
import { numericDistractors } from '../lib/card.mjs';
import { lcm, texFactorisation } from '../lib/number-theory.mjs';
import { uniqueQuestions } from '../lib/unique.mjs';

const m = (tex) => `$${tex}$`;

const MIXED = {
  // form: [tex, value, the left-to-right misreading, explanation lead]
  tambah_kali: {
    tex: ({ a, b, c }) => `${a} + ${b} \\times ${c}`,
    value: ({ a, b, c }) => a + b * c,
    wrong: ({ a, b, c }) => (a + b) * c,
    steps: ({ a, b, c }) => `${a} + ${b * c}`,
    mistake: 'Menghitung dari kiri ke kanan begitu saja',
    difficulty: 1,
  },
  kali_kurang_kali: {
    tex: ({ a, b, c, d }) => `${a} \\times ${b} - ${c} \\times ${d}`,
    value: ({ a, b, c, d }) => a * b - c * d,
    wrong: ({ a, b, c, d }) => (a * b - c) * d,
    steps: ({ a, b, c, d }) => `${a * b} - ${c * d}`,
    mistake: 'Menghitung dari kiri ke kanan begitu saja',
    difficulty: 2,
  },
  kurung_kali_kurang: {
    tex: ({ a, b, c, d }) => `(${a} + ${b}) \\times ${c} - ${d}`,
    value: ({ a, b, c, d }) => (a + b) * c - d,
    wrong: ({ a, b, c, d }) => a + b * c - d,
    steps: ({ a, b, c, d }) => `${a + b} \\times ${c} - ${d} = ${(a + b) * c} - ${d}`,
    mistake: 'Mengabaikan tanda kurung',
    difficulty: 2,
  },
  bagi_tambah_kali: {
    tex: ({ a, b, c, d }) => `${a} \\div ${b} + ${c} \\times ${d}`,
    value: ({ a, b, c, d }) => a / b + c * d,
    wrong: ({ a, b, c, d }) => (a / b + c) * d,
    steps: ({ a, b, c, d }) => `${a / b} + ${c * d}`,
    mistake: 'Menghitung dari kiri ke kanan begitu saja',
    difficulty: 3,
  },
  kurang_kali_kurung: {
    tex: ({ a, b, c, d }) => `${a} - ${b} \\times (${c} - ${d})`,
    value: ({ a, b, c, d }) => a - b * (c - d),
    wrong: ({ a, b, c, d }) => (a - b) * (c - d),
    steps: ({ a, b, c, d }) => `${a} - ${b} \\times ${c - d} = ${a} - ${b * (c - d)}`,
    mistake: 'Mengurangkan lebih dulu sebelum mengalikan',
    difficulty: 3,
  },
};

function mixed(rng) {
  const forms = Object.keys(MIXED);
  return uniqueQuestions(9, (i) => {
    const form = forms[i % forms.length];
    const f = MIXED[form];
    const b = rng.int(2, 9);
    const p = { form, a: rng.int(3, 40), b, c: rng.int(2, 9), d: rng.int(2, 9) };
    if (form === 'bagi_tambah_kali') p.a = b * rng.int(2, 12);
    if (form === 'kurang_kali_kurung') p.d = rng.int(1, p.c - 1 || 1);
    if (form === 'kurang_kali_kurung' && p.c <= p.d) return null;
    const value = f.value(p);
    const wrong = f.wrong(p);
    if (wrong === value) return null;
    return {
      family: 'operasi_campuran',
      difficulty: f.difficulty,
      stem: `Hasil dari ${m(f.tex(p))} adalah …`,
      correct: m(texNumber(value)),
      distractors: numericDistractors(value, [wrong], rng).map((v) => m(texNumber(v))),
      explanation:
        `Kerjakan isi kurung lebih dulu, lalu perkalian dan pembagian, baru penjumlahan dan pengurangan: ` +
        `${m(`${f.tex(p)} = ${f.steps(p)} = ${texNumber(value)}`)}. ` +
        `${f.mistake} memberi ${m(texNumber(wrong))}, jawaban yang keliru.`,
      source: { generator: 'aritmetika.operasi_campuran', params: p },
    };
  });
}

const FRACTION_OPS = { tambah: '+', kurang: '-', kali: '\\times', bagi: '\\div' };

export function fractionResult({ op, a, b, c, d }) {
  if (op === 'tambah') return [a * d + c * b, b * d];
  if (op === 'kurang') return [a * d - c * b, b * d];
  if (op === 'kali') return [a * c, b * d];
  return [a * d, b * c];
}

// "= result" only when simplifying changed something
const simplified = (num, den, result) => (result === `\\frac{${num}}{${den}}` ? '' : ` = ${result}`);

function fractionWorking(p) {
  const { op, a, b, c, d } = p;
  const fa = `\\frac{${a}}{${b}}`;
  const fc = `\\frac{${c}}{${d}}`;
  const [num, den] = fractionResult(p);
  const result = texFraction(num, den);
  if (op === 'tambah' || op === 'kurang') {
    const l = lcm(b, d);
    const na = a * (l / b);
    const nc = c * (l / d);
    const sign = op === 'tambah' ? '+' : '-';
    const top = op === 'tambah' ? na + nc : na - nc;
    return (
      `Samakan penyebutnya dengan KPK dari ${m(`${b}`)} dan ${m(`${d}`)}, yaitu ${m(`${l}`)}: ` +
      m(`${fa} ${sign} ${fc} = \\frac{${na}}{${l}} ${sign} \\frac{${nc}}{${l}} = \\frac{${top}}{${l}}${simplified(top, l, result)}`) +
      '. Pembilang dijumlahkan atau dikurangkan, penyebut tetap.'
    );
  }
  if (op === 'kali') {
    return (
      `Kalikan pembilang dengan pembilang dan penyebut dengan penyebut, lalu sederhanakan: ` +
      m(`${fa} \\times ${fc} = \\frac{${a} \\times ${c}}{${b} \\times ${d}} = \\frac{${a * c}}{${b * d}}${simplified(a * c, b * d, result)}`) + '.'
    );
  }
  return (
    `Membagi dengan pecahan sama dengan mengalikan dengan kebalikannya: ` +
    m(`${fa} \\div ${fc} = ${fa} \\times \\frac{${d}}{${c}} = \\frac{${a * d}}{${b * c}}${simplified(a * d, b * c, result)}`) + '.'
  );
}

function fractions(rng) {
  const ops = Object.keys(FRACTION_OPS);
  return uniqueQuestions(9, (i) => {
    const op = ops[i % ops.length];
    const b = rng.int(2, 9);
    const d = rng.int(2, 9);
    const p = { op, a: rng.int(1, b - 1), b, c: rng.int(1, d - 1), d };
    if (b === d && (op === 'tambah' || op === 'kurang')) return null;
    if (gcd(p.a, b) !== 1 || gcd(p.c, d) !== 1 || (p.a === p.c && b === d)) return null;
    const [num, den] = fractionResult(p);
    const correct = m(texFraction(num, den));
    const naive = {
      tambah: [p.a + p.c, b + d],
      kurang: [p.a - p.c, Math.abs(b - d) || 1],
      kali: [p.a * d, b * p.c],
      bagi: [p.a * p.c, b * d],
    }[op];
    const candidates = [naive, [num + den, den], [num - 1, den], [num + 1, den], [num, den + 1], [num * 2, den], [den, num], [num + 2, den]];
    const seen = new Set([correct]);
    const distractors = [];
    for (const [x, y] of candidates) {
      if (y === 0 || x === 0) continue;
      const s = m(texFraction(x, y));
      if (!seen.has(s) && distractors.length < 4) {
        seen.add(s);
        distractors.push(s);
      }
    }
    if (distractors.length < 4) return null;
    return {
      family: 'pecahan',
      difficulty: op === 'kali' ? 2 : 3,
      stem: `Hasil dari ${m(`\\frac{${p.a}}{${b}} ${FRACTION_OPS[op]} \\frac{${p.c}}{${d}}`)} dalam bentuk paling sederhana adalah …`,
      correct,
      distractors,
      explanation: fractionWorking(p),
      source: { generator: 'aritmetika.pecahan', params: p },
    };
  });
}

function percentages(rng) {
  const kinds = ['bagian', 'kenaikan', 'penurunan', 'rasio'];
  return uniqueQuestions(9, (i) => {
    const kind = kinds[i % kinds.length];
    const p = rng.pick([5, 10, 12, 15, 20, 25, 30, 40, 60, 75]);
    if (kind === 'rasio') {
      const y = rng.pick([20, 25, 40, 50, 80, 120, 200, 250]);
      const x = (p * y) / 100;
      if (!Number.isInteger(x)) return null;
      return {
        family: 'persen',
        difficulty: 2,
        stem: `${m(`${x}`)} adalah berapa persen dari ${m(`${y}`)}?`,
        correct: m(`${p}\\%`),
        distractors: numericDistractors(p, [Math.round((y / x) * 10) / 10, 100 - p], rng, { min: 1 }).map((v) => m(`${texNumber(v)}\\%`)),
        explanation: `Bagi bagian dengan keseluruhan lalu kalikan ${m('100\\%')}: ${m(`\\frac{${x}}{${y}} \\times 100\\% = ${p}\\%`)}.`,
        source: { generator: 'aritmetika.persen', params: { kind, x, y } },
      };
    }
    const n = rng.pick([40, 60, 80, 120, 160, 200, 240, 300, 400, 500, 800, 1200]);
    const part = (p * n) / 100;
    if (!Number.isInteger(part)) return null;
    if (kind === 'bagian') {
      return {
        family: 'persen',
        difficulty: 1,
        stem: `Berapakah ${m(`${p}\\%`)} dari ${m(texNumber(n))}?`,
        correct: m(texNumber(part)),
        distractors: numericDistractors(part, [n - part, part * 10, part / 10], rng, { min: 1 }).map((v) => m(texNumber(v))),
        explanation: `${m(`${p}\\%`)} berarti ${m(`\\frac{${p}}{100}`)}, jadi ${m(`\\frac{${p}}{100} \\times ${texNumber(n)} = ${texNumber(part)}`)}.`,
        source: { generator: 'aritmetika.persen', params: { kind, p, n } },
      };
    }
    const up = kind === 'kenaikan';
    const value = up ? n + part : n - part;
    return {
      family: 'persen',
      difficulty: 2,
      stem: `Sebuah bilangan ${m(texNumber(n))} ${up ? 'dinaikkan' : 'diturunkan'} sebesar ${m(`${p}\\%`)}. Hasilnya adalah …`,
      correct: m(texNumber(value)),
      distractors: numericDistractors(value, [part, up ? n - part : n + part, n + (up ? p : -p)], rng, { min: 1 }).map((v) => m(texNumber(v))),
      explanation:
        `${up ? 'Kenaikan' : 'Penurunan'}nya ${m(`\\frac{${p}}{100} \\times ${texNumber(n)} = ${texNumber(part)}`)}, ` +
        `sehingga hasilnya ${m(`${texNumber(n)} ${up ? '+' : '-'} ${texNumber(part)} = ${texNumber(value)}`)}. ` +
        `Cara cepat: ${m(`${texNumber(n)} \\times ${up ? 100 + p : 100 - p}\\% = ${texNumber(value)}`)}.`,
      source: { generator: 'aritmetika.persen', params: { kind, p, n } },
    };
  });
}

function lcmGcd(rng) {
  const bases = [6, 8, 9, 10, 12, 14, 15, 16, 18, 20, 21, 24, 28, 30, 36, 40, 42, 45, 48, 60];
  return uniqueQuestions(9, (i) => {
    const ask = i % 2 === 0 ? 'kpk' : 'fpb';
    const [a, b] = rng.sample(bases, 2).sort((x, y) => x - y);
    const g = gcd(a, b);
    const l = lcm(a, b);
    if (g === 1 || g === a) return null;
    const value = ask === 'kpk' ? l : g;
    const factors = `${m(`${a} = ${texFactorisation(a)}`)} dan ${m(`${b} = ${texFactorisation(b)}`)}`;
    const product = (n) => (texFactorisation(n) === String(n) ? `${n}` : `${texFactorisation(n)} = ${texNumber(n)}`);
    const rule =
      ask === 'kpk'
        ? `KPK mengambil setiap faktor prima dengan pangkat terbesar: ${m(product(l))}.`
        : `FPB mengambil faktor prima yang dimiliki keduanya dengan pangkat terkecil: ${m(product(g))}.`;
    return {
      family: 'kpk_fpb',
      difficulty: ask === 'kpk' ? 2 : 2,
      stem: `${ask === 'kpk' ? 'KPK (kelipatan persekutuan terkecil)' : 'FPB (faktor persekutuan terbesar)'} dari ${m(`${a}`)} dan ${m(`${b}`)} adalah …`,
      correct: m(texNumber(value)),
      distractors: numericDistractors(value, [ask === 'kpk' ? g : l, a * b, ask === 'kpk' ? l * 2 : g * 2, ask === 'kpk' ? b : 1], rng, { min: 1 }).map((v) => m(texNumber(v))),
      explanation: `Faktorkan kedua bilangan: ${factors}. ${rule}`,
      source: { generator: 'aritmetika.kpk_fpb', params: { ask, a, b } },
    };
  });
}

const ROOT_PAIRS = [[8, 2], [12, 3], [18, 2], [27, 3], [50, 2], [20, 5], [32, 2], [45, 5], [75, 3], [48, 3], [72, 2], [98, 2]];

function powersRoots(rng) {
  const forms = ['eksponen', 'akar_jumlah', 'akar_kali', 'pangkat_negatif'];
  return uniqueQuestions(9, (i) => {
    const form = forms[i % forms.length];
    if (form === 'eksponen') {
      const a = rng.pick([2, 3]);
      const p = { form, a, m: rng.int(3, 6), n: rng.int(2, 5), k: rng.int(3, 7) };
      const e = p.m + p.n - p.k;
      if (e < 1 || a ** e > 250) return null;
      const value = a ** e;
      return {
        family: 'pangkat_akar',
        difficulty: 3,
        stem: `Nilai dari ${m(`${a}^{${p.m}} \\times ${a}^{${p.n}} \\div ${a}^{${p.k}}`)} adalah …`,
        correct: m(`${value}`),
        distractors: numericDistractors(value, [a * e, a ** (e + 1), a ** (e - 1), e], rng, { min: 1 }).map((v) => m(texNumber(v))),
        explanation:
          `Bilangan pokok sama, jadi pangkatnya dijumlahkan saat dikali dan dikurangkan saat dibagi: ` +
          m(`${a}^{${p.m} + ${p.n} - ${p.k}} = ${a}^{${e}} = ${value}`) + '.',
        source: { generator: 'aritmetika.pangkat_akar', params: p },
      };
    }
    if (form === 'akar_jumlah') {
      const [x, y] = rng.sample([4, 5, 6, 7, 8, 9, 11, 12, 13, 15], 2);
      const p = { form, x: x * x, y: y * y };
      const value = x + y;
      return {
        family: 'pangkat_akar',
        difficulty: 1,
        stem: `Nilai dari ${m(`\\sqrt{${p.x}} + \\sqrt{${p.y}}`)} adalah …`,
        correct: m(`${value}`),
        distractors: numericDistractors(value, [Math.round(Math.sqrt(p.x + p.y) * 100) / 100, x * y, value + 2], rng, { min: 1 }).map((v) => m(texNumber(v))),
        explanation: `${m(`\\sqrt{${p.x}} = ${x}`)} karena ${m(`${x}^2 = ${p.x}`)}, dan ${m(`\\sqrt{${p.y}} = ${y}`)} karena ${m(`${y}^2 = ${p.y}`)}. Jadi ${m(`${x} + ${y} = ${value}`)}. Ingat, ${m(`\\sqrt{a} + \\sqrt{b}`)} tidak sama dengan ${m('\\sqrt{a + b}')}.`,
        source: { generator: 'aritmetika.pangkat_akar', params: p },
      };
    }
    if (form === 'akar_kali') {
      const [x, y] = rng.pick(ROOT_PAIRS);
      const p = { form, x, y };
      const value = Math.sqrt(x * y);
      return {
        family: 'pangkat_akar',
        difficulty: 3,
        stem: `Nilai dari ${m(`\\sqrt{${x}} \\times \\sqrt{${y}}`)} adalah …`,
        correct: m(`${value}`),
        distractors: numericDistractors(value, [x * y, value * 2, x + y], rng, { min: 1 }).map((v) => m(`${v}`)),
        explanation: `Akar dari dua bilangan boleh digabung saat dikalikan: ${m(`\\sqrt{${x}} \\times \\sqrt{${y}} = \\sqrt{${x} \\times ${y}} = \\sqrt{${x * y}} = ${value}`)}.`,
        source: { generator: 'aritmetika.pangkat_akar', params: p },
      };
    }
    const p = { form, a: rng.int(2, 5), b: rng.int(3, 9) };
    const value = (-p.a) ** 3 + p.b ** 2;
    return {
      family: 'pangkat_akar',
      difficulty: 2,
      stem: `Nilai dari ${m(`(-${p.a})^3 + ${p.b}^2`)} adalah …`,
      correct: m(texNumber(value)),
      distractors: numericDistractors(value, [p.a ** 3 + p.b ** 2, -(p.a ** 3) - p.b ** 2, -3 * p.a + 2 * p.b], rng).map((v) => m(texNumber(v))),
      explanation: `Pangkat ganjil dari bilangan negatif tetap negatif: ${m(`(-${p.a})^3 = ${(-p.a) ** 3}`)}, sedangkan ${m(`${p.b}^2 = ${p.b ** 2}`)}. Jadi ${m(`${(-p.a) ** 3} + ${p.b ** 2} = ${texNumber(value)}`)}.`,
      source: { generator: 'aritmetika.pangkat_akar', params: p },
    };
  });
}

// Net effect of a rise followed by a fall: the classic trap is to add the rates.
export const netChangeText = (v) => (v === 0 ? 'tidak berubah' : `${v > 0 ? 'naik' : 'turun'} ${m(`${texNumber(Math.abs(v))}\\%`)}`);

function chainedPercentages(rng) {
  const rates = [10, 20, 25, 40, 50];
  return uniqueQuestions(6, () => {
    const up = rng.pick(rates);
    const down = rng.pick(rates);
    const after = 100 + up;
    const final = (after * (100 - down)) / 100;
    const value = final - 100;
    const candidates = [up - down, up + down, -down, up, value + 5, value - 5, value + 10].map(netChangeText);
    const correct = netChangeText(value);
    const distractors = [...new Set(candidates)].filter((c) => c !== correct).slice(0, 4);
    return {
      family: 'persen_berantai',
      difficulty: up === down ? 4 : 5,
      stem: `Harga sebuah barang dinaikkan ${m(`${up}\\%`)}, kemudian harga barunya diturunkan ${m(`${down}\\%`)}. Dibandingkan harga semula, harga akhirnya …`,
      correct,
      distractors,
      explanation:
        `Misalkan harga semula ${m('100')}. Setelah naik: ${m(`100 \\times \\frac{${100 + up}}{100} = ${after}`)}. ` +
        `Penurunan dihitung dari harga yang sudah naik: ${m(`${after} \\times \\frac{${100 - down}}{100} = ${texNumber(final)}`)}. ` +
        `Dari ${m('100')} menjadi ${m(texNumber(final))}, jadi harga akhirnya ${netChangeText(value)}. Persentase berantai tidak boleh langsung dijumlahkan.`,
      source: { generator: 'aritmetika.persen_berantai', params: { up, down } },
    };
  });
}

export function aritmetikaCards(rng) {
  return [...mixed(rng), ...fractions(rng), ...percentages(rng), ...lcmGcd(rng), ...powersRoots(rng), ...chainedPercentages(rng)];
}
