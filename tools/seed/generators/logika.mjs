// Logical reasoning: categorical syllogisms, conditional statements and
// ordering puzzles. Every question stores its premises in structured form so
// the checks can decide validity by exhaustive models.
import { uniqueQuestions } from '../lib/unique.mjs';

const cap = (s) => s[0].toUpperCase() + s.slice(1);

// ---- Syllogisms -----------------------------------------------------------

const TERMS = [
  ['atlet', 'orang yang disiplin', 'orang yang bangun pagi'],
  ['siswa kelas XII', 'anggota pramuka', 'peserta perkemahan'],
  ['karyawan baru', 'peserta pelatihan', 'penerima sertifikat'],
  ['petani desa', 'penanam padi', 'anggota koperasi'],
  ['pemain band', 'pemusik', 'penggemar jazz'],
  ['penumpang kereta pagi', 'pekerja kantoran', 'pemilik kartu elektronik'],
  ['mahasiswa kedokteran', 'pembaca jurnal', 'pengunjung perpustakaan'],
  ['pedagang pasar', 'pengguna dompet digital', 'pembayar pajak'],
  ['anggota klub catur', 'pelajar', 'peserta turnamen'],
  ['guru SD', 'lulusan keguruan', 'pegawai negeri'],
  ['pelari maraton', 'pengguna sepatu khusus', 'pelanggan toko olahraga'],
  ['penulis lepas', 'pengguna laptop', 'pelanggan internet'],
];

// q: semua | sebagian | tidak_ada | sebagian_bukan ; s, p: 'S' | 'M' | 'P'
export function renderStatement({ q, s, p }, names) {
  const [x, y] = [names[s], names[p]];
  if (q === 'semua') return `Semua ${x} adalah ${y}.`;
  if (q === 'sebagian') return `Sebagian ${x} adalah ${y}.`;
  if (q === 'tidak_ada') return `Tidak ada ${x} yang merupakan ${y}.`;
  return `Sebagian ${x} bukan ${y}.`;
}

export const NO_CONCLUSION = 'Tidak dapat ditarik kesimpulan yang pasti.';

