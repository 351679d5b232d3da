// Geometry and measurement: plane figures, circles, Pythagoras, solids, angles.
import { texNumber } from '../lib/format.mjs';
import { numericDistractors } from '../lib/card.mjs';
import { uniqueQuestions } from '../lib/unique.mjs';

const m = (tex) => `$${tex}$`;
const cm = (v, power = 1) => m(`${texNumber(v)}\\ \\text{cm}${power === 1 ? '' : `^${power}`}`);
const deg = (v) => m(`${texNumber(v)}^\\circ`);
const options = (value, mistakes, rng, show) =>
  numericDistractors(value, mistakes, rng, { min: 1, integer: false }).map(show);

function planeFigures(rng) {
  const kinds = ['persegi_panjang_luas', 'persegi_panjang_keliling', 'segitiga_luas', 'trapesium_luas', 'jajargenjang_luas'];
  return uniqueQuestions(9, (i) => {
    const kind = kinds[i % kinds.length];
    if (kind === 'persegi_panjang_luas') {
      const p = rng.int(6, 25);
      const l = rng.int(3, p - 1);
      const value = p * l;
      return {
        family: 'bangun_datar', difficulty: 1,
        stem: `Sebuah persegi panjang berukuran panjang ${cm(p)} dan lebar ${cm(l)}. Luasnya adalah …`,
        correct: cm(value, 2),
        distractors: options(value, [2 * (p + l), p + l, value + p], rng, (v) => cm(v, 2)),
        explanation: `Luas persegi panjang adalah panjang kali lebar: ${m(`L = p \\times l = ${p} \\times ${l} = ${value}\\ \\text{cm}^2`)}.`,
        source: { generator: 'geometri.bangun_datar', params: { kind, p, l } },
      };
    }
    if (kind === 'persegi_panjang_keliling') {
      const l = rng.int(3, 12);
      const p = l + rng.int(2, 10);
      const area = p * l;
      const value = 2 * (p + l);
      return {
        family: 'bangun_datar', difficulty: 3,
        stem: `Luas sebuah persegi panjang ${cm(area, 2)} dan lebarnya ${cm(l)}. Kelilingnya adalah …`,
        correct: cm(value),
        distractors: options(value, [p + l, area / 2, 2 * p + l], rng, (v) => cm(v)),
        explanation: `Cari panjangnya dulu: ${m(`p = \\frac{L}{l} = \\frac{${area}}{${l}} = ${p}\\ \\text{cm}`)}. Keliling ${m(`K = 2(p + l) = 2(${p} + ${l}) = ${value}\\ \\text{cm}`)}.`,
        source: { generator: 'geometri.bangun_datar', params: { kind, area, l } },
      };
    }
    if (kind === 'segitiga_luas') {
      const a = 2 * rng.int(3, 15);
      const t = rng.int(4, 20);
      const value = (a * t) / 2;
      return {
        family: 'bangun_datar', difficulty: 1,
        stem: `Sebuah segitiga memiliki alas ${cm(a)} dan tinggi ${cm(t)}. Luasnya adalah …`,
        correct: cm(value, 2),
        distractors: options(value, [a * t, a + t, value / 2], rng, (v) => cm(v, 2)),
        explanation: `Luas segitiga adalah setengah alas kali tinggi: ${m(`L = \\frac{1}{2} \\times ${a} \\times ${t} = ${value}\\ \\text{cm}^2`)}. Tanpa ${m('\\frac{1}{2}')} hasilnya dua kali lipat, kesalahan yang sering terjadi.`,
        source: { generator: 'geometri.bangun_datar', params: { kind, a, t } },
      };
    }
    if (kind === 'trapesium_luas') {
      const a = rng.int(4, 12);
      const b = a + 2 * rng.int(1, 6);
      const t = rng.int(3, 12);
      const value = ((a + b) * t) / 2;
      return {
        family: 'bangun_datar', difficulty: 2,
        stem: `Sebuah trapesium memiliki sisi sejajar ${cm(a)} dan ${cm(b)} dengan tinggi ${cm(t)}. Luasnya adalah …`,
        correct: cm(value, 2),
        distractors: options(value, [(a + b) * t, a * b, (b - a) * t], rng, (v) => cm(v, 2)),
        explanation: `Luas trapesium adalah jumlah sisi sejajar dikali tinggi, lalu dibagi dua: ${m(`L = \\frac{(${a} + ${b}) \\times ${t}}{2} = \\frac{${(a + b) * t}}{2} = ${value}\\ \\text{cm}^2`)}.`,
        source: { generator: 'geometri.bangun_datar', params: { kind, a, b, t } },
      };
    }
    const a = rng.int(5, 20);
    const t = rng.int(3, 15);
    const s = t + rng.int(1, 5);
    const value = a * t;
    return {
      family: 'bangun_datar', difficulty: 2,
      stem: `Sebuah jajargenjang memiliki alas ${cm(a)}, tinggi ${cm(t)}, dan sisi miring ${cm(s)}. Luasnya adalah …`,
      correct: cm(value, 2),
      distractors: options(value, [a * s, (a * t) / 2, 2 * (a + s)], rng, (v) => cm(v, 2)),
      explanation: `Luas jajargenjang adalah alas kali tinggi; sisi miring tidak dipakai: ${m(`L = ${a} \\times ${t} = ${value}\\ \\text{cm}^2`)}.`,
      source: { generator: 'geometri.bangun_datar', params: { kind, a, t, s } },
    };
  });
}

