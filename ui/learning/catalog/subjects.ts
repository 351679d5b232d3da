// The subject record of the catalog and the dashboard, and the rules the
// subject browser applies to it: search, links and the meta line.
import type { User } from '../../foundation/auth/AuthProvider';

export interface Subject {
  id: number | string;
  name: string;
  description?: string | null;
  /** Dashboard only. */
  cards_due?: number | null;
  /** Dashboard only. */
  total_xp?: number | null;
}

/** Public landing pages by exact subject name. */
export const LANDING_PATHS: Record<string, string> = {
  Psikotes: '/psikotes',
  'Bahasa Jepang': '/bahasa-jepang',
  'Bahasa Inggris': '/bahasa-inggris',
  Matematika: '/matematika',
};

const lower = (text: string) => text.toLocaleLowerCase('id-ID');

/** Name and description, lower-cased by Indonesian rules, searched for the lower-cased text. */
export function filterSubjects(subjects: Subject[], search: string): Subject[] {
  const wanted = lower(search);
  if (wanted === '') return subjects;
  return subjects.filter((subject) => lower(`${subject.name} ${subject.description ?? ''}`).includes(wanted));
}

/** Learners open the subject page; visitors its landing page, or sign in first when it has none. */
export function subjectLink(subject: Subject, user: User | null): string {
  const subjectPath = `/subjects/${subject.id}`;
  if (user) return subjectPath;
  if (Object.hasOwn(LANDING_PATHS, subject.name)) return LANDING_PATHS[subject.name];
  return `/login?redirect=${encodeURIComponent(subjectPath)}`;
}

/** The parts of a subject's meta line: progress for a learner's dashboard record, else an invitation. */
export function subjectMeta(subject: Subject, user: User | null): string[] {
  if (user && 'cards_due' in subject) {
    return [`${subject.cards_due ?? 0} kartu jatuh tempo`, `${subject.total_xp ?? 0} XP`];
  }
  return [user ? 'Buka topik belajar' : 'Lihat materi & topik'];
}
