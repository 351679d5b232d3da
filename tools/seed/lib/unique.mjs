// Draws questions from `make` until `count` distinct stems exist; a generator whose
// parameter space is too small fails instead of looping forever.
export function uniqueQuestions(count, make) {
  const byStem = new Map();
  for (let attempt = 0; byStem.size < count; attempt++) {
    if (attempt > count * 200) throw new Error(`only ${byStem.size} distinct questions, wanted ${count}`);
    const draft = make(byStem.size);
    if (draft && !byStem.has(draft.stem)) byStem.set(draft.stem, draft);
  }
  return [...byStem.values()];
}
