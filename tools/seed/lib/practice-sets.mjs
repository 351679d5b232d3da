// The spatial practice questions the reading articles publish (ui/content/practice-sets/data/,
// written by tools/spatial), as cards of the spatial topic: the same ids, answers and worked
// explanations, so a learner meets in a session exactly what the article shows.
import { createHash } from 'node:crypto';
import { readFileSync } from 'node:fs';

// The family order of the sets.
export const PRACTICE_FAMILIES = [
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
];

const DATA_DIR = new URL('../../../ui/content/practice-sets/data/', import.meta.url);

export function loadPracticeSet(family) {
  return JSON.parse(readFileSync(new URL(`${family}.json`, DATA_DIR), 'utf8'));
}

// The service finds an image by its media key: the SHA-256 of its path inside the media
// folder, with the file's extension (lumra-service, media_library).
export function mediaKey(path) {
  const relative = path.replace(/^\/media\//, '');
  const extension = relative.slice(relative.lastIndexOf('.'));
  return createHash('sha256').update(relative).digest('hex') + extension;
}

export function practiceCard(question, family) {
  return {
    id: question.id,
    type: 'pilihan_ganda',
    difficulty: question.tingkat,
    family,
    stem: question.pertanyaan,
    question_image: mediaKey(question.gambarSoal),
    // Kept in label order: the image labels its patterns A to E.
    options: question.pilihan.map((o) => ({ label: o.label, body: o.teks, is_correct: o.benar })),
    explanation: question.pembahasan,
    explanation_image: mediaKey(question.gambarPembahasan),
  };
}

export const practiceCards = () =>
  PRACTICE_FAMILIES.flatMap((family) => loadPracticeSet(family).soal.map((q) => practiceCard(q, family)));
