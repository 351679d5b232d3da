import { createRandom } from './random.mjs';
import { makeCard, makeTopic } from './card.mjs';

// topics: [{ key, name, description, study_mode, specs: (rng) => [spec…] }]
// Each topic draws from a stream seeded by its own key.
export function buildSubject(subject, topics) {
  return {
    subject,
    topics: topics.map(({ specs, ...meta }, i) => {
      const rng = createRandom(meta.key);
      const cards = specs(rng).map((spec) => makeCard(spec, rng));
      return makeTopic({ ...meta, position: i + 1, cards });
    }),
  };
}
