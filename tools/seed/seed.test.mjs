// Checks every seeded card the way the service and the client will meet it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import katex from 'katex';
import { buildSeed, SEED_VERSION } from './seed.mjs';
import { readFileSync } from 'node:fs';
import { loadCommittedSeed, allCards, SEED_ROOT } from './lib/load.mjs';
import { hasMarkup, splitFormulas, markupProblems } from './lib/rich-text.mjs';

const seed = loadCommittedSeed();
const SLUG = /^[a-z0-9]+(-[a-z0-9]+)*$/;
const hasNull = (value) => value === null || (typeof value === 'object' && Object.values(value).some(hasNull));
const MEDIA_KEY = /^[0-9a-f]{64}\.(png|jpg)$/;

test('committed files are exactly what the generator produces', () => {
  assert.equal(seed.version, SEED_VERSION, 'newest folder matches the generator version');
  const fresh = buildSeed();
  assert.deepEqual(Object.keys(seed.files).sort(), Object.keys(fresh).sort());
  for (const [name, text] of Object.entries(fresh)) {
    assert.ok(seed.files[name] === text, `${name} is stale: run node generate.mjs in tools/seed`);
  }
});

test('index lists the four catalog subjects in order, each file with the same version', () => {
  assert.equal(seed.index.version, seed.version);
  assert.deepEqual(
    seed.subjects.map((s) => s.subject.name),
    ['Psikotes', 'Bahasa Jepang', 'Bahasa Inggris', 'Matematika'],
  );
  seed.subjects.forEach((s, i) => {
    assert.equal(s.version, seed.version, s.file);
    assert.equal(s.file, `${s.subject.key}.json`);
    assert.equal(s.subject.position, i + 1);
  });
});

test('the README overview names every topic with its card count', () => {
  const readme = readFileSync(`${SEED_ROOT}README.md`, 'utf8');
  const listed = Object.fromEntries([...readme.matchAll(/`([a-z0-9-]+)` \((\d+)\)/g)].map((m) => [m[1], Number(m[2])]));
  const actual = Object.fromEntries(seed.subjects.flatMap((s) => s.topics.map((t) => [t.key, t.cards.length])));
  assert.deepEqual(listed, actual);
});

test('subjects and topics carry the fields the service needs', () => {
  const topicKeys = new Set();
  for (const { subject, topics } of seed.subjects) {
    assert.match(subject.key, SLUG);
    assert.ok(subject.description.trim(), `${subject.key} description`);
    assert.ok(['hafalan', 'latihan'].includes(subject.study_mode), subject.key);
    topics.forEach((topic, i) => {
      assert.match(topic.key, SLUG);
      assert.ok(!topicKeys.has(topic.key), `duplicate topic key ${topic.key}`);
      topicKeys.add(topic.key);
      assert.ok(topic.name.trim() && topic.description.trim(), topic.key);
      assert.ok(['hafalan', 'latihan'].includes(topic.study_mode), topic.key);
      assert.equal(topic.position, i + 1, `${topic.key} position`);
      assert.ok(topic.cards.length >= 40, `${topic.key} has only ${topic.cards.length} cards`);
      topic.cards.forEach((card, j) => assert.equal(card.position, j + 1, `${card.key} position`));
    });
  }
});

test('every card has five options A-E, exactly one correct, distinct bodies', () => {
  const keys = new Set();
  for (const { topic, card } of allCards(seed.subjects)) {
    const where = `${topic.key}/${card.key}`;
    assert.match(card.key, SLUG, where);
    assert.ok(!keys.has(card.key), `duplicate card key ${card.key}`);
    keys.add(card.key);
    assert.equal(card.type, 'pilihan_ganda', where);
    assert.ok(Number.isInteger(card.difficulty) && card.difficulty >= 1 && card.difficulty <= 5, where);
    assert.match(card.family, /^[a-z0-9]+(_[a-z0-9]+)*$/, where);
    assert.ok(card.stem.trim(), `${where} stem`);
    assert.ok(card.explanation.trim(), `${where} explanation`);
    assert.deepEqual(card.options.map((o) => o.label), ['A', 'B', 'C', 'D', 'E'], where);
    assert.equal(card.options.filter((o) => o.is_correct === true).length, 1, `${where} correct count`);
    assert.ok(card.options.every((o) => typeof o.is_correct === 'boolean' && o.body.trim()), where);
    const bodies = card.options.map((o) => o.body.trim().toLowerCase());
    assert.equal(new Set(bodies).size, 5, `${where} duplicate option: ${bodies.join(' | ')}`);
    const { source, ...record } = card;
    assert.ok(!hasNull(record), `${where} has a null field`);
    assert.ok(source === undefined || (typeof source.generator === 'string' && typeof source.params === 'object'), where);
    for (const image of ['question_image', 'explanation_image']) {
      if (image in card) assert.match(card[image], MEDIA_KEY, `${where} ${image}`);
    }
  }
});

