import { describe, expect, it } from 'vitest';
import {
  activeCode,
  enteredCode,
  fastestBonus,
  interimRows,
  myRow,
  myScore,
  optionForKey,
  poolOf,
  responseTime,
  syncCountdown,
  type CurrentQuestion,
  type LeaderboardRow,
} from './versus';

const question = (over: Partial<CurrentQuestion>): CurrentQuestion => ({
  id: 1, order_index: 0, difficulty: 4, stem: 'x', options: [], ...over,
});

const row = (user_id: number, rank: number, total_score = 10): LeaderboardRow => ({
  user_id, rank, display_name: `P${user_id}`, total_score, correct_count: 1, wrong_count: 0,
});

describe('versus rules', () => {
  it.each([
    [' vs-123 ', 'VS-123'],
    ['VS-882910', 'VS-882910'],
    ['   ', null],
  ])('the entry form turns %j into %j', (typed, code) => {
    expect(enteredCode(typed)).toBe(code);
  });

  it('follows the route code in capitals, or none', () => {
    expect(activeCode('abc')).toBe('ABC');
    expect(activeCode(undefined)).toBeNull();
  });

  it.each([
    [null, 13, 13],
    [12, 13, 12],
    [12, 11, 12],
    [12, 14, 14],
    [12, 10, 10],
    [0, 2, 2],
  ])('a countdown at %j fetched as %j becomes %j', (local, fetched, expected) => {
    expect(syncCountdown(local, fetched)).toBe(expected);
  });

  it('reckons the pool from the difficulty when the service gives none', () => {
    expect(poolOf(question({}))).toBe(40);
    expect(poolOf(question({ max_points_pool: 0 }))).toBe(40);
    expect(poolOf(question({ max_points_pool: 55 }))).toBe(55);
    expect(fastestBonus(question({}))).toBe(12);
  });

  it('measures the answer from the first sight of the question', () => {
    expect(responseTime(null, 5000)).toBe(1000);
    expect(responseTime(4990, 5000)).toBe(100);
    expect(responseTime(1000, 4500)).toBe(3500);
  });

  it('finds my row by id as text and takes my score from it, else from the answer', () => {
    const board = [row(1, 1, 50), row(2, 2, 30)];
    expect(myRow(board, '2')).toBe(board[1]);
    expect(myRow(board, 9)).toBeNull();
    expect(myScore(board[1], { is_correct: true, points_awarded: 5, total_score: 99 })).toBe(30);
    expect(myScore(null, { is_correct: true, points_awarded: 5, total_score: 99 })).toBe(99);
    expect(myScore(null, null)).toBe(0);
  });

  it('shows the top five, then a gap and my row when I am further down', () => {
    const board = [1, 2, 3, 4, 5, 6, 7, 8].map((id) => row(id, id));
    expect(interimRows(board, board[7])).toEqual([...board.slice(0, 5), 'gap', board[7]]);
    expect(interimRows(board, board[2])).toEqual(board.slice(0, 5));
    expect(interimRows(board, null)).toEqual(board.slice(0, 5));
  });

  it.each([
    ['1', 10], ['5', 50], ['b', 20], ['E', 50], ['6', null], ['f', null], ['Enter', null],
  ])('key %j picks option %j', (key, id) => {
    const options = ['A', 'B', 'C', 'D', 'E'].map((label, i) => ({ id: (i + 1) * 10, label, body: label }));
    expect(optionForKey(options, key)?.id ?? null).toBe(id);
  });
});
