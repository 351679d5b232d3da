// Spatial reasoning described in words until the picture sets arrive: cube
// nets, rolling dice, compass turns and mirrored clocks.
import { uniqueQuestions } from '../lib/unique.mjs';

// ---- Cube nets --------------------------------------------------------------

const NET_SHAPES = [
  ...[0, 1, 2, 3].flatMap((top) => [0, 1, 2, 3].map((bottom) => [[0, top], [1, 0], [1, 1], [1, 2], [1, 3], [2, bottom]])),
  [[0, 0], [0, 1], [1, 1], [1, 2], [1, 3], [2, 3]],
  [[0, 0], [0, 1], [1, 1], [1, 2], [2, 2], [2, 3]],
  [[0, 0], [0, 1], [0, 2], [1, 2], [1, 3], [1, 4]],
  [[0, 0], [0, 1], [1, 1], [1, 2], [1, 3], [2, 1]],
  [[0, 1], [1, 0], [1, 1], [1, 2], [2, 2], [2, 3]],
];

const add = (a, b) => a.map((v, i) => v + b[i]);
const neg = (a) => a.map((v) => -v);
const key = (v) => v.join(',');

// Folds a net by walking it: each square gets the outward normal of the cube
// face it becomes. Returns null when two squares land on the same face.
export function foldNet(squares) {
  const normals = new Map();
  const start = squares[0];
  const visit = ([r, c], n, right, down) => {
    const k = `${r},${c}`;
    if (normals.has(k)) return;
    normals.set(k, n);
    const has = (rr, cc) => squares.some(([a, b]) => a === rr && b === cc);
    if (has(r, c + 1)) visit([r, c + 1], right, neg(n), down);
    if (has(r, c - 1)) visit([r, c - 1], neg(right), n, down);
    if (has(r + 1, c)) visit([r + 1, c], down, right, neg(n));
    if (has(r - 1, c)) visit([r - 1, c], neg(down), right, n);
  };
  visit(start, [0, 0, -1], [1, 0, 0], [0, 1, 0]);
  const faces = [...normals.values()].map(key);
  if (normals.size !== 6 || new Set(faces).size !== 6) return null;
  return normals;
}

function netRows(squares, labels) {
  const rows = Math.max(...squares.map(([r]) => r)) + 1;
  const cols = Math.max(...squares.map(([, c]) => c)) + 1;
  const out = [];
  for (let r = 0; r < rows; r++) {
    const cells = [];
    for (let c = 0; c < cols; c++) {
      const i = squares.findIndex(([a, b]) => a === r && b === c);
      cells.push(i < 0 ? '–' : String(labels[i]));
    }
    out.push(cells.join(' '));
  }
  return out;
}

function cubeNets(rng) {
  const valid = NET_SHAPES.filter((s) => foldNet(s));
  return uniqueQuestions(12, () => {
    const squares = rng.pick(valid);
    const labels = rng.shuffle([1, 2, 3, 4, 5, 6]);
    const normals = foldNet(squares);
    const labelAt = (i) => labels[i];
    const normalOf = squares.map(([r, c]) => normals.get(`${r},${c}`));
    const opposite = (i) => normalOf.findIndex((n) => key(n) === key(neg(normalOf[i])));
    const asked = rng.int(0, 5);
    const answer = labelAt(opposite(asked));
    const pairs = [];
    for (let i = 0; i < 6; i++) {
      const j = opposite(i);
      if (labels[i] < labels[j]) pairs.push(`${labels[i]} dan ${labels[j]}`);
    }
    const straight = squares.length && isStraightGap(squares, asked, opposite(asked));
    return {
      family: 'jaring_kubus',
      difficulty: straight ? 3 : 5,
      stem:
        `Jaring-jaring kubus berikut terdiri atas enam persegi bernomor (tanda – berarti tidak ada persegi):<br>` +
        netRows(squares, labels).join('<br>') +
        `<br>Setelah dilipat menjadi kubus, sisi yang berhadapan dengan sisi ${labelAt(asked)} adalah sisi …`,
      correct: String(answer),
      distractors: labels.filter((l) => l !== answer && l !== labelAt(asked)).map(String),
      explanation:
        (straight
          ? `Sisi ${labelAt(asked)} dan sisi ${answer} berada pada satu baris atau kolom lurus dengan tepat satu persegi di antaranya, sehingga keduanya berhadapan setelah dilipat. `
          : `Bayangkan satu persegi sebagai alas, lalu lipat persegi di sekelilingnya ke atas satu per satu; persegi yang bersebelahan pada jaring selalu bertetangga pada kubus, jadi tidak mungkin berhadapan. `) +
        `Pada jaring ini, pasangan sisi yang berhadapan adalah ${pairs.join(', ')}.`,
      source: { generator: 'spasial.jaring_kubus', params: { squares, labels, asked: labelAt(asked) } },
    };
  });
}

