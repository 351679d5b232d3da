// The daily plan as the service computes it, and what the quest and recall
// panels make of it. The page only shows these figures; it decides none of them.

export type PaceMode = 'standard' | 'fast' | 'custom';

export interface Pace {
  mode?: string | null;
  new_target?: number | null;
  recall_target?: number | null;
  pending_mode?: string | null;
  pending_effective_date?: string | null;
}

export interface PlanPart {
  available_at_plan?: number | null;
  completed?: number | null;
  effective_target?: number | null;
  effective_max?: number | null;
  available_now?: number | null;
  challenge_complete?: boolean | null;
}

export interface DailyPlan {
  pace?: Pace | null;
  new?: PlanPart | null;
  recall?: PlanPart | null;
  daily_quest_complete?: boolean | null;
  challenge_quest_complete?: boolean | null;
  challenge_available?: boolean | null;
}

const count = (value: unknown): number => (typeof value === 'number' && Number.isFinite(value) ? value : 0);

export interface QuestHeader {
  title: string;
  text: string;
  badge: string | null;
}

export function questHeader(plan: DailyPlan): QuestHeader {
  const daily = plan.daily_quest_complete === true;
  if (plan.challenge_quest_complete === true) {
    return {
      title: '🔥 Challenge Quest Tuntas (150%)',
      text: 'Target maksimal Challenge hari ini telah tercapai sempurna!',
      badge: 'Challenge Complete (+50 XP)',
    };
  }
  if (daily && plan.challenge_available === true) {
    return {
      title: '🔥 Challenge Quest (150%)',
      text: 'Daily Quest selesai! Dorong kemampuan belajarmu hingga target maksimal 150%.',
      badge: 'Daily Complete (+25 XP)',
    };
  }
  if (daily) {
    return {
      title: '🎯 Daily Quest Tuntas (100%)',
      text: 'Seluruh target harian Anda untuk mata pelajaran ini telah tuntas.',
      badge: 'Daily Complete (+25 XP)',
    };
  }
  return {
    title: '🎯 Daily Quest Hari Ini (100%)',
    text: 'Selesaikan target harian untuk mempertahankan konsistensi dan meraih bonus XP.',
    badge: null,
  };
}

/** A block's figure: a finished sentence, or done / of (with the recall challenge's check and extra). */
export type Figure =
  | { kind: 'done'; text: string }
  | { kind: 'ratio'; value: number; of: number; check?: boolean; extra?: number };

export function newMaterialFigure(plan: DailyPlan): Figure {
  const part = plan.new ?? {};
  if (count(part.available_at_plan) === 0) return { kind: 'done', text: 'Semua materi tuntas ✅' };
  const of = plan.daily_quest_complete === true ? part.effective_max : part.effective_target;
  return { kind: 'ratio', value: count(part.completed), of: count(of) };
}

export function recallFigure(plan: DailyPlan): Figure {
  const part = plan.recall ?? {};
  const completed = count(part.completed);
  const max = count(part.effective_max);
  const target = count(part.effective_target);
  if (count(part.available_at_plan) === 0 && completed === 0) return { kind: 'done', text: 'Semua selesai hari ini ✅' };
  const beyondChallenge =
    plan.challenge_quest_complete === true || (plan.challenge_available === true && part.challenge_complete === true);
  if (beyondChallenge) return { kind: 'ratio', value: max, of: max, check: true, extra: Math.max(0, completed - max) };
  if (plan.daily_quest_complete === true) return { kind: 'ratio', value: Math.min(completed, max), of: max };
  return { kind: 'ratio', value: Math.min(completed, target), of: target };
}

/** Width of a block's bar in percent, or null when the block has nothing to plan. */
export function progressPercent(part: PlanPart | null | undefined, daily: boolean): number | null {
  if (count(part?.available_at_plan) <= 0) return null;
  const divisor = count(daily ? part?.effective_max : part?.effective_target) || 1;
  return Math.min(100, Math.round((100 * count(part?.completed)) / divisor));
}

export interface RecallPanel {
  due: boolean;
  badge: string;
  text: string;
  action: string | null;
}

export function recallPanel(plan: DailyPlan): RecallPanel {
  const part = plan.recall ?? {};
  const waiting = count(part.available_now);
  const due = waiting > 0;
  const beyond = count(part.effective_max) > 0 && count(part.completed) >= count(part.effective_max);
  if (due && beyond) {
    return {
      due,
      badge: `♾️ Extra Recall (${waiting} Menunggu)`,
      text: 'Target Challenge 150% telah selesai! Anda dapat melanjutkan Extra Recall tanpa batas selama masih ada kartu yang jatuh tempo.',
      action: 'Lanjut Extra Recall →',
    };
  }
  if (due) {
    return {
      due,
      badge: `${waiting} Kartu Menunggu`,
      text: 'Sistem menjadwalkan kartu-kartu lintas topik yang sudah saatnya diulang untuk mempertahankan daya ingat jangka panjang Anda.',
      action: 'Mulai Recall →',
    };
  }
  return {
    due,
    badge: 'Optimal',
    text: 'Seluruh kartu yang jatuh tempo untuk mata pelajaran ini telah selesai diulang. Antrean baru akan muncul saat jadwal review tiba.',
    action: null,
  };
}
