// Reads the committed seed of the newest version, as the service would.
import { readFileSync, readdirSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

export const SEED_ROOT = fileURLToPath(new URL('../../../service/seed/', import.meta.url));

export function newestVersionDir() {
  const versions = readdirSync(SEED_ROOT)
    .map((name) => /^v(\d+)$/.exec(name))
    .filter(Boolean)
    .map((match) => Number(match[1]));
  if (versions.length === 0) throw new Error(`no seed version under ${SEED_ROOT}`);
  return { version: Math.max(...versions), dir: `${SEED_ROOT}v${Math.max(...versions)}/` };
}

export function loadCommittedSeed() {
  const { version, dir } = newestVersionDir();
  const read = (name) => readFileSync(dir + name, 'utf8');
  const index = JSON.parse(read('index.json'));
  const files = Object.fromEntries(readdirSync(dir).map((name) => [name, read(name)]));
  const subjects = index.subjects.map((name) => ({ file: name, ...JSON.parse(files[name]) }));
  return { version, index, files, subjects };
}

export function* allCards(subjects) {
  for (const subject of subjects) {
    for (const topic of subject.topics) {
      for (const card of topic.cards) yield { subject, topic, card };
    }
  }
}
