// The spatial topic carries the practice articles' questions unchanged: same ids, answers,
// explanations and images, so a session and an article never disagree.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { loadCommittedSeed, allCards } from './lib/load.mjs';
import { PRACTICE_FAMILIES, loadPracticeSet, mediaKey } from './lib/practice-sets.mjs';

const seed = loadCommittedSeed();
const spatial = seed.subjects.flatMap((s) => s.topics).find((t) => t.key === 'psikotes-spasial');

test('media keys are the SHA-256 of the path inside the media folder, as the service computes them', () => {
  assert.equal(
    mediaKey('/media/spasial-baru-20260908/baru_q0008.png'),
    '8a6c9a1fcdee0533552db0163679919faef9f394a0d2820ff71657c0a07b2d78.png',
  );
  assert.notEqual(mediaKey('/media/spasial-baru-20260908/baru_q0008.png'), mediaKey('/media/spasial-baru-20260908/baru_e0008.png'));
});

test('every practice question is a spatial card with its id, answer, explanation and images', () => {
  const byId = new Map(spatial.cards.filter((c) => c.id !== undefined).map((c) => [c.id, c]));
  let checked = 0;
  for (const family of PRACTICE_FAMILIES) {
    for (const q of loadPracticeSet(family).soal) {
      const card = byId.get(q.id);
      assert.ok(card, `${family} ${q.nomor}: no card with id ${q.id}`);
      assert.equal(card.family, family);
      assert.equal(card.difficulty, q.tingkat);
      assert.equal(card.stem, q.pertanyaan);
      assert.equal(card.explanation, q.pembahasan);
      assert.deepEqual(card.options, q.pilihan.map((o) => ({ label: o.label, body: o.teks, is_correct: o.benar })));
      assert.equal(card.options.find((o) => o.is_correct).label, q.jawaban);
      assert.equal(card.question_image, mediaKey(q.gambarSoal));
      assert.equal(card.explanation_image, mediaKey(q.gambarPembahasan));
      checked++;
    }
  }
  assert.equal(checked, 400);
  assert.equal(byId.size, 400, 'only the practice questions carry ids');
});

test('card ids are unique across the whole bank', () => {
  const ids = [...allCards(seed.subjects)].map(({ card }) => card.id).filter((id) => id !== undefined);
  assert.equal(new Set(ids).size, ids.length);
  assert.ok(ids.every((id) => Number.isInteger(id) && id >= 25879 && id <= 26278));
});
