import { describe, expect, it } from 'vitest';
import { canOffer, deleteCollectionPrompt, formFromCard, newQuestionForm, offerState, questionRecord, type Card } from './collections';

const card = (over: Partial<Card> = {}): Card => ({
  id: 7,
  stem: 'Berapa $2^3$?',
  explanation: 'Delapan.',
  difficulty: 4,
  family: 'Pangkat',
  options: [
    { id: 1, label: 'A', body: '6', is_correct: false },
    { id: 2, label: 'B', body: '8', is_correct: true },
    { id: 3, label: 'C', body: '9', is_correct: true },
  ],
  ...over,
});

describe('question form values', () => {
  it.each([
    ['latihan', 'Umum'],
    ['hafalan', ''],
  ])('a new question in a %s collection', (mode, family) => {
    expect(newQuestionForm(mode)).toEqual({ stem: '', explanation: '', difficulty: 2, family, options: ['', '', '', '', ''], correct: 0 });
  });

  it('an edited question takes options by position and the first correct one', () => {
    expect(formFromCard(card())).toEqual({
      stem: 'Berapa $2^3$?', explanation: 'Delapan.', difficulty: 4, family: 'Pangkat', options: ['6', '8', '9', '', ''], correct: 1,
    });
  });

  it.each([
    ['no option marked', card({ options: [{ body: 'x', is_correct: false }] })],
    ['no options at all', card({ options: null })],
  ])('%s preselects A', (_name, question) => {
    expect(formFromCard(question).correct).toBe(0);
  });

  it('a missing family is empty', () => {
    expect(formFromCard(card({ family: null })).family).toBe('');
  });
});

describe('question record', () => {
  const values = { ...newQuestionForm('latihan'), stem: 'S', explanation: 'E', difficulty: 5, family: 'Deret', options: ['a', 'b', 'c', 'd', 'e'], correct: 3 };

  it('sends fields in order, the marked option alone correct', () => {
    const record = questionRecord(values, 'latihan');
    expect(Object.keys(record)).toEqual(['stem', 'explanation', 'difficulty', 'family', 'options']);
    expect(record.options.map((o) => o.is_correct)).toEqual([false, false, false, true, false]);
    expect(record.options.map((o) => o.body)).toEqual(['a', 'b', 'c', 'd', 'e']);
    expect(record.family).toBe('Deret');
    expect(record.difficulty).toBe(5);
  });

  it('keeps the family empty in a hafalan collection even when the question had one', () => {
    expect(questionRecord(values, 'hafalan').family).toBe('');
  });
});

describe('offers', () => {
  it.each([
    ['pending', 'Menunggu tinjauan admin', 'accent'],
    ['approved', 'Diterima di bank soal', 'success'],
    ['rejected', 'Ditolak', 'danger'],
  ])('%s reads "%s" in the %s colour', (status, text, tone) => {
    expect(offerState({ status })).toEqual({ text, tone });
  });

  it.each([[null], [{ status: 'unknown' }], [{ status: 'toString' }]])('no status line for %j', (offer) => {
    expect(offerState(offer)).toBeNull();
  });

  const topics = [{ id: 1, name: 'Psikotes — Deret' }];
  it.each([
    [null, true],
    ['rejected', true],
    ['pending', false],
    ['approved', false],
  ])('a question whose offer is %s can be offered: %s', (status, expected) => {
    expect(canOffer(card({ pengajuan: status ? { status } : null }), topics)).toBe(expected);
  });

  it('nothing can be offered without offer topics', () => {
    expect(canOffer(card(), [])).toBe(false);
  });
});

it('asks before deleting a collection with its name and count', () => {
  expect(deleteCollectionPrompt('Kanji', 3)).toBe('Hapus koleksi "Kanji" beserta 3 soal dan progres belajarnya?');
});
