// Draws specs from `make` until `count` distinct stems exist; a generator whose
// parameter space is too small fails instead of looping forever.
export function uniqueSpecs(count, make) {
  const byStem = new Map();
  for (let attempt = 0; byStem.size < count; attempt++) {
    if (attempt > count * 200) throw new Error(`only ${byStem.size} distinct questions, wanted ${count}`);
    const spec = make(byStem.size);
    if (spec && !byStem.has(spec.stem)) byStem.set(spec.stem, spec);
  }
  return [...byStem.values()];
}