// Two squares in one row or column with exactly one square between them.
function isStraightGap(squares, i, j) {
  const [a, b] = [squares[i], squares[j]];
  const between = (x, y) => squares.some(([r, c]) => r === x && c === y);
  if (a[0] === b[0] && Math.abs(a[1] - b[1]) === 2) return between(a[0], (a[1] + b[1]) / 2);
  if (a[1] === b[1] && Math.abs(a[0] - b[0]) === 2) return between((a[0] + b[0]) / 2, a[1]);
  return false;
}

// ---- Rolling dice -----------------------------------------------------------

const ROLL = {
  depan: (d) => ({ atas: d.belakang, depan: d.atas, bawah: d.depan, belakang: d.bawah, kanan: d.kanan, kiri: d.kiri }),
  belakang: (d) => ({ atas: d.depan, belakang: d.atas, bawah: d.belakang, depan: d.bawah, kanan: d.kanan, kiri: d.kiri }),
  kanan: (d) => ({ atas: d.kiri, kanan: d.atas, bawah: d.kanan, kiri: d.bawah, depan: d.depan, belakang: d.belakang }),
  kiri: (d) => ({ atas: d.kanan, kiri: d.atas, bawah: d.kiri, kanan: d.bawah, depan: d.depan, belakang: d.belakang }),
};

const describe = (d) => `atas ${d.atas}, depan ${d.depan}, kanan ${d.kanan}`;

function dice(rng) {
  return uniqueQuestions(8, (i) => {
    const atas = rng.int(1, 6);
    const depan = rng.pick([1, 2, 3, 4, 5, 6].filter((v) => v !== atas && v !== 7 - atas));
    const kanan = rng.pick([1, 2, 3, 4, 5, 6].filter((v) => ![atas, 7 - atas, depan, 7 - depan].includes(v)));
    const rolls = Array.from({ length: 1 + (i % 3) }, () => rng.pick(Object.keys(ROLL)));
    const ask = i % 2 === 0 ? 'atas' : 'depan';
    let d = { atas, depan, kanan, bawah: 7 - atas, belakang: 7 - depan, kiri: 7 - kanan };
    const trace = [];
    for (const r of rolls) {
      d = ROLL[r](d);
      trace.push(`diguling ke ${r}: ${describe(d)}`);
    }
    const answer = d[ask];
    return {
      family: 'dadu',
      difficulty: 1 + rolls.length,
      stem:
        `Pada dadu biasa, jumlah mata dua sisi yang berhadapan selalu 7. Sebuah dadu diletakkan dengan mata ${atas} di atas, ${depan} di depan, dan ${kanan} di kanan. ` +
        `Dadu itu lalu diguling ${rolls.map((r) => `ke ${r}`).join(', kemudian ')}. Berapa mata dadu yang sekarang berada di ${ask}?`,
      correct: String(answer),
      // the opposite face is the classic slip, so it is always offered
      distractors: rng.sample([1, 2, 3, 4, 5, 6].filter((v) => v !== answer && v !== 7 - answer), 3).concat(7 - answer).map(String),
      explanation:
        `Lengkapi dulu sisi tersembunyi: bawah ${7 - atas}, belakang ${7 - depan}, kiri ${7 - kanan}. ` +
        `Guling ke depan memindahkan sisi atas ke depan (dan belakang naik ke atas); guling ke kanan memindahkan sisi atas ke kanan (dan kiri naik ke atas). ` +
        `Langkahnya: ${trace.join('; ')}. Jadi sisi ${ask} bermata ${answer}.`,
      source: { generator: 'spasial.dadu', params: { atas, depan, kanan, rolls, ask } },
    };
  });
}