const st = (q, s, p) => ({ q, s, p });
// premises, the entailed S–P statements (first = the answer), difficulty, teaching text
const SYLLOGISMS = {
  barbara: {
    premises: [st('semua', 'M', 'P'), st('semua', 'S', 'M')],
    entailed: [st('semua', 'S', 'P'), st('sebagian', 'S', 'P'), st('sebagian', 'P', 'S')],
    difficulty: 1,
    why: (n) => `Semua ${n.S} termasuk ${n.M}, dan semua ${n.M} termasuk ${n.P}. Maka semua ${n.S} pasti termasuk ${n.P}.`,
  },
  celarent: {
    premises: [st('tidak_ada', 'M', 'P'), st('semua', 'S', 'M')],
    entailed: [st('tidak_ada', 'S', 'P'), st('tidak_ada', 'P', 'S'), st('sebagian_bukan', 'S', 'P'), st('sebagian_bukan', 'P', 'S')],
    difficulty: 2,
    why: (n) => `Semua ${n.S} termasuk ${n.M}, padahal tidak ada ${n.M} yang merupakan ${n.P}. Jadi tidak ada ${n.S} yang merupakan ${n.P}.`,
  },
  darii: {
    premises: [st('semua', 'M', 'P'), st('sebagian', 'S', 'M')],
    entailed: [st('sebagian', 'S', 'P'), st('sebagian', 'P', 'S')],
    difficulty: 2,
    why: (n) => `Sebagian ${n.S} adalah ${n.M}, dan semua ${n.M} adalah ${n.P}. ${cap(n.S)} yang termasuk ${n.M} itu pasti juga ${n.P}, jadi sebagian ${n.S} adalah ${n.P}. "Semua" tidak dapat disimpulkan karena hanya sebagian ${n.S} yang diketahui.`,
  },
  ferio: {
    premises: [st('tidak_ada', 'M', 'P'), st('sebagian', 'S', 'M')],
    entailed: [st('sebagian_bukan', 'S', 'P')],
    difficulty: 3,
    why: (n) => `Sebagian ${n.S} adalah ${n.M}, dan tidak ada ${n.M} yang merupakan ${n.P}. ${cap(n.S)} yang termasuk ${n.M} itu pasti bukan ${n.P}, jadi sebagian ${n.S} bukan ${n.P}. Tentang ${n.S} lainnya tidak ada keterangan.`,
  },
  camestres: {
    premises: [st('semua', 'P', 'M'), st('tidak_ada', 'S', 'M')],
    entailed: [st('tidak_ada', 'S', 'P'), st('tidak_ada', 'P', 'S'), st('sebagian_bukan', 'S', 'P'), st('sebagian_bukan', 'P', 'S')],
    difficulty: 3,
    why: (n) => `Setiap ${n.P} berada di dalam kelompok ${n.M}, sedangkan tidak ada ${n.S} yang merupakan ${n.M}. Karena itu tidak ada ${n.S} yang merupakan ${n.P}.`,
  },
  baroco: {
    premises: [st('semua', 'P', 'M'), st('sebagian_bukan', 'S', 'M')],
    entailed: [st('sebagian_bukan', 'S', 'P')],
    difficulty: 4,
    why: (n) => `Semua ${n.P} adalah ${n.M}. Sebagian ${n.S} bukan ${n.M}, dan yang bukan ${n.M} pasti bukan ${n.P}. Jadi sebagian ${n.S} bukan ${n.P}.`,
  },
  disamis: {
    premises: [st('sebagian', 'M', 'P'), st('semua', 'M', 'S')],
    entailed: [st('sebagian', 'S', 'P'), st('sebagian', 'P', 'S')],
    difficulty: 4,
    why: (n) => `Semua ${n.M} adalah ${n.S}, dan sebagian ${n.M} adalah ${n.P}. ${cap(n.M)} yang juga ${n.P} itu termasuk ${n.S}, sehingga sebagian ${n.S} adalah ${n.P}.`,
  },
  tengah_tak_tersebar: {
    premises: [st('semua', 'P', 'M'), st('semua', 'S', 'M')],
    entailed: [],
    difficulty: 3,
    why: (n) => `${cap(n.S)} dan ${n.P} sama-sama berada di dalam kelompok ${n.M}, tetapi premis tidak menyebut hubungan ${n.S} dengan ${n.P}: keduanya bisa beririsan, bisa juga terpisah sama sekali. Tidak ada kesimpulan yang pasti.`,
  },
  dua_sebagian: {
    premises: [st('sebagian', 'M', 'P'), st('sebagian', 'S', 'M')],
    entailed: [],
    difficulty: 4,
    why: (n) => `Dua premis "sebagian" tidak menjamin bahwa ${n.M} yang merupakan ${n.P} adalah ${n.M} yang sama dengan yang merupakan ${n.S}. Tidak ada kesimpulan yang pasti.`,
  },
  dua_negatif: {
    premises: [st('tidak_ada', 'M', 'P'), st('tidak_ada', 'S', 'M')],
    entailed: [],
    difficulty: 5,
    why: (n) => `Kedua premis negatif: ${n.S} dan ${n.P} sama-sama di luar kelompok ${n.M}, tetapi hubungan ${n.S} dengan ${n.P} sendiri tidak diketahui. Dari dua premis negatif tidak dapat ditarik kesimpulan.`,
  },
};

const ALL_SP = ['semua', 'sebagian', 'tidak_ada', 'sebagian_bukan'].flatMap((q) => [st(q, 'S', 'P'), st(q, 'P', 'S')]);
const same = (a, b) => a.q === b.q && a.s === b.s && a.p === b.p;

function syllogisms(rng) {
  const forms = Object.keys(SYLLOGISMS);
  return uniqueQuestions(20, (i) => {
    const form = forms[i % forms.length];
    const def = SYLLOGISMS[form];
    const [S, M, P] = rng.pick(TERMS);
    const names = { S, M, P };
    const premises = i % 3 === 2 ? [...def.premises].reverse() : def.premises;
    const [answer] = def.entailed;
    const notEntailed = ALL_SP.filter((c) => !def.entailed.some((e) => same(e, c)));
    const pickedWrong = rng.sample(notEntailed, answer ? 3 : 4);
    const candidates = [
      ...(answer ? [{ text: renderStatement(answer, names), statement: answer }] : []),
      ...pickedWrong.map((c) => ({ text: renderStatement(c, names), statement: c })),
      { text: NO_CONCLUSION, statement: null },
    ];
    const correct = answer ? renderStatement(answer, names) : NO_CONCLUSION;
    return {
      family: 'silogisme',
      difficulty: def.difficulty,
      stem: `${premises.map((s) => renderStatement(s, names)).join(' ')} Kesimpulan yang paling tepat adalah …`,
      correct,
      distractors: candidates.map((c) => c.text).filter((t) => t !== correct),
      explanation: def.why(names),
      source: { generator: 'logika.silogisme', params: { form, names, premises, candidates } },
    };
  });
}

