import { BookOpen, Brain, Languages } from 'lucide-react';

export function SubjectIcon({ name }: { name: string }) {
  const Icon = name === 'Psikotes' ? Brain : name.startsWith('Bahasa') ? Languages : BookOpen;
  const classes = name === 'Psikotes' ? 'desktop-subject-icon subject-amber' : 'desktop-subject-icon';
  return (
    <span className={classes} aria-hidden="true">
      <Icon size={23} />
    </span>
  );
}
