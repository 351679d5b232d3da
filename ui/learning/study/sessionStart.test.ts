import { afterEach, describe, expect, it, vi } from 'vitest';
import { installBridge, ok } from '../../tests/serviceDouble';
import { visibleOptions } from './cards';
import { optionForKey } from './keyboard';
import { accuracy, NO_SUBJECT, NO_TOPIC, startRequestFor, startSession, wayBack } from './sessionStart';

const START_ID = '9b1deb4d-3b7d-4bad-9bdd-2b0d7b3dcb6d';

afterEach(() => {
  delete window.__LUMRA_IPC__;
});

describe('start request for an address', () => {
  it.each([
    ['a topic', 'subject_id=3&topic_id=5', '/study/start', { subject_id: 3, topic_id: 5 }],
    ['a collection', 'subject_id=3&topic_id=12&koleksi=12', '/study/start', { subject_id: 3, topic_id: 12 }],
    ['recall by session_type, no topic needed', 'subject_id=3&session_type=recall', '/study/recall/start',
      { subject_id: 3, session_type: 'recall' }],
    ['recall by mode', 'subject_id=3&mode=recall', '/study/recall/start', { subject_id: 3, session_type: 'recall' }],
    ['recall without a subject sends 0', 'session_type=recall', '/study/recall/start', { subject_id: 0, session_type: 'recall' }],
    ['recall with subject 0', 'subject_id=0&session_type=recall', '/study/recall/start', { subject_id: 0, session_type: 'recall' }],
    ['recall with a subject that is not a number sends null', 'subject_id=abc&session_type=recall', '/study/recall/start',
      { subject_id: null, session_type: 'recall' }],
    ['a quality check with card_count=abc asks for 10 cards, no subject needed', 'qa=1&topic_id=5&card_count=abc',
      '/admin/qa/study/start', { topic_id: 5, card_count: 10, force_new: false, start_request_id: START_ID }],
    ['a quality check without card_count', 'qa=1&topic_id=5', '/admin/qa/study/start',
      { topic_id: 5, card_count: 10, force_new: false, start_request_id: START_ID }],
    ['a quality check with card_count=0', 'qa=1&topic_id=5&card_count=0', '/admin/qa/study/start',
      { topic_id: 5, card_count: 10, force_new: false, start_request_id: START_ID }],
    ['a quality check with 25 cards and force_new=1', 'qa=1&topic_id=5&card_count=25&force_new=1', '/admin/qa/study/start',
      { topic_id: 5, card_count: 25, force_new: true, start_request_id: START_ID }],
    ['a quality check with force_new=true', 'qa=1&topic_id=5&force_new=true', '/admin/qa/study/start',
      { topic_id: 5, card_count: 10, force_new: true, start_request_id: START_ID }],
    ['a quality check with force_new=yes', 'qa=1&topic_id=5&force_new=yes', '/admin/qa/study/start',
      { topic_id: 5, card_count: 10, force_new: false, start_request_id: START_ID }],
    ['a quality check comes before recall', 'qa=1&topic_id=5&session_type=recall', '/admin/qa/study/start',
      { topic_id: 5, card_count: 10, force_new: false, start_request_id: START_ID }],
  ])('%s', (_name, query, path, body) => {
    const request = startRequestFor(new URLSearchParams(query), () => START_ID);
    expect(request.path).toBe(path);
    expect(request.body).toEqual(body);
    expect(Object.keys(request.body)).toEqual(Object.keys(body));
  });

  it.each([
    ['subject 0', 'subject_id=0&topic_id=5', NO_SUBJECT],
    ['no subject', 'topic_id=5', NO_SUBJECT],
    ['a negative subject', 'subject_id=-3&topic_id=5', NO_SUBJECT],
    ['a fractional subject', 'subject_id=1.5&topic_id=5', NO_SUBJECT],
    ['a subject past the safe integers', 'subject_id=9007199254740993&topic_id=5', NO_SUBJECT],
    ['no topic', 'subject_id=3', NO_TOPIC],
    ['topic 0', 'subject_id=3&topic_id=0', NO_TOPIC],
    ['a topic that is not a number', 'subject_id=3&topic_id=abc', NO_TOPIC],
    ['a quality check without a topic', 'qa=1', NO_TOPIC],
    ['qa=true is not a quality check', 'qa=true&topic_id=5', NO_SUBJECT],
  ])('fails before sending with %s', (_name, query, message) => {
    const startId = vi.fn(() => START_ID);
    expect(() => startRequestFor(new URLSearchParams(query), startId)).toThrow(message);
    expect(startId).not.toHaveBeenCalled();
  });

  it('makes the start identifier only for a quality check', () => {
    const startId = vi.fn(() => START_ID);
    startRequestFor(new URLSearchParams('subject_id=3&topic_id=5'), startId);
    startRequestFor(new URLSearchParams('subject_id=3&session_type=recall'), startId);
    expect(startId).not.toHaveBeenCalled();
  });
});

