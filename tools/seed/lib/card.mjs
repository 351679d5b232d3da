// Turns question drafts into the card and topic records of the seed format
// (service/seed/README.md). Fails loudly on a malformed draft so that a
// generator bug stops the build instead of reaching learners.

export const LABELS = ['A', 'B', 'C', 'D', 'E'];

// draft: { family, difficulty, stem, correct, distractors[4], explanation,
//         source?, question_image?, explanation_image? }
export function makeCard(draft, rng) {
  const { family, difficulty, stem, correct, distractors, explanation } = draft;
  if (!/^[a-z0-9]+(_[a-z0-9]+)*$/.test(family)) throw new Error(`bad family "${family}"`);
  if (!Number.isInteger(difficulty) || difficulty < 1 || difficulty > 5) {
    throw new Error(`bad difficulty ${difficulty} in "${stem}"`);
  }
  if (!Array.isArray(distractors) || distractors.length !== 4) {
    throw new Error(`need four distractors for "${stem}"`);
  }
  const bodies = [correct, ...distractors].map(String);
  if (new Set(bodies).size !== 5) throw new Error(`duplicate option in "${stem}": ${bodies.join(' | ')}`);
  const order = rng.shuffle([0, 1, 2, 3, 4]);
  const card = {
    type: 'pilihan_ganda',
    difficulty,
    family,
    stem,
  };
  if (draft.question_image) card.question_image = draft.question_image;
  card.options = order.map((index, i) => ({ label: LABELS[i], body: bodies[index], is_correct: index === 0 }));
  card.explanation = explanation;
  if (draft.explanation_image) card.explanation_image = draft.explanation_image;
  if (draft.source) card.source = draft.source;
  return card;
}

// Orders cards by difficulty and, within one difficulty, alternates families,
// so a session drawn in position order does not serve ten synonyms in a row.
function interleave(cards) {
  const byDifficulty = new Map();
  for (const card of cards) {
    if (!byDifficulty.has(card.difficulty)) byDifficulty.set(card.difficulty, new Map());
    const families = byDifficulty.get(card.difficulty);
    if (!families.has(card.family)) families.set(card.family, []);
    families.get(card.family).push(card);
  }
  const out = [];
  for (const difficulty of [...byDifficulty.keys()].sort((a, b) => a - b)) {
    const queues = [...byDifficulty.get(difficulty).values()];
    while (queues.some((q) => q.length)) {
      for (const q of queues) if (q.length) out.push(q.shift());
    }
  }
  return out;
}

export function makeTopic({ key, name, description, study_mode, position, cards }) {
  const counters = new Map();
  const keyed = cards.map((card) => {
    const n = (counters.get(card.family) ?? 0) + 1;
    counters.set(card.family, n);
    return { key: `${key}-${card.family.replaceAll('_', '-')}-${String(n).padStart(3, '0')}`, ...card };
  });
  return {
    key,
    name,
    description,
    study_mode,
    position,
    cards: interleave(keyed).map((card, i) => {
      const { key: cardKey, ...rest } = card;
      // A card with its own id keeps it right after its key.
      const id = rest.id === undefined ? {} : { id: rest.id };
      return { key: cardKey, ...id, type: rest.type, difficulty: rest.difficulty, family: rest.family, position: i + 1, ...rest };
    }),
  };
}

// Picks `count` distinct values from candidates, skipping the correct one and
// repeats; used by hand-written topics whose distractors come from a word list.
export function distinctFrom(correct, candidates, count, rng) {
  const seen = new Set([String(correct)]);
  const out = [];
  if (count === 0) return out;
  for (const c of rng.shuffle(candidates)) {
    const s = String(c);
    if (seen.has(s)) continue;
    seen.add(s);
    out.push(s);
    if (out.length === count) return out;
  }
  throw new Error(`not enough distinct candidates besides "${correct}"`);
}

// Numeric distractors: the plausible mistakes first, then nearby values.
export function numericDistractors(correct, mistakes, rng, { min = -Infinity, integer = true } = {}) {
  const seen = new Set([correct]);
  const out = [];
  const add = (v) => {
    if (out.length === 4 || !Number.isFinite(v) || v < min || seen.has(v)) return;
    if (integer && !Number.isInteger(v)) return;
    seen.add(v);
    out.push(v);
  };
  mistakes.forEach(add);
  const step = Math.max(1, Math.round(Math.abs(correct) / 10));
  const offsets = rng.shuffle([1, -1, 2, -2, 3, -3, 4, -4, 5, -5, 6, -6]);
  for (const k of offsets) add(correct + k * step);
  for (let k = 7; out.length < 4; k++) add(correct + k * step);
  return out;
}
