import { afterEach, describe, expect, it, vi } from 'vitest';
import { installBridge, ok, refused } from '../../tests/serviceDouble';
import { summarizeApiError } from '../../foundation/apiClient';
import {
  checkReceipt,
  INCOMPLETE_RESULT,
  INCOMPLETE_REVEAL,
  OPTION_NOT_ON_CARD,
  prepareReview,
  ratingCeiling,
  RECEIPT_MISMATCH,
  reveal,
  sendReview,
  xpOf,
  type ReviewInput,
} from './answers';
import { normalizeCard } from './cards';
import { makeUuid, NO_SECURE_UUID } from './uuid';

const UUID_V4 = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;

// Option ids arrive as numbers or as numeric texts; both count.
const CARD = normalizeCard({
  id: 21,
  stem: 'Sinonim "cepat"?',
  options: [
    { id: 5, label: 'A', body: 'lambat' },
    { id: '7', label: 'B', body: 'lekas' },
    { id: 9, label: 'C', body: 'malas' },
  ],
});

const SENT_ID = '0f8c4c7e-2d35-4a51-9b0e-6f1d2c3b4a59';

afterEach(() => {
  vi.unstubAllGlobals();
  delete window.__LUMRA_IPC__;
});

async function failureMessage(promise: Promise<unknown>): Promise<string> {
  try {
    await promise;
  } catch (failure) {
    return summarizeApiError(failure).message;
  }
  throw new Error('expected a failure');
}

describe('reveal', () => {
  it('posts session and card, in this order, to the endpoint of the session kind', async () => {
    const { requests } = installBridge(() => ok({ card_id: 21, correct_option_id: 7, explanation: 'Lekas berarti cepat.' }));
    const answer = await reveal(88, CARD, false);
    await reveal(88, CARD, true);
    expect(requests.map((r) => [r.method, r.path])).toEqual([
      ['POST', '/study/reveal'],
      ['POST', '/admin/qa/study/reveal'],
    ]);
    expect(requests[0].body).toBe('{"session_id":88,"card_id":21}');
    expect(answer).toEqual({ correctOptionId: 7, explanation: 'Lekas berarti cepat.', explanationImage: '', isCorrect: null });
  });

  const complete = { card_id: 21, correct_option_id: 5, explanation: 'Penjelasan.' };
  it.each([
    ['the card id as text', { ...complete, card_id: '21' }, null],
    ['the correct option as the text "7"', { ...complete, correct_option_id: '7' }, null],
    ['an explanation image', { ...complete, explanation_image: 'a.png' }, null],
    ['another card', { ...complete, card_id: 22 }, INCOMPLETE_REVEAL],
    ['no card id', { ...complete, card_id: undefined }, INCOMPLETE_REVEAL],
    ['correct option 0', { ...complete, correct_option_id: 0 }, INCOMPLETE_REVEAL],
    ['a negative correct option', { ...complete, correct_option_id: -5 }, INCOMPLETE_REVEAL],
    ['correct option 1.5', { ...complete, correct_option_id: 1.5 }, INCOMPLETE_REVEAL],
    ['correct option "abc"', { ...complete, correct_option_id: 'abc' }, INCOMPLETE_REVEAL],
    ['correct option as blank text', { ...complete, correct_option_id: ' ' }, INCOMPLETE_REVEAL],
    ['correct option past the safe integers', { ...complete, correct_option_id: 2 ** 53 }, INCOMPLETE_REVEAL],
    ['correct option true', { ...complete, correct_option_id: true }, INCOMPLETE_REVEAL],
    ['no correct option', { ...complete, correct_option_id: null }, INCOMPLETE_REVEAL],
    ['an explanation of spaces only', { ...complete, explanation: '  \n\t ' }, INCOMPLETE_REVEAL],
    ['an explanation that is not text', { ...complete, explanation: 42 }, INCOMPLETE_REVEAL],
    ['no data at all', null, INCOMPLETE_REVEAL],
    ['an option that is not on the card', { ...complete, correct_option_id: 8 }, OPTION_NOT_ON_CARD],
  ])('with %s', async (_name, data, message) => {
    installBridge(() => ok(data));
    const outcome = reveal(1, CARD, false);
    if (message) expect(await failureMessage(outcome)).toBe(message);
    else await expect(outcome).resolves.toMatchObject({ isCorrect: null });
  });

  it('keeps the explanation image, or an empty text when it is not text', async () => {
    installBridge(() => ok({ card_id: 21, correct_option_id: '7', explanation: 'x', explanation_image: 'k.png' }));
    expect(await reveal(1, CARD, false)).toEqual({ correctOptionId: 7, explanation: 'x', explanationImage: 'k.png', isCorrect: null });
    installBridge(() => ok({ card_id: 21, correct_option_id: 5, explanation: 'x', explanation_image: 3 }));
    expect((await reveal(1, CARD, false)).explanationImage).toBe('');
  });

  it('shows the service message when the reveal is refused', async () => {
    installBridge(() => refused(409, 'Sesi sudah berakhir.'));
    expect(await failureMessage(reveal(1, CARD, false))).toBe('Sesi sudah berakhir.');
  });
});

