import { CalendarClock } from 'lucide-react';
import { Link } from 'react-router';
import type { Subject } from '../catalog/subjects';

/** The subjects with cards due now, each a way into its subject page. */
export function DuePanel({ due }: { due: Subject[] }) {
  return (
    <div className="panel">
      <p className="eyebrow">JADWAL ULASAN</p>
      <h2>Menunggu Anda</h2>
      {due.length === 0 ? (
        <div className="empty-state compact">
          <CalendarClock size={20} aria-hidden="true" />
          <strong>Tidak ada kartu jatuh tempo</strong>
          <p className="muted">Pilih pelajaran untuk melihat topik dan rencana belajar Anda.</p>
        </div>
      ) : (
        <ul className="due-list">
          {due.map((subject) => (
            <li key={subject.id}>
              <Link to={`/subjects/${subject.id}`} className="due-link">
                <strong>{subject.name}</strong>
                <span>{subject.cards_due} kartu jatuh tempo</span>
              </Link>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
