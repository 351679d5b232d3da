// Numerical reasoning: number series and arithmetic word problems, written
// as plain text the way selection tests print them.
import { formatNumber, groupThousands, rupiah } from '../lib/format.mjs';
import { numericDistractors } from '../lib/card.mjs';
import { uniqueQuestions } from '../lib/unique.mjs';

// Terms of a series rule; `count` terms from the first.
export function seriesTerms(p, count) {
  const t = [];
  for (let i = 0; i < count; i++) {
    if (p.rule === 'aritmetika') t.push(p.start + i * p.diff);
    else if (p.rule === 'geometri') t.push(i === 0 ? p.start : (t[i - 1] * p.num) / p.den);
    else if (p.rule === 'selisih_bertingkat') t.push(i === 0 ? p.start : t[i - 1] + p.d0 + (i - 1) * p.dd);
    else if (p.rule === 'selisih_kali') t.push(i === 0 ? p.start : t[i - 1] + p.d0 * p.k ** (i - 1));
    else if (p.rule === 'fibonacci') t.push(i === 0 ? p.a : i === 1 ? p.b : t[i - 1] + t[i - 2]);
    else if (p.rule === 'selang_seling') t.push(i % 2 === 0 ? p.a + (i / 2) * p.da : p.b + ((i - 1) / 2) * p.db);
    else if (p.rule === 'operasi_bergantian') t.push(i === 0 ? p.start : i % 2 === 1 ? t[i - 1] * p.mul : t[i - 1] + p.add);
    else if (p.rule === 'kuadrat') t.push((p.from + i) ** 2 + p.offset);
    else throw new Error(`unknown series rule ${p.rule}`);
  }
  return t;
}

