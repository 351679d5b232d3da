import { buildSubject } from '../lib/subject.mjs';
import { distinctFrom } from '../lib/card.mjs';
import { plain, kana, ruby, misreadings } from '../lib/japanese.mjs';
import { N5_VOCABULARY, N4_VOCABULARY } from '../data/jlpt-kosakata.mjs';
import { N5_KANJI, N4_KANJI } from '../data/jlpt-kanji.mjs';

const CLASS_NOTE = {
  nomina: () => 'Kelas kata: nomina (kata benda).',
  verba: () => 'Kelas kata: verba (kata kerja), ditulis dalam bentuk kamus.',
  adjektiva_i: (w) => `Kelas kata: adjektiva-i; langsung menerangkan nomina, misalnya ${ruby(w)}<ruby>本<rt>ほん</rt></ruby>.`,
  adjektiva_na: (w) => `Kelas kata: adjektiva-na; memakai な di depan nomina, misalnya ${ruby(w)}な<ruby>人<rt>ひと</rt></ruby>.`,
  adverbia: () => 'Kelas kata: adverbia (kata keterangan).',
  ungkapan: () => 'Ungkapan sehari-hari.',
};

// Distractors of the same word class read as real alternatives; others fill up.
function sameClassFirst(entry, list, pick, rng) {
  const same = list.filter((e) => e !== entry && e[3] === entry[3]).map(pick);
  const others = list.filter((e) => e !== entry && e[3] !== entry[3]).map(pick);
  const fromSame = distinctFrom(pick(entry), same, Math.min(4, same.length), rng);
  return [...fromSame, ...distinctFrom(pick(entry), others.filter((o) => !fromSame.includes(o)), 4 - fromSame.length, rng)];
}

function vocabularyCards(list, base) {
  return (rng) =>
    list.map((entry, i) => {
      const [word, romaji, meaning, wordClass] = entry;
      const easy = wordClass === 'nomina' ? 0 : 1;
      const explanation = `${ruby(word)} (<i>${romaji}</i>) berarti <b>${meaning}</b>. ${CLASS_NOTE[wordClass](word)}`;
      if (i % 2 === 0) {
        return {
          family: 'arti_kata',
          difficulty: base + easy,
          stem: `Arti kata ${ruby(word)} adalah …`,
          correct: meaning,
          distractors: sameClassFirst(entry, list, (e) => e[2], rng),
          explanation,
        };
      }
      return {
        family: 'kata_jepang',
        difficulty: base + easy + 1,
        stem: `Kata bahasa Jepang yang berarti "${meaning}" adalah …`,
        correct: ruby(word),
        distractors: sameClassFirst(entry, list, (e) => ruby(e[0]), rng),
        explanation,
      };
    });
}

// The hand-picked trap, two near misses of the reading itself, then another
// word's reading, so the options test the reading rather than the word.
function readingDistractors(reading, trap, otherReadings, rng) {
  const variants = misreadings(reading).filter((r) => r !== trap);
  const near = distinctFrom(reading, variants, Math.min(2, variants.length), rng);
  const taken = new Set([trap, ...near]);
  return [trap, ...near, ...distinctFrom(reading, otherReadings.filter((r) => !taken.has(r)), 3 - near.length, rng)];
}

function kanjiCards(list, base) {
  return (rng) =>
    list.flatMap(([kanji, on, kun, meaning, example, exampleMeaning, trap], i) => {
      const readings = `on'yomi ${on}; ${kun ? `kun'yomi ${kun}` : "kun'yomi belum dipelajari di tingkat ini"}`;
      const reading = kana(example);
      const otherReadings = list.map((e) => kana(e[4])).filter((r) => r !== reading && r !== trap);
      return [
        {
          family: 'arti_kanji',
          difficulty: base + (i < list.length / 2 ? 0 : 1),
          stem: `Kanji <b>${kanji}</b> berarti …`,
          correct: meaning,
          distractors: distinctFrom(meaning, list.map((e) => e[3]), 4, rng),
          explanation: `<b>${kanji}</b> berarti ${meaning} (${readings}). Contoh: ${ruby(example)}, ${exampleMeaning}.`,
        },
        {
          family: 'baca_kanji',
          difficulty: base + (plain(example).length > 2 ? 2 : 1),
          stem: `Cara membaca <b>${plain(example)}</b> (${exampleMeaning}) adalah …`,
          correct: reading,
          distractors: readingDistractors(reading, trap, otherReadings, rng),
          explanation:
            `${ruby(example)} dibaca <b>${reading}</b>. Bacaan kanji ${kanji}: ${readings}. ` +
            `Jawaban ${trap} keliru: bacaan itu tidak dipakai pada kata ini.`,
        },
      ];
    });
}

export const buildBahasaJepang = () =>
  buildSubject(
    {
      key: 'bahasa-jepang',
      name: 'Bahasa Jepang',
      description: 'Kosakata dan kanji JLPT N5 dan N4 dengan hafalan terjadwal.',
      study_mode: 'hafalan',
      position: 2,
    },
    [
      {
        key: 'jlpt-n5-kosakata',
        name: 'Kosakata JLPT N5',
        description: 'Kosakata dasar kehidupan sehari-hari: benda, kegiatan, dan sifat.',
        study_mode: 'hafalan',
        questions: vocabularyCards(N5_VOCABULARY, 1),
      },
      {
        key: 'jlpt-n5-kanji',
        name: 'Kanji JLPT N5',
        description: 'Kanji dasar N5: arti, bacaan on dan kun, serta kata contohnya.',
        study_mode: 'hafalan',
        questions: kanjiCards(N5_KANJI, 1),
      },
      {
        key: 'jlpt-n4-kosakata',
        name: 'Kosakata JLPT N4',
        description: 'Kosakata N4 untuk percakapan kerja, sekolah, dan kegiatan sehari-hari.',
        study_mode: 'hafalan',
        questions: vocabularyCards(N4_VOCABULARY, 2),
      },
      {
        key: 'jlpt-n4-kanji',
        name: 'Kanji JLPT N4',
        description: 'Kanji N4: arti, bacaan, dan kata contoh tingkat menengah awal.',
        study_mode: 'hafalan',
        questions: kanjiCards(N4_KANJI, 2),
      },
    ],
  );