function circles(rng) {
  return uniqueQuestions(9, (i) => {
    const ask = i % 2 === 0 ? 'luas' : 'keliling';
    const pi = i % 3 === 2 ? '3,14' : '22/7';
    const r = pi === '22/7' ? 7 * rng.int(1, 5) : rng.pick([5, 10, 20, 30]);
    const useDiameter = i % 4 === 1;
    const piValue = pi === '22/7' ? 22 / 7 : 3.14;
    const value = Math.round((ask === 'luas' ? piValue * r * r : 2 * piValue * r) * 1000) / 1000;
    const piTex = pi === '22/7' ? '\\frac{22}{7}' : '3{,}14';
    const given = useDiameter ? `berdiameter ${cm(2 * r)}` : `berjari-jari ${cm(r)}`;
    const wrong = ask === 'luas' ? [Math.round(2 * piValue * r * 1000) / 1000, Math.round(piValue * 4 * r * r * 1000) / 1000] : [Math.round(piValue * r * 1000) / 1000, Math.round(piValue * r * r * 1000) / 1000];
    return {
      family: 'lingkaran',
      difficulty: useDiameter ? 3 : 2,
      stem: `${ask === 'luas' ? 'Luas' : 'Keliling'} lingkaran yang ${given} adalah … (gunakan ${m(`\\pi = ${piTex}`)})`,
      correct: cm(value, ask === 'luas' ? 2 : 1),
      distractors: options(value, wrong, rng, (v) => cm(v, ask === 'luas' ? 2 : 1)),
      explanation:
        (useDiameter ? `Jari-jari adalah setengah diameter: ${m(`r = ${r}\\ \\text{cm}`)}. ` : '') +
        (ask === 'luas'
          ? `${m(`L = \\pi r^2 = ${piTex} \\times ${r} \\times ${r} = ${texNumber(value)}\\ \\text{cm}^2`)}.`
          : `${m(`K = 2\\pi r = 2 \\times ${piTex} \\times ${r} = ${texNumber(value)}\\ \\text{cm}`)}.`),
      source: { generator: 'geometri.lingkaran', params: { ask, pi, r, given: useDiameter ? 'diameter' : 'jari_jari' } },
    };
  });
}

const TRIPLES = [[3, 4, 5], [5, 12, 13], [8, 15, 17], [7, 24, 25], [20, 21, 29], [9, 40, 41]];

