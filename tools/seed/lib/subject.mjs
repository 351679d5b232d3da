import { createRandom } from './random.mjs';
import { makeCard, makeTopic } from './card.mjs';

// topics: [{ key, name, description, study_mode, questions: (rng) => [draft…] }]
// Each topic draws from a stream seeded by its own key.
export function buildSubject(subject, topics) {
  return {
    subject,
    topics: topics.map(({ questions, ...meta }, i) => {
      const rng = createRandom(meta.key);
      const cards = questions(rng).map((draft) => makeCard(draft, rng));
      return makeTopic({ ...meta, position: i + 1, cards });
    }),
  };
}