const SERIES = {
  aritmetika: {
    difficulty: 1,
    make: (rng) => ({ start: rng.int(2, 40), diff: rng.pick([-7, -6, -4, -3, 3, 4, 5, 6, 7, 8, 9, 11, 12]) }),
    explain: (p, t, next) => `Setiap suku ${p.diff > 0 ? 'bertambah' : 'berkurang'} ${Math.abs(p.diff)}. Suku berikutnya ${formatNumber(t.at(-1))} ${p.diff > 0 ? '+' : '−'} ${Math.abs(p.diff)} = ${formatNumber(next)}.`,
  },
  geometri: {
    difficulty: 2,
    make: (rng) => (rng.next() < 0.7 ? { start: rng.int(1, 5), num: rng.pick([2, 3]), den: 1 } : { start: rng.pick([3, 5, 7]) * 64, num: 1, den: 2 }),
    explain: (p, t, next) => `Setiap suku ${p.den === 1 ? `dikalikan ${p.num}` : 'dibagi 2'} dari suku sebelumnya. Suku berikutnya ${formatNumber(t.at(-1))} ${p.den === 1 ? `× ${p.num}` : ': 2'} = ${formatNumber(next)}.`,
  },
  selisih_bertingkat: {
    difficulty: 3,
    make: (rng) => ({ start: rng.int(1, 20), d0: rng.int(1, 6), dd: rng.int(1, 4) }),
    explain: (p, t, next) => `Selisih antarsuku adalah ${t.slice(1).map((v, i) => v - t[i]).join(', ')}: selisihnya selalu bertambah ${p.dd}. Selisih berikutnya ${next - t.at(-1)}, sehingga ${formatNumber(t.at(-1))} + ${next - t.at(-1)} = ${formatNumber(next)}.`,
  },
  selisih_kali: {
    difficulty: 4,
    make: (rng) => ({ start: rng.int(1, 10), d0: rng.int(1, 4), k: rng.pick([2, 3]) }),
    explain: (p, t, next) => `Selisih antarsuku adalah ${t.slice(1).map((v, i) => v - t[i]).join(', ')}: selalu ${p.k === 2 ? 'dua' : 'tiga'} kali selisih sebelumnya. Selisih berikutnya ${next - t.at(-1)}, sehingga ${formatNumber(t.at(-1))} + ${next - t.at(-1)} = ${formatNumber(next)}.`,
  },
  fibonacci: {
    difficulty: 3,
    make: (rng) => { const a = rng.int(1, 6); return { a, b: a + rng.int(1, 5) }; },
    explain: (p, t, next) => `Setiap suku adalah jumlah dua suku sebelumnya, misalnya ${t[0]} + ${t[1]} = ${t[2]}. Suku berikutnya ${t.at(-2)} + ${t.at(-1)} = ${next}.`,
  },
  selang_seling: {
    difficulty: 4,
    make: (rng) => ({ a: rng.int(1, 20), da: rng.pick([2, 3, 4, 5]), b: rng.int(20, 60), db: rng.pick([-5, -4, -3, -2, 6]) }),
    explain: (p, t, next) =>
      `Deret ini terdiri atas dua deret yang berselang-seling. Suku ganjil: ${t.filter((_, i) => i % 2 === 0).join(', ')} (${p.da > 0 ? '+' : '−'}${Math.abs(p.da)}); ` +
      `suku genap: ${t.filter((_, i) => i % 2 === 1).join(', ')} (${p.db > 0 ? '+' : '−'}${Math.abs(p.db)}). ` +
      `Suku berikutnya adalah suku ${t.length % 2 === 0 ? 'ganjil' : 'genap'}, yaitu ${formatNumber(next)}.`,
  },
  operasi_bergantian: {
    difficulty: 5,
    make: (rng) => ({ start: rng.int(1, 6), mul: rng.pick([2, 3]), add: rng.pick([-3, -2, -1, 1, 2, 3, 4, 5]) }),
    explain: (p, t, next) =>
      `Operasinya bergantian: × ${p.mul}, lalu ${p.add > 0 ? '+' : '−'} ${Math.abs(p.add)}, dan seterusnya ` +
      `(${t.slice(0, 3).join(' → ')} …). Suku terakhir diperoleh dengan ${t.length % 2 === 0 ? `× ${p.mul}` : `${p.add > 0 ? '+' : '−'} ${Math.abs(p.add)}`}, ` +
      `maka langkah berikutnya ${t.length % 2 === 0 ? `${p.add > 0 ? '+' : '−'} ${Math.abs(p.add)}` : `× ${p.mul}`}: ${formatNumber(next)}.`,
  },
  kuadrat: {
    difficulty: 3,
    make: (rng) => ({ from: rng.int(1, 5), offset: rng.pick([-2, -1, 0, 1, 2, 3]) }),
    explain: (p, t, next) => {
      const n = p.from + t.length;
      const shift = p.offset === 0 ? '' : ` ${p.offset > 0 ? '+' : '−'} ${Math.abs(p.offset)}`;
      return `Suku-sukunya adalah bilangan kuadrat berurutan${p.offset === 0 ? '' : p.offset > 0 ? ` ditambah ${p.offset}` : ` dikurangi ${-p.offset}`}: ${p.from}²${shift}, ${p.from + 1}²${shift}, dan seterusnya. Suku berikutnya ${n}²${shift} = ${formatNumber(next)}.`;
    },
  },
};

function series(rng) {
  const rules = Object.keys(SERIES);
  return uniqueQuestions(24, (i) => {
    const rule = rules[i % rules.length];
    const def = SERIES[rule];
    const p = { rule, ...def.make(rng), shown: rule === 'selang_seling' || rule === 'operasi_bergantian' ? 7 : rule === 'aritmetika' ? 5 : 6 };
    const all = seriesTerms(p, p.shown + 1);
    const shown = all.slice(0, -1);
    const next = all.at(-1);
    if (!all.every(Number.isInteger) || all.some((v) => v < 0) || next > 5000) return null;
    const lastDiff = shown.at(-1) - shown.at(-2);
    return {
      family: 'deret_angka',
      difficulty: def.difficulty,
      stem: `Bilangan berikutnya dari deret ${shown.map(formatNumber).join(', ')}, … adalah`,
      correct: formatNumber(next),
      distractors: numericDistractors(next, [shown.at(-1) + lastDiff, shown.at(-1) * 2, next + lastDiff], rng, { min: 0 }).map(formatNumber),
      explanation: def.explain(p, shown, next),
      source: { generator: 'numerik.deret_angka', params: p },
    };
  });
}

