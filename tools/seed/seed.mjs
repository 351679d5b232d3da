// The whole seed of one version, as file name -> file text.
import { buildPsikotes } from './subjects/psikotes.mjs';
import { buildBahasaJepang } from './subjects/bahasa-jepang.mjs';
import { buildBahasaInggris } from './subjects/bahasa-inggris.mjs';
import { buildMatematika } from './subjects/matematika.mjs';

export const SEED_VERSION = 2;

const BUILDERS = [buildPsikotes, buildBahasaJepang, buildBahasaInggris, buildMatematika];

const asJson = (value) => JSON.stringify(value, null, 2) + '\n';

export function buildSeed() {
  const files = {};
  const subjects = BUILDERS.map((build) => build());
  for (const { subject, topics } of subjects) {
    files[`${subject.key}.json`] = asJson({ version: SEED_VERSION, subject, topics });
  }
  files['index.json'] = asJson({
    version: SEED_VERSION,
    subjects: subjects.sort((a, b) => a.subject.position - b.subject.position).map(({ subject }) => `${subject.key}.json`),
  });
  return files;
}
