import { Link } from 'react-router';
import { recallPanel, type DailyPlan } from './dailyPlan';

/** The subject-wide recall queue and the way into a recall session. */
export function RecallPanel({ plan, subjectId }: { plan: DailyPlan; subjectId: string }) {
  const panel = recallPanel(plan);
  return (
    <section className={panel.due ? 'panel recall-panel is-due' : 'panel recall-panel'} aria-labelledby="recall-title">
      <div className="quest-head">
        <h2 id="recall-title">Recall Mata Pelajaran</h2>
        <span className={panel.due ? 'badge badge-accent' : 'badge badge-success'}>{panel.badge}</span>
      </div>
      <p className="muted">{panel.text}</p>
      {panel.action ? (
        <Link className="btn primary" to={`/study?subject_id=${encodeURIComponent(subjectId)}&session_type=recall`}>
          {panel.action}
        </Link>
      ) : (
        <button type="button" disabled>
          Semua Recall Selesai
        </button>
      )}
    </section>
  );
}
