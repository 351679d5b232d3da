import { SafeContent } from '../../foundation/content/SafeContent';

export interface Activity {
  card_stem?: string;
  rating?: number;
  xp?: number;
}

/** The learner's latest reviews, newest first as the service delivers them. */
export function ActivityPanel({ activity }: { activity: Activity[] }) {
  return (
    <div className="panel activity-panel">
      <div className="section-heading">
        <h2>Aktivitas hafalan terakhir</h2>
        <span className="muted">{activity.length} aktivitas</span>
      </div>
      {activity.length === 0 ? (
        <div className="empty-state">
          <h3>Belum ada aktivitas hafalan</h3>
          <p className="muted">Riwayat akan muncul setelah Anda menyelesaikan ulasan.</p>
        </div>
      ) : (
        <ul className="activity-list">
          {activity.map((entry, index) => {
            const remembered = (entry.rating ?? 0) >= 2;
            return (
              <li key={index} className="activity-row">
                <span className={remembered ? 'activity-dot activity-success' : 'activity-dot'} aria-hidden="true" />
                {/* Formulas stay as plain text in a one-line list. */}
                <SafeContent as="span" className="activity-stem" content={String(entry.card_stem ?? '').replaceAll('$', '')} />
                <span className="activity-verdict">{remembered ? 'Diingat' : 'Perlu diulang'}</span>
                <span className="activity-xp">+{entry.xp ?? 0} XP</span>
              </li>
            );
          })}
        </ul>
      )}
    </div>
  );
}