test('stems are unique within a topic and correct answers are spread over the labels', () => {
  for (const { topics } of seed.subjects) {
    for (const topic of topics) {
      const stems = topic.cards.map((c) => c.stem);
      assert.equal(new Set(stems).size, stems.length, `${topic.key} repeats a stem`);
      const perLabel = new Map();
      for (const card of topic.cards) {
        const label = card.options.find((o) => o.is_correct).label;
        perLabel.set(label, (perLabel.get(label) ?? 0) + 1);
      }
      // With 40+ cards an unshuffled topic would put everything on one label.
      assert.equal(perLabel.size, 5, `${topic.key} never uses some answer labels`);
      assert.ok(Math.max(...perLabel.values()) <= topic.cards.length / 2, `${topic.key} answers cluster on one label`);
    }
  }
});

test('difficulties are spread within each topic', () => {
  for (const { topics } of seed.subjects) {
    for (const topic of topics) {
      const levels = new Set(topic.cards.map((c) => c.difficulty));
      assert.ok(levels.size >= 3, `${topic.key} uses only difficulties ${[...levels]}`);
    }
  }
});

function* texts(card) {
  yield ['stem', card.stem];
  for (const o of card.options) yield [`option ${o.label}`, o.body];
  yield ['explanation', card.explanation];
}

test('every formula renders with KaTeX and markup stays within what the client keeps', () => {
  let formulas = 0;
  for (const { card } of allCards(seed.subjects)) {
    for (const [part, text] of texts(card)) {
      const where = `${card.key} ${part}`;
      if (hasMarkup(text)) {
        assert.ok(!text.includes('$'), `${where}: formulas are not rendered inside markup`);
        assert.deepEqual(markupProblems(text), [], where);
        continue;
      }
      assert.ok(!/[<>]/.test(text.replace(/\$[^$]*\$/g, '')), `${where}: angle bracket outside a formula`);
      for (const segment of splitFormulas(text)) {
        if (!('formula' in segment)) {
          assert.ok(!/[$]|\\\(|\\\[/.test(segment.text), `${where}: unclosed formula delimiter in "${segment.text}"`);
          continue;
        }
        formulas++;
        assert.doesNotThrow(
          () => katex.renderToString(segment.formula, { displayMode: segment.display, throwOnError: true, strict: 'error' }),
          `${where}: KaTeX rejects "${segment.formula}"`,
        );
      }
    }
  }
  assert.ok(formulas > 0);
});

test('numbers in mathematics and psychological tests are written the Indonesian way', () => {
  const ungrouped = /(?<![\d.,{])\d{4,}(?!\d)/;
  const decimalPoint = /\d\.\d{1,2}(?!\d)/;
  for (const { subject, card } of allCards(seed.subjects)) {
    if (!['matematika', 'psikotes'].includes(subject.subject.key)) continue;
    for (const [part, text] of texts(card)) {
      assert.doesNotMatch(text, ungrouped, `${card.key} ${part}: group thousands with a dot`);
      // Clock times (pukul 8.10) are the one place a dot sits between short digit runs.
      if (!/pukul|\d{1,2}\.\d{2} =|11\.60/.test(text)) assert.doesNotMatch(text, decimalPoint, `${card.key} ${part}: decimals take a comma`);
    }
  }
});

test('the rich-text checks themselves catch what they must', () => {
  assert.deepEqual(splitFormulas('Harga $5 dan $10').map((s) => s.formula ?? s.text), ['Harga ', '5 dan ', '10']);
  assert.deepEqual(splitFormulas('$a{$}b$'), [{ formula: 'a{$}b', display: false }]);
  assert.deepEqual(splitFormulas('$$x^2$$'), [{ formula: 'x^2', display: true }]);
  assert.deepEqual(splitFormulas('x $y'), [{ text: 'x ' }, { text: '$y' }]);
  assert.ok(hasMarkup('<ruby>山<rt>やま</rt></ruby>'));
  assert.ok(!hasMarkup('$x < y$ dan $y > z$'));
  assert.deepEqual(markupProblems('<b>ya</b> <ruby>山<rt>やま</rt></ruby>'), []);
  assert.match(markupProblems('<script>x</script>').join(), /<script> is removed/);
  assert.match(markupProblems('<b style="color:red">x</b>').join(), /attributes on <b>/);
  assert.match(markupProblems('<ruby>山<rt>やま</ruby>').join(), /closes the wrong element/);
  assert.match(markupProblems('<b>a</b> 3 < 4').join(), /bare "<"/);
  assert.throws(() => katex.renderToString('\\frac{1}', { throwOnError: true }));
});
