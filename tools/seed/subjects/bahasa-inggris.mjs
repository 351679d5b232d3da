import { buildSubject } from '../lib/subject.mjs';
import { TENSES } from '../data/english-tenses.mjs';
import { CONDITIONALS } from '../data/english-conditionals.mjs';
import { PASSIVE } from '../data/english-passive.mjs';
import { AGREEMENT } from '../data/english-agreement.mjs';

// A sentence with a blank gets one short instruction; a stem that is already
// a question stands as written.
const asQuestions = (rows) => () =>
  rows.map(([family, difficulty, stem, correct, distractors, explanation]) => ({
    family,
    difficulty,
    stem: stem.includes('___') ? `Lengkapi kalimat berikut: ${stem}` : stem,
    correct,
    distractors,
    explanation,
  }));

export const buildBahasaInggris = () =>
  buildSubject(
    {
      key: 'bahasa-inggris',
      name: 'Bahasa Inggris',
      description: 'Grammar bahasa Inggris: tenses, conditional, passive voice, dan subject–verb agreement dengan penjelasan berbahasa Indonesia.',
      study_mode: 'latihan',
      position: 3,
    },
    [
      {
        key: 'inggris-tenses',
        name: 'Tenses',
        description: 'Present, past, dan future dalam bentuk simple, continuous, perfect, dan perfect continuous.',
        study_mode: 'latihan',
        questions: asQuestions(TENSES),
      },
      {
        key: 'inggris-conditionals',
        name: 'Conditional Sentences',
        description: 'Kalimat pengandaian tipe 0 sampai 3, campuran, inversi, serta wish dan if only.',
        study_mode: 'latihan',
        questions: asQuestions(CONDITIONALS),
      },
      {
        key: 'inggris-passive-voice',
        name: 'Passive Voice',
        description: 'Kalimat pasif di berbagai tenses, dengan modal, serta kalimat kausatif.',
        study_mode: 'latihan',
        questions: asQuestions(PASSIVE),
      },
      {
        key: 'inggris-subject-verb-agreement',
        name: 'Subject-Verb Agreement',
        description: 'Kesesuaian subjek dan kata kerja: frasa preposisi, kata ganti tak tentu, either/neither, nomina kolektif, dan lainnya.',
        study_mode: 'latihan',
        questions: asQuestions(AGREEMENT),
      },
    ],
  );