function pythagoras(rng) {
  return uniqueQuestions(9, (i) => {
    const [x, y, z] = rng.pick(TRIPLES);
    const k = rng.int(1, x === 3 ? 5 : 2);
    const [a, b, c] = [x * k, y * k, z * k];
    const askHyp = i % 2 === 0;
    if (askHyp) {
      return {
        family: 'pythagoras',
        difficulty: 2,
        stem: `Sebuah segitiga siku-siku memiliki sisi siku-siku ${cm(a)} dan ${cm(b)}. Panjang sisi miringnya adalah …`,
        correct: cm(c),
        distractors: options(c, [a + b, b - a + c, c + k], rng, (v) => cm(v)),
        explanation: `Menurut teorema Pythagoras, ${m(`c = \\sqrt{a^2 + b^2} = \\sqrt{${texNumber(a * a)} + ${texNumber(b * b)}} = \\sqrt{${texNumber(c * c)}} = ${c}\\ \\text{cm}`)}.`,
        source: { generator: 'geometri.pythagoras', params: { ask: 'miring', a, b } },
      };
    }
    return {
      family: 'pythagoras',
      difficulty: 3,
      stem: `Sisi miring sebuah segitiga siku-siku ${cm(c)} dan salah satu sisi siku-sikunya ${cm(a)}. Panjang sisi siku-siku yang lain adalah …`,
      correct: cm(b),
      distractors: options(b, [c - a, c + a, b + k], rng, (v) => cm(v)),
      explanation: `Sisi siku-siku dicari dengan mengurangkan kuadrat: ${m(`b = \\sqrt{c^2 - a^2} = \\sqrt{${texNumber(c * c)} - ${texNumber(a * a)}} = \\sqrt{${texNumber(b * b)}} = ${b}\\ \\text{cm}`)}.`,
      source: { generator: 'geometri.pythagoras', params: { ask: 'siku', c, a } },
    };
  });
}

function solids(rng) {
  const shapes = ['kubus', 'balok', 'tabung', 'kerucut', 'prisma_segitiga'];
  return uniqueQuestions(9, (i) => {
    const shape = shapes[i % shapes.length];
    if (shape === 'kubus') {
      const s = rng.int(3, 15);
      const value = s ** 3;
      return {
        family: 'bangun_ruang', difficulty: 1,
        stem: `Volume kubus dengan panjang rusuk ${cm(s)} adalah …`,
        correct: cm(value, 3),
        distractors: options(value, [s * s, 6 * s * s, 12 * s], rng, (v) => cm(v, 3)),
        explanation: `${m(`V = s^3 = ${s} \\times ${s} \\times ${s} = ${texNumber(value)}\\ \\text{cm}^3`)}.`,
        source: { generator: 'geometri.bangun_ruang', params: { shape, s } },
      };
    }
    if (shape === 'balok') {
      const [p, l, t] = [rng.int(5, 20), rng.int(3, 10), rng.int(2, 12)];
      const value = p * l * t;
      return {
        family: 'bangun_ruang', difficulty: 2,
        stem: `Sebuah balok berukuran ${m(`${p} \\times ${l} \\times ${t}\\ \\text{cm}`)}. Volumenya adalah …`,
        correct: cm(value, 3),
        distractors: options(value, [2 * (p * l + p * t + l * t), p * l + t, 4 * (p + l + t)], rng, (v) => cm(v, 3)),
        explanation: `${m(`V = p \\times l \\times t = ${p} \\times ${l} \\times ${t} = ${texNumber(value)}\\ \\text{cm}^3`)}.`,
        source: { generator: 'geometri.bangun_ruang', params: { shape, p, l, t } },
      };
    }
    const r = 7 * rng.int(1, 3);
    const t = shape === 'kerucut' ? 3 * rng.int(2, 8) : rng.int(5, 20);
    if (shape === 'tabung' || shape === 'kerucut') {
      const base = (22 / 7) * r * r;
      const value = shape === 'tabung' ? base * t : (base * t) / 3;
      return {
        family: 'bangun_ruang', difficulty: shape === 'tabung' ? 3 : 4,
        stem: `Volume ${shape} dengan jari-jari alas ${cm(r)} dan tinggi ${cm(t)} adalah … (gunakan ${m('\\pi = \\frac{22}{7}')})`,
        correct: cm(value, 3),
        distractors: options(value, shape === 'tabung' ? [value / 3, 2 * (22 / 7) * r * t] : [base * t, value * 2], rng, (v) => cm(v, 3)),
        explanation:
          shape === 'tabung'
            ? `Volume tabung adalah luas alas kali tinggi: ${m(`V = \\pi r^2 t = \\frac{22}{7} \\times ${r}^2 \\times ${t} = ${texNumber(base)} \\times ${t} = ${texNumber(value)}\\ \\text{cm}^3`)}.`
            : `Volume kerucut sepertiga volume tabung yang alas dan tingginya sama: ${m(`V = \\frac{1}{3} \\pi r^2 t = \\frac{1}{3} \\times \\frac{22}{7} \\times ${r}^2 \\times ${t} = ${texNumber(value)}\\ \\text{cm}^3`)}.`,
        source: { generator: 'geometri.bangun_ruang', params: { shape, r, t } },
      };
    }
    const a = 2 * rng.int(2, 6);
    const h = rng.int(3, 9);
    const length = rng.int(5, 15);
    const value = ((a * h) / 2) * length;
    return {
      family: 'bangun_ruang', difficulty: 3,
      stem: `Alas sebuah prisma berbentuk segitiga dengan alas ${cm(a)} dan tinggi ${cm(h)}. Tinggi prisma ${cm(length)}. Volumenya adalah …`,
      correct: cm(value, 3),
      distractors: options(value, [a * h * length, (a * h) / 2 + length, value / 3], rng, (v) => cm(v, 3)),
      explanation: `Volume prisma adalah luas alas kali tinggi prisma: ${m(`V = \\left(\\frac{1}{2} \\times ${a} \\times ${h}\\right) \\times ${length} = ${(a * h) / 2} \\times ${length} = ${texNumber(value)}\\ \\text{cm}^3`)}.`,
      source: { generator: 'geometri.bangun_ruang', params: { shape, a, h, length } },
    };
  });
}

