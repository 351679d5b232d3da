// The ten practice sets as the pages read them, built from the generator's records
// (`data/<family>.json`, written by tools/spatial). The records also carry each puzzle's model
// for the answer checks; the pages need none of it, so it is left out here.
import type { PracticeQuestion, PracticeSet, QuestionOption } from '../formats';

/** The family order that every list of sets uses. */
export const familyOrder = [
  'jaring_benda',
  'siluet_berlekuk',
  'lipatan_potongan',
  'roda_sabuk',
  'jalur_bercabang',
  'keping_pelengkap',
  'lapisan_transparan',
  'piringan_radial',
  'anyaman_pita',
  'tampak_bangunan',
] as const;

type StoredQuestion = PracticeQuestion & { model?: unknown };
type StoredSet = Omit<PracticeSet, 'soal'> & { soal: StoredQuestion[] };

const files = import.meta.glob<StoredSet>('./data/*.json', { eager: true, import: 'default' });

function toQuestion(stored: StoredQuestion): PracticeQuestion {
  return {
    nomor: stored.nomor,
    id: stored.id,
    tingkat: stored.tingkat,
    pertanyaan: stored.pertanyaan,
    gambarSoal: stored.gambarSoal,
    altSoal: stored.altSoal,
    pilihan: stored.pilihan.map((o): QuestionOption => ({ label: o.label, teks: o.teks, benar: o.benar })),
    jawaban: stored.jawaban,
    pembahasan: stored.pembahasan,
    gambarPembahasan: stored.gambarPembahasan,
    altPembahasan: stored.altPembahasan,
  };
}

// The count and the difficulty range follow from the questions, so they cannot drift from them.
function toPracticeSet(stored: StoredSet): PracticeSet {
  const soal = stored.soal.map(toQuestion);
  const levels = soal.map((q) => q.tingkat);
  return {
    slug: stored.slug,
    family: stored.family,
    nama: stored.nama,
    title: stored.title,
    description: stored.description,
    h1: stored.h1,
    intro: stored.intro,
    metode: stored.metode,
    kesalahanUmum: stored.kesalahanUmum,
    faq: stored.faq,
    jumlahSoal: soal.length,
    tingkatMin: Math.min(...levels),
    tingkatMaks: Math.max(...levels),
    soal,
    diterbitkan: stored.diterbitkan,
    diperbarui: stored.diperbarui,
  };
}

/** Stored records by family, for the checks that compare them with what the pages get. */
export const storedSets: ReadonlyMap<string, StoredSet> = new Map(
  Object.values(files).map((stored) => [stored.family, stored]),
);

export const practiceSets: readonly PracticeSet[] = familyOrder
  .filter((family) => storedSets.has(family))
  .map((family) => toPracticeSet(storedSets.get(family)!));
