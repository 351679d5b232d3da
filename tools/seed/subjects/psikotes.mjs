import { buildSubject } from '../lib/subject.mjs';
import { numerikCards } from '../generators/numerik.mjs';
import { logikaCards } from '../generators/logika.mjs';
import { spasialCards } from '../generators/spasial.mjs';
import { VERBAL } from '../data/psikotes-verbal.mjs';
import { SPATIAL_LETTERS } from '../data/psikotes-spasial.mjs';
import { practiceCards } from '../lib/practice-sets.mjs';

const QUESTION = {
  sinonim: (word) => `Sinonim (persamaan kata) dari <b>${word}</b> adalah …`,
  antonim: (word) => `Antonim (lawan kata) dari <b>${word}</b> adalah …`,
  analogi: (pair) => `Lengkapi analogi berikut: <b>${pair}</b>`,
  wacana: ([passage, question]) => `Bacalah teks berikut.<br><i>${passage}</i><br>${question}`,
};

const verbalCards = () =>
  VERBAL.map(([family, difficulty, prompt, correct, distractors, explanation]) => ({
    family, difficulty, stem: QUESTION[family](prompt), correct, distractors, explanation,
  }));

const letterCards = () =>
  SPATIAL_LETTERS.map(([family, difficulty, stem, correct, distractors, explanation]) => ({
    family, difficulty, stem, correct, distractors, explanation,
  }));

export const buildPsikotes = () =>
  buildSubject(
    {
      key: 'psikotes',
      name: 'Psikotes',
      description: 'Latihan psikotes kerja, CPNS, dan BUMN: verbal, numerik, logika, dan spasial dengan pembahasan.',
      study_mode: 'latihan',
      position: 1,
    },
    [
      {
        key: 'psikotes-verbal',
        name: 'Psikotes Verbal',
        description: 'Sinonim, antonim, dan analogi kata untuk melatih kemampuan bahasa dan hubungan makna.',
        study_mode: 'latihan',
        questions: verbalCards,
      },
      {
        key: 'psikotes-numerik',
        name: 'Psikotes Numerik',
        description: 'Deret angka dan soal cerita aritmetika untuk melatih kecepatan dan ketepatan berhitung.',
        study_mode: 'latihan',
        questions: numerikCards,
      },
      {
        key: 'psikotes-logika',
        name: 'Psikotes Logika',
        description: 'Silogisme, pernyataan implikasi, dan logika urutan posisi.',
        study_mode: 'latihan',
        questions: logikaCards,
      },
      {
        key: 'psikotes-spasial',
        name: 'Psikotes Spasial',
        description: 'Jaring-jaring kubus, dadu, arah putaran, bayangan cermin, rotasi bentuk, dan soal bergambar.',
        study_mode: 'latihan',
        questions: (rng) => [...spasialCards(rng), ...letterCards()],
        cards: practiceCards,
      },
    ],
  );