// ---- Conditional statements ----------------------------------------------

const SCENES = [
  { p: ['hari hujan', 'hari tidak hujan'], q: ['lapangan becek', 'lapangan tidak becek'], r: ['pertandingan ditunda', 'pertandingan tidak ditunda'] },
  { p: ['Rina rajin berlatih', 'Rina tidak rajin berlatih'], q: ['Rina lolos seleksi', 'Rina tidak lolos seleksi'], r: ['Rina mewakili sekolah', 'Rina tidak mewakili sekolah'] },
  { p: ['listrik padam', 'listrik tidak padam'], q: ['pompa air berhenti', 'pompa air tidak berhenti'], r: ['bak mandi kosong', 'bak mandi tidak kosong'] },
  { p: ['Budi bangun terlambat', 'Budi tidak bangun terlambat'], q: ['Budi ketinggalan bus', 'Budi tidak ketinggalan bus'], r: ['Budi terlambat masuk kantor', 'Budi tidak terlambat masuk kantor'] },
  { p: ['mesin dirawat rutin', 'mesin tidak dirawat rutin'], q: ['produksi berjalan lancar', 'produksi tidak berjalan lancar'], r: ['target bulanan tercapai', 'target bulanan tidak tercapai'] },
  { p: ['toko memberi diskon', 'toko tidak memberi diskon'], q: ['pengunjung bertambah', 'pengunjung tidak bertambah'], r: ['omzet toko meningkat', 'omzet toko tidak meningkat'] },
  { p: ['Sinta lulus ujian', 'Sinta tidak lulus ujian'], q: ['Sinta mendapat beasiswa', 'Sinta tidak mendapat beasiswa'], r: ['Sinta kuliah di luar kota', 'Sinta tidak kuliah di luar kota'] },
  { p: ['harga bahan bakar naik', 'harga bahan bakar tidak naik'], q: ['ongkos angkutan naik', 'ongkos angkutan tidak naik'], r: ['harga sayur naik', 'harga sayur tidak naik'] },
];

// formula: { atom: 'p', neg: bool } | { imp: [formula, formula] }
const lit = (atom, neg = false) => ({ atom, neg });
const imp = (a, b) => ({ imp: [a, b] });

export function renderFormula(f, scene) {
  if (f.imp) return `Jika ${renderFormula(f.imp[0], scene)}, maka ${renderFormula(f.imp[1], scene)}`;
  return scene[f.atom][f.neg ? 1 : 0];
}
const sentence = (f, scene) => cap(renderFormula(f, scene)) + '.';

const P = lit('p'), nP = lit('p', true), Q = lit('q'), nQ = lit('q', true), R = lit('r'), nR = lit('r', true);

