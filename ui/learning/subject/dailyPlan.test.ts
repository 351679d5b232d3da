import { describe, expect, it } from 'vitest';
import { newMaterialFigure, progressPercent, questHeader, recallFigure, recallPanel, type DailyPlan } from './dailyPlan';
import { challengeMax, paceFieldValue, paceFormFrom, paceName, pacePayload, DEFAULT_PACE_FORM } from './pace';

describe('quest header', () => {
  const DAILY_DONE = 'Daily Complete (+25 XP)';
  it.each([
    ['challenge done', { challenge_quest_complete: true, daily_quest_complete: true, challenge_available: true },
      '🔥 Challenge Quest Tuntas (150%)', 'Target maksimal Challenge hari ini telah tercapai sempurna!', 'Challenge Complete (+50 XP)'],
    ['challenge done wins even without the daily flag', { challenge_quest_complete: true },
      '🔥 Challenge Quest Tuntas (150%)', 'Target maksimal Challenge hari ini telah tercapai sempurna!', 'Challenge Complete (+50 XP)'],
    ['daily done, challenge open', { daily_quest_complete: true, challenge_available: true },
      '🔥 Challenge Quest (150%)', 'Daily Quest selesai! Dorong kemampuan belajarmu hingga target maksimal 150%.', DAILY_DONE],
    ['daily done, challenge closed', { daily_quest_complete: true, challenge_available: false },
      '🎯 Daily Quest Tuntas (100%)', 'Seluruh target harian Anda untuk mata pelajaran ini telah tuntas.', DAILY_DONE],
    ['challenge open but daily not done', { challenge_available: true },
      '🎯 Daily Quest Hari Ini (100%)', 'Selesaikan target harian untuk mempertahankan konsistensi dan meraih bonus XP.', null],
    ['nothing done', {},
      '🎯 Daily Quest Hari Ini (100%)', 'Selesaikan target harian untuk mempertahankan konsistensi dan meraih bonus XP.', null],
  ] as [string, DailyPlan, string, string, string | null][])('%s', (_name, plan, title, text, badge) => {
    expect(questHeader(plan)).toEqual({ title, text, badge });
  });
});

describe('new material figure', () => {
  const part = { available_at_plan: 40, completed: 12, effective_target: 30, effective_max: 45 };
  it.each([
    ['nothing available', { new: { ...part, available_at_plan: 0 } }, { kind: 'done', text: 'Semua materi tuntas ✅' }],
    ['no new block at all', {}, { kind: 'done', text: 'Semua materi tuntas ✅' }],
    ['daily done counts against the maximum', { daily_quest_complete: true, new: part }, { kind: 'ratio', value: 12, of: 45 }],
    ['otherwise against the target', { new: part }, { kind: 'ratio', value: 12, of: 30 }],
  ] as [string, DailyPlan, unknown][])('%s', (_name, plan, figure) => {
    expect(newMaterialFigure(plan)).toEqual(figure);
  });
});

describe('recall figure', () => {
  const part = (completed: number, more: object = {}) => ({
    available_at_plan: 60, completed, effective_target: 50, effective_max: 75, ...more,
  });
  it.each([
    ['nothing planned and nothing done', { recall: part(0, { available_at_plan: 0 }) },
      { kind: 'done', text: 'Semua selesai hari ini ✅' }],
    ['nothing planned but some done', { recall: part(4, { available_at_plan: 0 }) }, { kind: 'ratio', value: 4, of: 50 }],
    ['80 of max 75 after the challenge', { challenge_quest_complete: true, recall: part(80) },
      { kind: 'ratio', value: 75, of: 75, check: true, extra: 5 }],
    ['exactly the max after the challenge has no extra', { challenge_quest_complete: true, recall: part(75) },
      { kind: 'ratio', value: 75, of: 75, check: true, extra: 0 }],
    ['open challenge with its recall part complete', { challenge_available: true, recall: part(78, { challenge_complete: true }) },
      { kind: 'ratio', value: 75, of: 75, check: true, extra: 3 }],
    ['open challenge, recall part not complete, daily done', { challenge_available: true, daily_quest_complete: true,
      recall: part(90, { challenge_complete: false }) }, { kind: 'ratio', value: 75, of: 75 }],
    ['daily done below the max', { daily_quest_complete: true, recall: part(60) }, { kind: 'ratio', value: 60, of: 75 }],
    ['otherwise capped at the target', { recall: part(64) }, { kind: 'ratio', value: 50, of: 50 }],
    ['otherwise below the target', { recall: part(20) }, { kind: 'ratio', value: 20, of: 50 }],
  ] as [string, DailyPlan, unknown][])('%s', (_name, plan, figure) => {
    expect(recallFigure(plan)).toEqual(figure);
  });
});

