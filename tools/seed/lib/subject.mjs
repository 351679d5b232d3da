import { createRandom } from './random.mjs';
import { makeCard, makeTopic } from './card.mjs';

// topics: [{ key, name, description, study_mode, questions: (rng) => [draft…],
//           cards?: () => [card…] }]
// Each topic draws from a stream seeded by its own key. `cards` are finished cards (own id,
// options in a fixed order) added after the drafted ones.
export function buildSubject(subject, topics) {
  return {
    subject,
    topics: topics.map(({ questions, cards: finished, ...meta }, i) => {
      const rng = createRandom(meta.key);
      const cards = [...questions(rng).map((draft) => makeCard(draft, rng)), ...(finished?.() ?? [])];
      return makeTopic({ ...meta, position: i + 1, cards });
    }),
  };
}
