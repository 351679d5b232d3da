// A card as the study screen holds it: only the fields below survive
// normalising, so nothing of an answer can ride in with the card.

export interface CardOption {
  id: unknown;
  card_id: unknown;
  order: unknown;
  label: unknown;
  body: unknown;
}

export interface StudyCard {
  id: unknown;
  topic_id: unknown;
  topic_name: string;
  type: unknown;
  difficulty: unknown;
  family: unknown;
  position: unknown;
  stem: unknown;
  question_image: string;
  options: CardOption[];
}

type Raw = Record<string, unknown>;

function normalizeOption(raw: unknown): CardOption {
  const option = (raw ?? {}) as Raw;
  return { id: option.id, card_id: option.card_id, order: option.order, label: option.label, body: option.body };
}

export function normalizeCard(raw: unknown): StudyCard {
  const card = (raw ?? {}) as Raw;
  return {
    id: card.id,
    topic_id: card.topic_id,
    topic_name: typeof card.topic_name === 'string' ? card.topic_name : '',
    type: card.type,
    difficulty: card.difficulty,
    family: card.family,
    position: card.position,
    stem: card.stem,
    question_image: typeof card.question_image === 'string' ? card.question_image : '',
    options: Array.isArray(card.options) ? card.options.map(normalizeOption) : [],
  };
}

/** Options with a body to show, each with its index in the card's list. */
export function visibleOptions(card: StudyCard): { option: CardOption; index: number }[] {
  return card.options
    .map((option, index) => ({ option, index }))
    .filter(({ option }) => String(option.body ?? '').trim() !== '');
}