describe('progress bar width', () => {
  it.each([
    ['target 0 with 3 done is full', { available_at_plan: 5, completed: 3, effective_target: 0 }, false, 100],
    ['missing target counts as 1', { available_at_plan: 5, completed: 1 }, false, 100],
    ['a third rounds to 33', { available_at_plan: 9, completed: 1, effective_target: 3 }, false, 33],
    ['two thirds rounds to 67', { available_at_plan: 9, completed: 2, effective_target: 3 }, false, 67],
    ['a half of a percent rounds up', { available_at_plan: 9, completed: 1, effective_target: 200 }, false, 1],
    ['capped at 100', { available_at_plan: 9, completed: 90, effective_target: 30 }, false, 100],
    ['daily divides by the maximum', { available_at_plan: 9, completed: 30, effective_target: 30, effective_max: 45 }, true, 67],
    ['daily with max 0 counts as 1', { available_at_plan: 9, completed: 2, effective_target: 30, effective_max: 0 }, true, 100],
    ['nothing done', { available_at_plan: 9, completed: 0, effective_target: 30 }, false, 0],
    ['nothing planned has no bar', { available_at_plan: 0, completed: 3, effective_target: 30 }, false, null],
    ['a missing block has no bar', undefined, false, null],
  ])('%s', (_name, part, daily, percent) => {
    expect(progressPercent(part, daily)).toBe(percent);
  });
});

describe('recall panel', () => {
  const EXTRA_TEXT =
    'Target Challenge 150% telah selesai! Anda dapat melanjutkan Extra Recall tanpa batas selama masih ada kartu yang jatuh tempo.';
  const DUE_TEXT =
    'Sistem menjadwalkan kartu-kartu lintas topik yang sudah saatnya diulang untuk mempertahankan daya ingat jangka panjang Anda.';
  const DONE_TEXT =
    'Seluruh kartu yang jatuh tempo untuk mata pelajaran ini telah selesai diulang. Antrean baru akan muncul saat jadwal review tiba.';
  it.each([
    ['due and beyond the max', { available_now: 7, completed: 75, effective_max: 75 },
      { due: true, badge: '♾️ Extra Recall (7 Menunggu)', text: EXTRA_TEXT, action: 'Lanjut Extra Recall →' }],
    ['due below the max', { available_now: 7, completed: 74, effective_max: 75 },
      { due: true, badge: '7 Kartu Menunggu', text: DUE_TEXT, action: 'Mulai Recall →' }],
    ['due with a max of 0 is never beyond', { available_now: 2, completed: 0, effective_max: 0 },
      { due: true, badge: '2 Kartu Menunggu', text: DUE_TEXT, action: 'Mulai Recall →' }],
    ['beyond but nothing due', { available_now: 0, completed: 90, effective_max: 75 },
      { due: false, badge: 'Optimal', text: DONE_TEXT, action: null }],
    ['no recall block', undefined, { due: false, badge: 'Optimal', text: DONE_TEXT, action: null }],
  ])('%s', (_name, recall, panel) => {
    expect(recallPanel({ recall })).toEqual(panel);
  });
});

describe('pace form', () => {
  it.each([
    ['a plan without pace keeps the defaults', {}, DEFAULT_PACE_FORM],
    ['a custom pace', { pace: { mode: 'custom', new_target: 45, recall_target: 90 } }, { mode: 'custom', newTarget: 45, recallTarget: 90 }],
    ['targets of 0 fall back', { pace: { mode: 'fast', new_target: 0, recall_target: 0 } }, { mode: 'fast', newTarget: 60, recallTarget: 120 }],
    ['empty fields fall back', { pace: { mode: '', new_target: null } }, { mode: 'standard', newTarget: 60, recallTarget: 120 }],
  ] as [string, DailyPlan, unknown][])('%s', (_name, plan, form) => {
    expect(paceFormFrom(plan, DEFAULT_PACE_FORM)).toEqual(form);
  });

  it.each([
    ['45', 45], ['0', 0], ['1000', 1000], ['1500', 1500], ['12.7', 12], ['-3', 0], ['abc', 0], ['', 0],
  ])('typing %j stores %d', (typed, value) => {
    expect(paceFieldValue(typed)).toBe(value);
  });

  it.each([[45, 68], [0, 0], [1, 2], [60, 90], [1000, 1500]])('a target of %d has a challenge maximum of %d', (target, max) => {
    expect(challengeMax(target)).toBe(max);
  });

  it('sends the targets only for a custom pace', () => {
    expect(pacePayload({ mode: 'fast', newTarget: 45, recallTarget: 90 })).toEqual({ mode: 'fast' });
    expect(pacePayload({ mode: 'custom', newTarget: 45, recallTarget: 90 })).toEqual({ mode: 'custom', new_target: 45, recall_target: 90 });
  });

  it.each([['fast', 'Mode Cepat'], ['custom', 'Mode Kustom'], ['standard', 'Mode Standar'], ['lambat', 'Mode Standar'], [null, 'Mode Standar']])(
    'names the pace %j "%s"',
    (mode, name) => {
      expect(paceName(mode)).toBe(name);
    },
  );
});