const NAMES = ['Andi', 'Sari', 'Budi', 'Rina', 'Dewi', 'Fajar', 'Nisa', 'Rudi', 'Tono', 'Wati', 'Yogi', 'Lina'];
const WORK_PAIRS = [[3, 6], [4, 12], [6, 12], [10, 15], [12, 24], [20, 30], [6, 3], [12, 6], [15, 10], [30, 20], [24, 12], [18, 9], [20, 5], [28, 21], [36, 12], [8, 24]];

const STORIES = {
  diskon: (rng) => {
    const harga = rng.int(4, 40) * 25000;
    const d = rng.pick([10, 15, 20, 25, 30, 40]);
    const pay = harga - (harga * d) / 100;
    return {
      difficulty: 2,
      params: { harga, d },
      value: pay,
      show: rupiah,
      stem: `Sebuah jaket dijual seharga ${rupiah(harga)} dengan diskon ${d}%. Berapa yang harus dibayar pembeli?`,
      mistakes: [(harga * d) / 100, harga - d * 1000, harga + (harga * d) / 100],
      explanation: `Potongan harganya ${d}% × ${rupiah(harga)} = ${rupiah((harga * d) / 100)}. Yang dibayar ${rupiah(harga)} − ${rupiah((harga * d) / 100)} = ${rupiah(pay)}.`,
    };
  },
  diskon_bertingkat: (rng) => {
    const harga = rng.int(4, 20) * 50000;
    const d1 = rng.pick([20, 25, 40, 50]);
    const d2 = rng.pick([10, 20]);
    const after1 = harga - (harga * d1) / 100;
    const pay = after1 - (after1 * d2) / 100;
    if (!Number.isInteger(pay)) return null;
    return {
      difficulty: 4,
      params: { harga, d1, d2 },
      value: pay,
      show: rupiah,
      stem: `Harga sebuah sepatu ${rupiah(harga)}. Toko memberi diskon ${d1}% lalu diskon tambahan ${d2}% dari harga setelah diskon pertama. Berapa harga akhirnya?`,
      mistakes: [harga - (harga * (d1 + d2)) / 100, after1, (harga * (d1 + d2)) / 100],
      explanation: `Diskon bertingkat tidak dijumlahkan. Setelah diskon ${d1}%: ${rupiah(harga)} × ${100 - d1}% = ${rupiah(after1)}. Setelah diskon ${d2}%: ${rupiah(after1)} × ${100 - d2}% = ${rupiah(pay)}. Menjumlahkan diskon menjadi ${d1 + d2}% memberi ${rupiah(harga - (harga * (d1 + d2)) / 100)}, jawaban yang keliru.`,
    };
  },
  untung: (rng) => {
    const beli = rng.int(2, 30) * 10000;
    const persen = rng.pick([5, 10, 12, 15, 20, 25, 30, 40, 50]);
    const jual = beli + (beli * persen) / 100;
    if (!Number.isInteger(jual)) return null;
    return {
      difficulty: 3,
      params: { beli, jual },
      value: persen,
      show: (v) => `${formatNumber(v)}%`,
      stem: `Seorang pedagang membeli barang seharga ${rupiah(beli)} dan menjualnya seharga ${rupiah(jual)}. Berapa persen keuntungannya?`,
      mistakes: [Math.round(((jual - beli) / jual) * 1000) / 10, (jual - beli) / 1000, persen * 2],
      explanation: `Keuntungan ${rupiah(jual)} − ${rupiah(beli)} = ${rupiah(jual - beli)}. Persentase untung dihitung dari harga beli: ${groupThousands(jual - beli)} : ${groupThousands(beli)} × 100% = ${persen}%.`,
    };
  },
  perbandingan: (rng) => {
    const [a, b] = rng.sample(NAMES, 2);
    const p = rng.int(1, 5);
    const q = rng.int(p + 1, 8);
    if (gcdOf(p, q) !== 1) return null;
    const total = (p + q) * rng.int(2, 20) * 10000;
    const value = (total * p) / (p + q);
    return {
      difficulty: 2,
      params: { p, q, total },
      value,
      show: rupiah,
      stem: `Uang sebesar ${rupiah(total)} dibagi kepada ${a} dan ${b} dengan perbandingan ${p} : ${q}. Berapa bagian ${a}?`,
      mistakes: [(total * q) / (p + q), total / p, (total * p) / q],
      explanation: `Jumlah bagian perbandingan ${p} + ${q} = ${p + q}. Bagian ${a} = ${p}/${p + q} × ${rupiah(total)} = ${rupiah(value)}.`,
    };
  },
  papasan: (rng) => {
    const v1 = rng.pick([40, 45, 50, 60, 70]);
    const v2 = rng.pick([30, 35, 40, 50, 60]);
    const jam = rng.pick([1, 1.5, 2, 2.5, 3]);
    const jarak = (v1 + v2) * jam;
    if (!Number.isInteger(jarak)) return null;
    const menit = jam * 60;
    return {
      difficulty: 4,
      params: { v1, v2, jarak },
      value: menit,
      show: (v) => `${formatNumber(v)} menit`,
      stem: `Kota P dan Q berjarak ${jarak} km. Sebuah mobil berangkat dari P ke Q dengan kecepatan ${v1} km/jam, dan pada saat yang sama sebuah bus berangkat dari Q ke P dengan kecepatan ${v2} km/jam. Setelah berapa menit keduanya berpapasan?`,
      mistakes: [(jarak / Math.abs(v1 - v2 || 1)) * 60, (jarak / v1) * 60, menit + 30],
      explanation: `Karena bergerak saling mendekat, kecepatan keduanya dijumlahkan: ${v1} + ${v2} = ${v1 + v2} km/jam. Waktu = ${jarak} : ${v1 + v2} = ${formatNumber(jam)} jam = ${menit} menit.`,
    };
  },
  kerja_bersama: (rng) => {
    const [a, b] = rng.pick(WORK_PAIRS);
    const [x, y] = rng.sample(NAMES, 2);
    const value = (a * b) / (a + b);
    return {
      difficulty: 4,
      params: { a, b },
      value,
      show: (v) => `${formatNumber(v)} hari`,
      stem: `${x} dapat mengecat sebuah pagar dalam ${a} hari, sedangkan ${y} dapat mengecat pagar yang sama dalam ${b} hari. Jika bekerja bersama, berapa hari pagar itu selesai dicat?`,
      mistakes: [(a + b) / 2, a + b, Math.abs(a - b)],
      explanation: (() => {
        const l = (a * b) / gcdOf(a, b);
        return `Dalam sehari ${x} menyelesaikan 1/${a} bagian dan ${y} 1/${b} bagian. Bersama-sama: 1/${a} + 1/${b} = ${l / a}/${l} + ${l / b}/${l} = ${l / a + l / b}/${l} = 1/${formatNumber(value)} bagian per hari, sehingga pagar selesai dalam ${formatNumber(value)} hari. Cara cepat: ${a} × ${b} : (${a} + ${b}) = ${formatNumber(value)}.`;
      })(),
    };
  },
  rata_rata: (rng) => {
    const n = rng.int(4, 6);
    const mean = rng.int(60, 85);
    const known = Array.from({ length: n - 1 }, () => mean + rng.int(-12, 12));
    const value = mean * n - known.reduce((s, v) => s + v, 0);
    if (value < 40 || value > 100) return null;
    return {
      difficulty: 3,
      params: { n, mean, known },
      value,
      show: formatNumber,
      stem: `Rata-rata nilai ujian ${n} siswa adalah ${mean}. Nilai ${n - 1} siswa di antaranya ${known.join(', ')}. Berapa nilai siswa yang terakhir?`,
      mistakes: [mean, Math.round(known.reduce((s, v) => s + v, 0) / (n - 1)), value + n],
      explanation: `Jumlah seluruh nilai = rata-rata × banyak siswa = ${mean} × ${n} = ${mean * n}. Jumlah ${n - 1} nilai yang diketahui ${known.reduce((s, v) => s + v, 0)}, sehingga nilai terakhir ${mean * n} − ${known.reduce((s, v) => s + v, 0)} = ${value}.`,
    };
  },
};