function angles(rng) {
  const kinds = ['segitiga', 'pelurus', 'penyiku', 'jumlah_sudut_segi_n', 'sudut_segi_n_beraturan'];
  return uniqueQuestions(9, (i) => {
    const kind = kinds[i % kinds.length];
    if (kind === 'segitiga') {
      const a = rng.int(25, 90);
      const b = rng.int(20, 150 - a);
      const value = 180 - a - b;
      return {
        family: 'sudut', difficulty: 1,
        stem: `Dua sudut sebuah segitiga besarnya ${deg(a)} dan ${deg(b)}. Besar sudut ketiganya adalah …`,
        correct: deg(value),
        distractors: options(value, [360 - a - b, 90 - (a + b) / 2, a + b], rng, deg),
        explanation: `Jumlah sudut dalam segitiga ${deg(180)}, jadi ${m(`180^\\circ - ${a}^\\circ - ${b}^\\circ = ${value}^\\circ`)}.`,
        source: { generator: 'geometri.sudut', params: { kind, a, b } },
      };
    }
    if (kind === 'pelurus' || kind === 'penyiku') {
      const total = kind === 'pelurus' ? 180 : 90;
      const a = rng.int(12, total - 8);
      const value = total - a;
      return {
        family: 'sudut', difficulty: 1,
        stem: `Besar ${kind} dari sudut ${deg(a)} adalah …`,
        correct: deg(value),
        distractors: options(value, [(kind === 'pelurus' ? 90 : 180) - a, 360 - a, a], rng, deg),
        explanation: `Dua sudut yang saling ${kind === 'pelurus' ? 'berpelurus' : 'berpenyiku'} berjumlah ${deg(total)}, jadi ${m(`${total}^\\circ - ${a}^\\circ = ${value}^\\circ`)}.`,
        source: { generator: 'geometri.sudut', params: { kind, a } },
      };
    }
    const n = rng.pick([5, 6, 8, 9, 10, 12]);
    const sum = (n - 2) * 180;
    if (kind === 'jumlah_sudut_segi_n') {
      return {
        family: 'sudut', difficulty: 3,
        stem: `Jumlah besar sudut dalam sebuah segi-${n} adalah …`,
        correct: deg(sum),
        distractors: options(sum, [n * 180, (n - 1) * 180, 360], rng, deg),
        explanation: `Segi-${n} dapat dibagi dari satu titik sudut menjadi ${m(`${n} - 2 = ${n - 2}`)} segitiga, masing-masing ${deg(180)}: ${m(`(${n} - 2) \\times 180^\\circ = ${texNumber(sum)}^\\circ`)}.`,
        source: { generator: 'geometri.sudut', params: { kind, n } },
      };
    }
    const value = sum / n;
    return {
      family: 'sudut', difficulty: 4,
      stem: `Besar setiap sudut dalam segi-${n} beraturan adalah …`,
      correct: deg(value),
      distractors: options(value, [360 / n, 180 - value / 2, sum / (n - 2)], rng, deg),
      explanation: `Jumlah sudut dalamnya ${m(`(${n} - 2) \\times 180^\\circ = ${texNumber(sum)}^\\circ`)}, dibagi rata ke ${n} sudut: ${m(`\\frac{${texNumber(sum)}^\\circ}{${n}} = ${texNumber(value)}^\\circ`)}.`,
      source: { generator: 'geometri.sudut', params: { kind, n } },
    };
  });
}

