import type { DailyPlan, PaceMode } from './dailyPlan';

export const PACE_CHOICES: { value: PaceMode; title: string; description: string }[] = [
  { value: 'standard', title: '🌱 Mode Standar', description: 'Target: 30 kartu baru, 50 Recall (Challenge Max: 45 / 75).' },
  { value: 'fast', title: '⚡ Mode Cepat', description: 'Target: 100 kartu baru, 100 Recall (Challenge Max: 150 / 150).' },
  {
    value: 'custom',
    title: '⚙️ Mode Kustom',
    description: 'Atur target kartu baru dan recall harian sesuai kebutuhan Anda.',
  },
];

export const PACE_FIELD_MAX = 1000;

export interface PaceForm {
  mode: string;
  newTarget: number;
  recallTarget: number;
}

export const DEFAULT_PACE_FORM: PaceForm = { mode: 'standard', newTarget: 60, recallTarget: 120 };

export function paceName(mode: string | null | undefined): string {
  if (mode === 'fast') return 'Mode Cepat';
  if (mode === 'custom') return 'Mode Kustom';
  return 'Mode Standar';
}

/** The form as the plan's pace sets it; an empty or zero target keeps the form's default. */
export function paceFormFrom(plan: DailyPlan, form: PaceForm): PaceForm {
  const pace = plan.pace;
  if (!pace) return form;
  return {
    mode: pace.mode || 'standard',
    newTarget: Number(pace.new_target) || DEFAULT_PACE_FORM.newTarget,
    recallTarget: Number(pace.recall_target) || DEFAULT_PACE_FORM.recallTarget,
  };
}

/** The whole-number reading of what was typed; anything else, or below 0, is 0. */
export function paceFieldValue(typed: string): number {
  const value = Number.parseInt(typed, 10);
  return Number.isNaN(value) || value < 0 ? 0 : value;
}

export function challengeMax(target: number): number {
  return Math.ceil(target * 1.5);
}

export function pacePayload(form: PaceForm): Record<string, unknown> {
  return form.mode === 'custom'
    ? { mode: form.mode, new_target: form.newTarget, recall_target: form.recallTarget }
    : { mode: form.mode };
}
