// Independent answers for the reasoning generators: validity is decided by
// enumerating every model, not by the rules the generator was written from.
import assert from 'node:assert/strict';
import { renderStatement, NO_CONCLUSION, NO_CONDITIONAL_CONCLUSION } from '../generators/logika.mjs';

// Categorical logic: a model says which of the 8 regions of the S/M/P Venn
// diagram are inhabited; every term is non-empty (the reading selection tests use).
const BIT = { S: 1, M: 2, P: 4 };
const MODELS = [];
for (let inhabited = 0; inhabited < 256; inhabited++) {
  const regions = [0, 1, 2, 3, 4, 5, 6, 7].filter((r) => inhabited & (1 << r));
  if (['S', 'M', 'P'].every((t) => regions.some((r) => r & BIT[t]))) MODELS.push(regions);
}

function holds({ q, s, p }, regions) {
  const both = regions.some((r) => r & BIT[s] && r & BIT[p]);
  const onlyS = regions.some((r) => r & BIT[s] && !(r & BIT[p]));
  return { semua: !onlyS, sebagian: both, tidak_ada: !both, sebagian_bukan: onlyS }[q];
}

export function entails(premises, statement) {
  const models = MODELS.filter((m) => premises.every((pr) => holds(pr, m)));
  assert.ok(models.length > 0, 'premises are consistent');
  return models.every((m) => holds(statement, m));
}

const ALL_SP = ['semua', 'sebagian', 'tidak_ada', 'sebagian_bukan'].flatMap((q) => [{ q, s: 'S', p: 'P' }, { q, s: 'P', p: 'S' }]);

function onlyOne(list, what) {
  assert.equal(list.length, 1, `exactly one ${what}: ${JSON.stringify(list)}`);
  return list[0];
}

// Propositional logic over p, q, r by truth table.
const ROWS = [0, 1, 2, 3, 4, 5, 6, 7].map((i) => ({ p: !!(i & 1), q: !!(i & 2), r: !!(i & 4) }));
const value = (f, row) => (f.imp ? !value(f.imp[0], row) || value(f.imp[1], row) : row[f.atom] !== f.neg);
const propEntails = (premises, f) => ROWS.filter((row) => premises.every((pr) => value(pr, row))).every((row) => value(f, row));
const equivalent = (f, g) => ROWS.every((row) => value(f, row) === value(g, row));

const permutations = (list) =>
  list.length <= 1 ? [list] : list.flatMap((x, i) => permutations(list.filter((_, j) => j !== i)).map((rest) => [x, ...rest]));

function satisfies(order, c) {
  const pos = Object.fromEntries(order.map((name, i) => [name, i + 1]));
  return {
    depan: () => pos[c.a] < pos[c.b],
    tepat_belakang: () => pos[c.a] - pos[c.b] === 1,
    posisi: () => pos[c.a] === c.k,
    bukan_ujung: () => pos[c.a] !== 1 && pos[c.a] !== order.length,
    bersebelahan: () => Math.abs(pos[c.a] - pos[c.b]) === 1,
    tidak_bersebelahan: () => Math.abs(pos[c.a] - pos[c.b]) >= 2,
  }[c.type]();
}

export const solvers = {
  'logika.silogisme': ({ names, premises, candidates }, card) => {
    for (const pr of premises) assert.ok(card.stem.includes(renderStatement(pr, names)), `${card.key}: premise in stem`);
    const anyEntailed = ALL_SP.some((c) => entails(premises, c));
    const right = candidates.filter((c) => (c.statement ? entails(premises, c.statement) : !anyEntailed));
    assert.deepEqual(candidates.map((c) => c.text).sort(), card.options.map((o) => o.body).sort(), `${card.key}: options are the candidates`);
    const answer = onlyOne(right, 'valid option').text;
    return answer === NO_CONCLUSION ? NO_CONCLUSION : answer;
  },
  'logika.implikasi': ({ mode, about, premises, candidates }, card) => {
    assert.deepEqual(candidates.map((c) => c.text).sort(), card.options.map((o) => o.body).sort(), `${card.key}: options are the candidates`);
    const right = candidates.filter((c) => {
      if (mode === 'setara') return c.formula !== null && equivalent(c.formula, premises[0]);
      if (c.formula) return propEntails(premises, c.formula);
      const settled = [false, true].some((neg) => propEntails(premises, { atom: about, neg }));
      return !settled && !candidates.some((o) => o.formula && propEntails(premises, o.formula));
    });
    const answer = onlyOne(right, 'valid option').text;
    return answer === NO_CONDITIONAL_CONCLUSION ? NO_CONDITIONAL_CONCLUSION : answer;
  },
  'logika.urutan_posisi': ({ people, clues, ask }) => {
    const solutions = permutations(people).filter((order) => clues.every((c) => satisfies(order, c)));
    return onlyOne(solutions, 'arrangement')[ask - 1];
  },
};