function gcdOf(a, b) {
  return b ? gcdOf(b, a % b) : a;
}

function stories(rng) {
  const kinds = Object.keys(STORIES);
  return uniqueQuestions(21, (i) => {
    const kind = kinds[i % kinds.length];
    const s = STORIES[kind](rng);
    if (!s) return null;
    return {
      family: 'soal_cerita',
      difficulty: s.difficulty,
      stem: s.stem,
      correct: s.show(s.value),
      distractors: numericDistractors(s.value, s.mistakes, rng, { min: 1, integer: s.show === rupiah }).map(s.show),
      explanation: s.explanation,
      source: { generator: 'numerik.soal_cerita', params: { kind, ...s.params } },
    };
  });
}

// Quick calculation: the trick is to see the fraction behind a percentage or decimal.
const FRIENDLY = [
  { text: '25%', num: 1, den: 4 }, { text: '12,5%', num: 1, den: 8 }, { text: '75%', num: 3, den: 4 },
  { text: '20%', num: 1, den: 5 }, { text: '37,5%', num: 3, den: 8 }, { text: '0,25', num: 1, den: 4 },
  { text: '0,125', num: 1, den: 8 }, { text: '1,5', num: 3, den: 2 }, { text: '2,5', num: 5, den: 2 },
  { text: '3/8', num: 3, den: 8 }, { text: '5/6', num: 5, den: 6 }, { text: '2/3', num: 2, den: 3 },
];

