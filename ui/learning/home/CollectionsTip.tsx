import { Layers } from 'lucide-react';
import { Link } from 'react-router';

/** The pointer to the learner's own question collections, worded for each home. */
export function CollectionsTip({ title, text }: { title: string; text: string }) {
  return (
    <div className="panel tip-panel">
      <Layers size={20} aria-hidden="true" />
      <strong>{title}</strong>
      <p className="muted">{text}</p>
      <Link to="/soal-saya">Buka Soal Saya</Link>
    </div>
  );
}