const CONDITIONALS = {
  modus_ponens: {
    premises: [imp(P, Q), P], answer: Q, wrong: [nQ, nP, imp(Q, nP)], difficulty: 1, about: 'q',
    why: (s) => `Modus ponens: premis pertama menyatakan bahwa jika ${s.p[0]}, maka ${s.q[0]}. Premis kedua menyatakan bahwa ${s.p[0]} memang terjadi, sehingga pasti ${s.q[0]}.`,
  },
  modus_tollens: {
    premises: [imp(P, Q), nQ], answer: nP, wrong: [P, Q, imp(nQ, P)], difficulty: 2, about: 'p',
    why: (s) => `Modus tollens: andaikan ${s.p[0]}, maka ${s.q[0]}; padahal ${s.q[1]}. Jadi pasti ${s.p[1]}.`,
  },
  silogisme_hipotetis: {
    premises: [imp(P, Q), imp(Q, R)], answer: imp(P, R), wrong: [imp(R, P), imp(nP, nR), imp(R, Q)], difficulty: 3, about: 'r',
    why: (s) => `Silogisme hipotetis: "${s.p[0]}" berakibat "${s.q[0]}", dan "${s.q[0]}" berakibat "${s.r[0]}". Rantai ini memberi: jika ${s.p[0]}, maka ${s.r[0]}. Kebalikannya (dari "${s.r[0]}" ke "${s.p[0]}") tidak dijamin.`,
  },
  tollens_berantai: {
    premises: [imp(P, Q), imp(Q, R), nR], answer: nP, wrong: [P, Q, R], difficulty: 4, about: 'p',
    why: (s) => `Dari dua premis pertama: jika ${s.p[0]}, maka ${s.r[0]}. Karena ${s.r[1]}, dengan modus tollens ${s.q[1]}, dan akhirnya ${s.p[1]}.`,
  },
  menegaskan_akibat: {
    premises: [imp(P, Q), Q], answer: null, wrong: [P, nP, imp(Q, P), imp(nP, nQ)], difficulty: 4, about: 'p',
    why: (s) => `Mengetahui bahwa ${s.q[0]} tidak cukup untuk menyimpulkan ${s.p[0]}: "${s.q[0]}" bisa saja terjadi karena sebab lain. Kesalahan ini disebut menegaskan akibat (affirming the consequent).`,
  },
  menyangkal_sebab: {
    premises: [imp(P, Q), nP], answer: null, wrong: [nQ, Q, imp(Q, P), imp(nQ, P)], difficulty: 4, about: 'q',
    why: (s) => `Premis hanya menyatakan apa yang terjadi bila ${s.p[0]}. Ketika ${s.p[1]}, "${s.q[0]}" bisa terjadi, bisa juga tidak. Kesalahan menyimpulkan "${s.q[1]}" disebut menyangkal sebab (denying the antecedent).`,
  },
  kontraposisi: {
    premises: [imp(P, Q)], answer: imp(nQ, nP), wrong: [imp(Q, P), imp(nP, nQ), imp(P, nQ), imp(nQ, P)], difficulty: 3, equivalence: true,
    why: (s) => `Pernyataan "jika p, maka q" setara dengan kontraposisinya "jika bukan q, maka bukan p": jika ${s.q[1]}, maka ${s.p[1]}. Konvers ("jika q, maka p") dan invers ("jika bukan p, maka bukan q") tidak setara.`,
  },
};

export const NO_CONDITIONAL_CONCLUSION = 'Tidak dapat disimpulkan apa pun yang pasti.';

function conditionals(rng) {
  const forms = Object.keys(CONDITIONALS);
  return uniqueQuestions(14, (i) => {
    const form = forms[i % forms.length];
    const def = CONDITIONALS[form];
    const scene = rng.pick(SCENES);
    const candidates = [
      ...(def.answer ? [def.answer] : []),
      ...(def.answer ? rng.sample(def.wrong, 3) : def.wrong),
    ].map((f) => ({ text: sentence(f, scene), formula: f }));
    candidates.push({ text: NO_CONDITIONAL_CONCLUSION, formula: null });
    const correct = def.answer ? sentence(def.answer, scene) : NO_CONDITIONAL_CONCLUSION;
    const stem = def.equivalence
      ? `Pernyataan yang setara dengan "${sentence(def.premises[0], scene)}" adalah …`
      : `${def.premises.map((f) => sentence(f, scene)).join(' ')} Kesimpulan yang sah adalah …`;
    return {
      family: 'implikasi',
      difficulty: def.difficulty,
      stem,
      correct,
      distractors: candidates.map((c) => c.text).filter((t) => t !== correct),
      explanation: def.why(scene),
      source: {
        generator: 'logika.implikasi',
        params: { form, mode: def.equivalence ? 'setara' : 'kesimpulan', about: def.about ?? null, premises: def.premises, candidates },
      },
    };
  });
}

// ---- Ordering puzzles -------------------------------------------------------

const PEOPLE = ['Andi', 'Budi', 'Citra', 'Dewi', 'Eka', 'Fani', 'Gilang', 'Hana', 'Irfan', 'Joko'];
const ORDINAL = ['pertama', 'kedua', 'ketiga', 'keempat', 'kelima'];

function permutations(list) {
  if (list.length <= 1) return [list];
  return list.flatMap((x, i) => permutations([...list.slice(0, i), ...list.slice(i + 1)]).map((rest) => [x, ...rest]));
}

// order: names from the front (index 0 = first in line)
function clueHolds(c, order) {
  const at = (n) => order.indexOf(n);
  switch (c.type) {
    case 'depan': return at(c.a) < at(c.b);
    case 'tepat_belakang': return at(c.a) === at(c.b) + 1;
    case 'posisi': return at(c.a) === c.k - 1;
    case 'bukan_ujung': return at(c.a) > 0 && at(c.a) < order.length - 1;
    case 'bersebelahan': return Math.abs(at(c.a) - at(c.b)) === 1;
    case 'tidak_bersebelahan': return Math.abs(at(c.a) - at(c.b)) > 1;
    default: throw new Error(c.type);
  }
}