function quickCalculation(rng) {
  return uniqueQuestions(10, (i) => {
    const f = FRIENDLY[(i * 5 + rng.int(0, FRIENDLY.length - 1)) % FRIENDLY.length];
    const n = f.den * rng.int(6, 40) * (f.den <= 4 ? 4 : 1);
    const value = (n / f.den) * f.num;
    const isPercent = f.text.endsWith('%');
    const isDecimal = f.text.includes(',') && !isPercent;
    const stem = isPercent
      ? `Hitung dengan cepat: ${f.text} dari ${formatNumber(n)} = …`
      : isDecimal ? `Hitung dengan cepat: ${f.text} × ${formatNumber(n)} = …` : `Hitung dengan cepat: ${f.text} dari ${formatNumber(n)} = …`;
    const as = f.num === 1 ? `1/${f.den}` : `${f.num}/${f.den}`;
    return {
      family: 'hitung_cepat',
      difficulty: f.num === 1 ? 2 : 3,
      stem,
      correct: formatNumber(value),
      distractors: numericDistractors(value, [n / f.den, value + n / f.den, value - n / f.den, n * f.num], rng, { min: 1 }).map(formatNumber),
      explanation:
        (f.text.includes('/') ? '' : `${f.text} sama dengan ${as}. `) +
        `Bagi dulu ${formatNumber(n)} dengan ${f.den} menjadi ${formatNumber(n / f.den)}` +
        (f.num === 1 ? `, itulah hasilnya: ${formatNumber(value)}.` : `, lalu kalikan ${f.num}: ${formatNumber(n / f.den)} × ${f.num} = ${formatNumber(value)}.`),
      source: { generator: 'numerik.hitung_cepat', params: { bilangan: f.text, n } },
    };
  });
}

export function numerikCards(rng) {
  return [...series(rng), ...stories(rng), ...quickCalculation(rng)];
}