// ---- Compass turns ------------------------------------------------------------

export const COMPASS = ['utara', 'timur laut', 'timur', 'tenggara', 'selatan', 'barat daya', 'barat', 'barat laut'];

function compass(rng) {
  return uniqueQuestions(8, (i) => {
    const start = rng.int(0, 7);
    const turns = Array.from({ length: 2 + (i % 2) }, () => ({ deg: rng.pick([45, 90, 135, 180, 270]), cw: rng.next() < 0.5 }));
    const steps = turns.reduce((s, t) => s + (t.cw ? 1 : -1) * (t.deg / 45), 0);
    const end = (((start + steps) % 8) + 8) % 8;
    const flipped = (((start - steps) % 8) + 8) % 8;
    const answer = COMPASS[end];
    const wrong = [COMPASS[flipped], COMPASS[(end + 4) % 8], COMPASS[(end + 2) % 8], COMPASS[(end + 6) % 8], COMPASS[(end + 1) % 8]];
    const distractors = [...new Set(wrong)].filter((w) => w !== answer).slice(0, 4);
    const total = steps * 45;
    return {
      family: 'arah_putar',
      difficulty: 2 + (i % 2),
      stem:
        `Sebuah jarum penunjuk mula-mula mengarah ke ${COMPASS[start]}. Jarum diputar ` +
        turns.map((t) => `${t.deg}° ${t.cw ? 'searah' : 'berlawanan arah'} jarum jam`).join(', lalu ') +
        '. Ke arah mana jarum menunjuk sekarang?',
      correct: answer,
      distractors,
      explanation:
        `Hitung putaran bersihnya dengan searah jarum jam bernilai positif: ${turns.map((t) => `${t.cw ? '+' : '−'}${t.deg}°`).join(' ')} = ${total < 0 ? '−' : ''}${Math.abs(total)}°. ` +
        `Setiap 45° berpindah satu arah mata angin (utara, timur laut, timur, tenggara, selatan, dan seterusnya). ` +
        `Dari ${COMPASS[start]}, putaran ${total < 0 ? '−' : ''}${Math.abs(total)}° berakhir di ${answer}.`,
      source: { generator: 'spasial.arah_putar', params: { start: COMPASS[start], turns } },
    };
  });
}

// ---- Mirrored clocks ----------------------------------------------------------

export const clockText = (h, m) => `pukul ${h}.${String(m).padStart(2, '0')}`;

function clocks(rng) {
  return uniqueQuestions(6, () => {
    const h = rng.int(1, 11);
    const m = rng.pick([5, 10, 15, 20, 25, 35, 40, 45, 50, 55]);
    const total = (12 * 60 - (h * 60 + m)) % (12 * 60);
    const rh = Math.floor(total / 60) || 12;
    const rm = total % 60;
    const answer = clockText(rh, rm);
    const wrong = [clockText(h, m), clockText(12 - h, m), clockText(h, 60 - m), clockText(rh, m), clockText(rh === 12 ? 1 : rh + 1, rm)];
    const distractors = [...new Set(wrong)].filter((w) => w !== answer).slice(0, 4);
    if (distractors.length < 4) return null;
    return {
      family: 'jam_cermin',
      difficulty: 3,
      stem: `Bayangan sebuah jam dinding (tanpa angka) di cermin terlihat menunjukkan ${clockText(h, m)}. Pukul berapa sebenarnya?`,
      correct: answer,
      distractors,
      explanation:
        `Cermin menukar kiri dan kanan, sehingga waktu sebenarnya adalah 12.00 dikurangi waktu yang terlihat: ` +
        `11.60 − ${h}.${String(m).padStart(2, '0')} = ${rh === 12 ? 0 : rh}.${String(rm).padStart(2, '0')}, yaitu ${answer}. ` +
        `Periksa: jumlah waktu bayangan dan waktu sebenarnya selalu 12 jam.`,
      source: { generator: 'spasial.jam_cermin', params: { h, m } },
    };
  });
}

export function spasialCards(rng) {
  return [...cubeNets(rng), ...dice(rng), ...compass(rng), ...clocks(rng)];
}