function compositeAreas(rng) {
  return uniqueQuestions(6, (i) => {
    if (i % 2 === 0) {
      const l = 14 * rng.int(1, 2);
      const p = l + rng.int(2, 12);
      const r = l / 2;
      const half = (11 * r * r) / 7;
      const value = p * l + half;
      return {
        family: 'luas_gabungan', difficulty: 4,
        stem: `Sebuah bangun terdiri atas persegi panjang berukuran ${m(`${p} \\times ${l}\\ \\text{cm}`)} dan setengah lingkaran yang menempel pada sisi ${cm(l)}-nya (sisi itu menjadi diameter). Luas seluruh bangun adalah … (gunakan ${m('\\pi = \\frac{22}{7}')})`,
        correct: cm(value, 2),
        distractors: options(value, [p * l + 2 * half, p * l + (22 / 7) * l * l / 2, p * l], rng, (v) => cm(v, 2)),
        explanation:
          `Luas persegi panjang ${m(`${p} \\times ${l} = ${texNumber(p * l)}\\ \\text{cm}^2`)}. Jari-jari setengah lingkaran ${m(`r = \\frac{${l}}{2} = ${r}\\ \\text{cm}`)}, ` +
          `luasnya ${m(`\\frac{1}{2} \\times \\frac{22}{7} \\times ${r}^2 = ${texNumber(half)}\\ \\text{cm}^2`)}. Jumlahnya ${m(`${texNumber(p * l)} + ${texNumber(half)} = ${texNumber(value)}\\ \\text{cm}^2`)}.`,
        source: { generator: 'geometri.luas_gabungan', params: { kind: 'persegi_panjang_setengah_lingkaran', p, l } },
      };
    }
    const s = 14 * rng.int(1, 4);
    const r = s / 2;
    const circle = (22 * r * r) / 7;
    const value = s * s - circle;
    return {
      family: 'luas_gabungan', difficulty: 5,
      stem: `Di dalam persegi bersisi ${cm(s)} digambar lingkaran terbesar yang menyinggung keempat sisinya. Luas daerah persegi di luar lingkaran adalah … (gunakan ${m('\\pi = \\frac{22}{7}')})`,
      correct: cm(value, 2),
      distractors: options(value, [circle, s * s - (22 * s * s) / 7 / 4 * 4, s * s - (22 / 7) * s], rng, (v) => cm(v, 2)),
      explanation:
        `Diameter lingkaran sama dengan sisi persegi, jadi ${m(`r = ${r}\\ \\text{cm}`)}. Luas persegi ${m(`${s}^2 = ${texNumber(s * s)}\\ \\text{cm}^2`)}, ` +
        `luas lingkaran ${m(`\\frac{22}{7} \\times ${r}^2 = ${texNumber(circle)}\\ \\text{cm}^2`)}. Selisihnya ${m(`${texNumber(s * s)} - ${texNumber(circle)} = ${texNumber(value)}\\ \\text{cm}^2`)}.`,
      source: { generator: 'geometri.luas_gabungan', params: { kind: 'persegi_tanpa_lingkaran', s } },
    };
  });
}

export function geometriCards(rng) {
  return [...planeFigures(rng), ...circles(rng), ...pythagoras(rng), ...solids(rng), ...angles(rng), ...compositeAreas(rng)];
}