describe('start answer', () => {
  async function started(query: string, data: unknown) {
    const bridge = installBridge(() => ok(data));
    return { session: await startSession(new URLSearchParams(query), () => START_ID), ...bridge };
  }

  it('keeps only the card fields the screen needs, nothing of the answer', async () => {
    const { session, requests } = await started('subject_id=3&topic_id=5', {
      session_id: 41,
      study_mode: 'latihan',
      cards: [
        {
          id: 7, topic_id: 5, topic_name: 'Sinonim', type: 'mcq', difficulty: 2, family: 'f', position: 1, stem: 'S',
          question_image: 'k.png', correct_option_id: 3, explanation: 'bocoran', answer: 'C',
          options: [{ id: 3, card_id: 7, order: 1, label: 'A', body: 'x', is_correct: true }],
        },
        { id: 8, stem: 'T', topic_name: 4, question_image: null, options: 'bukan daftar' },
      ],
    });
    expect(requests.map((r) => [r.path, r.json()])).toEqual([['/study/start', { subject_id: 3, topic_id: 5 }]]);
    expect(session).toEqual({
      cards: [
        {
          id: 7, topic_id: 5, topic_name: 'Sinonim', type: 'mcq', difficulty: 2, family: 'f', position: 1, stem: 'S',
          question_image: 'k.png', options: [{ id: 3, card_id: 7, order: 1, label: 'A', body: 'x' }],
        },
        {
          id: 8, topic_id: undefined, topic_name: '', type: undefined, difficulty: undefined, family: undefined,
          position: undefined, stem: 'T', question_image: '', options: [],
        },
      ],
      mode: 'latihan',
      kind: 'topic',
      sessionId: 41,
      qa: false,
    });
  });

  it.each([
    ['no cards and no mode', 'subject_id=3&topic_id=5', {}, { cards: [], mode: 'hafalan', kind: 'topic', sessionId: 0, qa: false }],
    ['an unknown mode', 'subject_id=3&topic_id=5', { cards: [], study_mode: 'LATIHAN' }, { mode: 'hafalan' }],
    ['cards that are not a list', 'subject_id=3&topic_id=5', { cards: { 0: {} } }, { cards: [] }],
    ['the session type of the answer', 'subject_id=3&topic_id=5', { session_type: 'recall' }, { kind: 'recall' }],
    ['a recall request without session type', 'subject_id=3&session_type=recall', {}, { kind: 'recall' }],
    ['a quality check stays one', 'qa=1&topic_id=5', { session_type: 'topic', session_id: '12' },
      { kind: 'admin_qa', qa: true, sessionId: 12 }],
    ['a session id that is not a number', 'subject_id=3&topic_id=5', { session_id: 'x' }, { sessionId: 0 }],
    ['no data', 'subject_id=3&topic_id=5', null, { cards: [], mode: 'hafalan', kind: 'topic', sessionId: 0 }],
  ])('reads %s', async (_name, query, data, expected) => {
    const { session } = await started(query, data);
    expect(session).toMatchObject(expected);
  });
});

describe('way back', () => {
  it.each([
    ['subject_id=3&topic_id=12&koleksi=12', '/soal-saya/12'],
    ['subject_id=3&topic_id=5&koleksi=0', '/subjects/3'],
    ['subject_id=3&topic_id=5&koleksi=-2', '/subjects/3'],
    ['subject_id=3&topic_id=5&koleksi=abc', '/subjects/3'],
    ['subject_id=3&topic_id=5', '/subjects/3'],
    ['subject_id=3&session_type=recall', '/subjects/3'],
    ['qa=1&topic_id=5', '/'],
    ['', '/'],
  ])('%j leads to %s', (query, path) => {
    expect(wayBack(new URLSearchParams(query))).toBe(path);
  });
});

describe('accuracy', () => {
  it.each([
    [0, 0, 0],
    [3, 0, 100],
    [0, 4, 0],
    [1, 2, 33],
    [2, 1, 67],
    [1, 7, 13], // 12.5 rounds up
    [5, 3, 63], // 62.5 rounds up
    [1, 199, 1], // 0.5 rounds up
    [3, 197, 2], // 1.5 rounds up
  ])('%d right and %d wrong make %d %%', (correct, wrong, percent) => {
    expect(accuracy(correct, wrong)).toBe(percent);
  });
});

describe('options and their keys', () => {
  // The second option has a blank body: it is not shown, the others keep their places and labels.
  const card = {
    id: 1, topic_id: 1, topic_name: '', type: null, difficulty: null, family: null, position: null, stem: 's', question_image: '',
    options: [
      { id: 1, card_id: 1, order: 1, label: 'A', body: 'satu' },
      { id: 2, card_id: 1, order: 2, label: 'B', body: '   ' },
      { id: 3, card_id: 1, order: 3, label: 'C', body: 'tiga' },
      { id: 4, card_id: 1, order: 4, label: 'D', body: null },
      { id: 5, card_id: 1, order: 5, label: 'E', body: 'lima' },
    ],
  };

  it('shows only options with a body, at their places', () => {
    expect(visibleOptions(card).map(({ option, index }) => [option.label, index])).toEqual([['A', 0], ['C', 2], ['E', 4]]);
  });

  it.each([
    ['A', 0], ['a', 0], ['c', 2], ['B', null], ['D', null], ['E', 4], ['F', null],
    ['1', 0], ['2', null], ['3', 2], ['5', 4], ['6', null], ['0', null], ['Enter', null],
  ])('key %s picks %j', (key, index) => {
    expect(optionForKey(card, key)).toBe(index);
  });
});