describe('review receipt', () => {
  const practiceData = { interaction_id: SENT_ID, is_correct: false, correct_option_id: 7, explanation: 'Lekas.' };
  it.each([
    // [name, data, practice, expected message or null]
    ['a matching receipt in memorisation mode', { interaction_id: SENT_ID }, false, null],
    ['a memorisation receipt without is_correct or explanation', { interaction_id: SENT_ID, xp_earned: 3 }, false, null],
    ['a memorisation receipt without interaction_id', { xp_earned: 3 }, false, RECEIPT_MISMATCH],
    ['a memorisation receipt with another interaction_id', { interaction_id: SENT_ID.toUpperCase() }, false, RECEIPT_MISMATCH],
    ['an empty memorisation receipt', {}, false, RECEIPT_MISMATCH],
    ['a complete practice receipt', practiceData, true, null],
    ['a practice receipt without interaction_id', { ...practiceData, interaction_id: undefined }, true, RECEIPT_MISMATCH],
    ['a practice receipt with another interaction_id', { ...practiceData, interaction_id: `${SENT_ID} ` }, true, RECEIPT_MISMATCH],
    ['a practice receipt without is_correct', { ...practiceData, is_correct: undefined }, true, INCOMPLETE_RESULT],
    ['a practice receipt with is_correct as text', { ...practiceData, is_correct: 'true' }, true, INCOMPLETE_RESULT],
    ['a practice receipt with correct option 0', { ...practiceData, correct_option_id: 0 }, true, INCOMPLETE_RESULT],
    ['a practice receipt with correct option 1.5', { ...practiceData, correct_option_id: 1.5 }, true, INCOMPLETE_RESULT],
    ['a practice receipt with a blank explanation', { ...practiceData, explanation: '   ' }, true, INCOMPLETE_RESULT],
    ['a practice receipt without explanation', { ...practiceData, explanation: undefined }, true, INCOMPLETE_RESULT],
    ['a practice receipt naming an option not on the card', { ...practiceData, correct_option_id: 6 }, true, OPTION_NOT_ON_CARD],
  ])('%s', (_name, data, practice, message) => {
    const check = () => checkReceipt(data as Record<string, unknown>, SENT_ID, practice, CARD);
    if (message) expect(check).toThrow(message);
    else expect(check()).toEqual(practice ? { correctOptionId: 7, explanation: 'Lekas.', explanationImage: '', isCorrect: false } : null);
  });

  it('a missing data record fails the receipt check', () => {
    expect(() => checkReceipt(undefined, SENT_ID, false, CARD)).toThrow(RECEIPT_MISMATCH);
  });
});

describe('xp earned', () => {
  it.each([
    [{ xp_earned: 12 }, 12],
    [{ xp_earned: 0 }, 0],
    [{}, 0],
    [{ xp_earned: null }, 0],
    [{ xp_earned: 'abc' }, 0],
    [{ xp_earned: '12' }, 0],
    [{ xp_earned: Number.NaN }, 0],
    [null, 0],
  ])('%j adds %d', (data, xp) => {
    expect(xpOf(data)).toBe(xp);
  });
});