function renderClue(c) {
  switch (c.type) {
    case 'depan': return `${c.a} berada di depan ${c.b} (tidak harus tepat di depannya)`;
    case 'tepat_belakang': return `${c.a} tepat di belakang ${c.b}`;
    case 'posisi': return `${c.a} berada di urutan ${ORDINAL[c.k - 1]}`;
    case 'bukan_ujung': return `${c.a} tidak berada di urutan paling depan maupun paling belakang`;
    case 'bersebelahan': return `${c.a} dan ${c.b} berdiri bersebelahan`;
    default: return `${c.a} dan ${c.b} tidak berdiri bersebelahan`;
  }
}

function randomClue(order, rng) {
  const [a, b] = rng.sample(order, 2);
  const type = rng.pick(['depan', 'depan', 'tepat_belakang', 'posisi', 'bukan_ujung', 'bersebelahan', 'tidak_bersebelahan']);
  const at = (n) => order.indexOf(n);
  if (type === 'depan') return at(a) < at(b) ? { type, a, b } : { type, a: b, b: a };
  if (type === 'tepat_belakang') {
    const i = rng.int(1, order.length - 1);
    return { type, a: order[i], b: order[i - 1] };
  }
  if (type === 'posisi') return { type, a, k: at(a) + 1 };
  if (type === 'bukan_ujung') return at(a) > 0 && at(a) < order.length - 1 ? { type, a } : null;
  if (type === 'bersebelahan') {
    const i = rng.int(1, order.length - 1);
    return { type, a: order[i - 1], b: order[i] };
  }
  return Math.abs(at(a) - at(b)) > 1 ? { type, a, b } : null;
}

function orderings(rng) {
  return uniqueQuestions(12, () => {
    const people = rng.sample(PEOPLE, 5).sort();
    const order = rng.shuffle(people);
    const all = permutations(people);
    const clues = [];
    let solutions = all;
    while (solutions.length > 1) {
      const c = randomClue(order, rng);
      if (!c) continue;
      const narrowed = solutions.filter((s) => clueHolds(c, s));
      if (narrowed.length < solutions.length) {
        clues.push(c);
        solutions = narrowed;
      }
    }
    // Drop clues the puzzle does not need, so each one counts.
    for (let i = clues.length - 1; i >= 0; i--) {
      const without = clues.filter((_, j) => j !== i);
      if (all.filter((s) => without.every((c) => clueHolds(c, s))).length === 1) clues.splice(i, 1);
    }
    const fixed = new Set(clues.filter((c) => c.type === 'posisi').map((c) => c.k));
    const open = [1, 2, 3, 4, 5].filter((k) => !fixed.has(k));
    const ask = rng.pick(open);
    const answer = order[ask - 1];
    const checks = clues.map((c) => renderClue(c)).join('; ');
    return {
      family: 'urutan_posisi',
      difficulty: Math.min(5, Math.max(2, clues.length - 1)),
      stem:
        `Lima orang, yaitu ${people.slice(0, 4).join(', ')}, dan ${people[4]}, mengantre di sebuah loket. ` +
        `Diketahui: ${clues.map((c, i) => `(${i + 1}) ${renderClue(c)}`).join('; ')}. ` +
        `Siapa yang berada di urutan ${ORDINAL[ask - 1]} dari depan?`,
      correct: answer,
      distractors: people.filter((n) => n !== answer),
      explanation:
        `Satu-satunya susunan dari depan ke belakang yang memenuhi semua petunjuk adalah ${order.map((n, i) => `${i + 1}. ${n}`).join(', ')}. ` +
        `Mulailah dari petunjuk yang pasti (posisi tetap dan "tepat di belakang" yang mengikat dua orang menjadi satu blok), lalu uji sisa tempat dengan petunjuk lainnya. ` +
        `Periksa: ${checks}, semuanya terpenuhi. Jadi urutan ${ORDINAL[ask - 1]} ditempati ${answer}.`,
      source: { generator: 'logika.urutan_posisi', params: { people, clues, ask } },
    };
  });
}

export function logikaCards(rng) {
  return [...syllogisms(rng), ...conditionals(rng), ...orderings(rng)];
}