describe('prepared review', () => {
  const input: ReviewInput = { qa: false, sessionId: 88, cardId: 21, rating: 2, optionId: 0, timeSpentMs: 4200 };

  it('holds the fields in order, with a fresh version-4 UUID', () => {
    const prepared = prepareReview(null, input);
    expect(prepared.path).toBe('/study/review');
    expect(prepared.rating).toBe(2);
    expect(Object.keys(prepared.body)).toEqual(['card_id', 'rating', 'interaction_id', 'option_id', 'time_spent_ms', 'session_id']);
    expect(prepared.body).toMatchObject({ card_id: 21, rating: 2, option_id: 0, time_spent_ms: 4200, session_id: 88 });
    expect(prepared.body.interaction_id).toMatch(UUID_V4);
    expect(prepareReview(null, input).body.interaction_id).not.toBe(prepared.body.interaction_id);
    expect(prepareReview(null, { ...input, qa: true }).path).toBe('/admin/qa/study/review');
  });

  it('returns a pending review unchanged, whatever is passed in', () => {
    const pending = prepareReview(null, input);
    const snapshot = JSON.stringify(pending);
    const again = prepareReview(pending, { qa: true, sessionId: 1, cardId: 99, rating: 0, optionId: 9, timeSpentMs: 99000 });
    expect(again).toBe(pending);
    expect(JSON.stringify(again)).toBe(snapshot);
  });

  it('a retry after a lost receipt sends the very same body, interaction_id and time included', async () => {
    let replies = 0;
    const { requests } = installBridge((request) => {
      replies += 1;
      return replies === 1 ? ok({ interaction_id: 'lain' }) : ok({ interaction_id: request.json().interaction_id, xp_earned: 4 });
    });
    let pending = prepareReview(null, input);
    expect(await failureMessage(sendReview(pending, false, CARD))).toBe(RECEIPT_MISMATCH);
    pending = prepareReview(pending, { ...input, rating: 0, timeSpentMs: 9000 });
    expect(await sendReview(pending, false, CARD)).toEqual({ record: null, xp: 4 });
    expect(requests).toHaveLength(2);
    expect(requests[1].body).toBe(requests[0].body);
    expect(requests[1].json()).toMatchObject({ rating: 2, time_spent_ms: 4200 });
  });

  it('a practice review yields the graded answer and its XP', async () => {
    installBridge((request) =>
      ok({ interaction_id: request.json().interaction_id, is_correct: true, correct_option_id: '7', explanation: 'Ya.', xp_earned: 10 }),
    );
    const prepared = prepareReview(null, { ...input, rating: 0, optionId: 7 });
    expect(await sendReview(prepared, true, CARD)).toEqual({
      record: { correctOptionId: 7, explanation: 'Ya.', explanationImage: '', isCorrect: true },
      xp: 10,
    });
  });

  it('a review answered without data fails the receipt check', async () => {
    installBridge(() => ok(null));
    expect(await failureMessage(sendReview(prepareReview(null, input), false, CARD))).toBe(RECEIPT_MISMATCH);
  });

  it('a UUID failure leaves nothing prepared', () => {
    vi.stubGlobal('crypto', {});
    expect(() => prepareReview(null, input)).toThrow(NO_SECURE_UUID);
  });
});

describe('rating ceiling', () => {
  it.each([
    // [chosen rating, options shown, sent]
    [2, false, 2],
    [2, true, 1],
    [0, true, 0],
    [0, false, 0],
  ])('rating %d with options shown %s goes out as %d', (rating, shown, sent) => {
    expect(Math.min(rating, ratingCeiling(shown))).toBe(sent);
  });
});

describe('makeUuid', () => {
  it('uses the platform function when there is one', () => {
    const randomUUID = vi.fn(() => '11111111-2222-4333-8444-555555555555');
    vi.stubGlobal('crypto', { randomUUID, getRandomValues: vi.fn() });
    expect(makeUuid()).toBe('11111111-2222-4333-8444-555555555555');
    expect(randomUUID).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['all ones', 0xff, 'ffffffff-ffff-4fff-bfff-ffffffffffff'],
    ['all zeros', 0x00, '00000000-0000-4000-8000-000000000000'],
  ])('from random bytes (%s) sets the version and variant bits', (_name, fill, expected) => {
    vi.stubGlobal('crypto', { getRandomValues: (bytes: Uint8Array) => bytes.fill(fill) });
    expect(makeUuid()).toBe(expected);
  });

  it('writes 16 random bytes in order as lower-case hex grouped 8-4-4-4-12', () => {
    const getRandomValues = vi.fn((bytes: Uint8Array) => {
      bytes.forEach((_, i) => (bytes[i] = 0xa0 + i));
      return bytes;
    });
    vi.stubGlobal('crypto', { getRandomValues });
    expect(makeUuid()).toBe('a0a1a2a3-a4a5-46a7-a8a9-aaabacadaeaf');
    expect(getRandomValues.mock.calls[0][0]).toHaveLength(16);
  });

  it('keeps real random output in the version-4 form', () => {
    const source = globalThis.crypto;
    vi.stubGlobal('crypto', { getRandomValues: (bytes: Uint8Array) => source.getRandomValues(bytes) });
    for (let i = 0; i < 20; i += 1) expect(makeUuid()).toMatch(UUID_V4);
  });

  it('fails with the message when neither source exists', () => {
    vi.stubGlobal('crypto', undefined);
    expect(() => makeUuid()).toThrow(NO_SECURE_UUID);
    vi.stubGlobal('crypto', {});
    expect(() => makeUuid()).toThrow(NO_SECURE_UUID);
  });
});
