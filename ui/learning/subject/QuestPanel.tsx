import { newMaterialFigure, progressPercent, questHeader, recallFigure, type DailyPlan, type Figure } from './dailyPlan';

function FigureText({ figure }: { figure: Figure }) {
  if (figure.kind === 'done') return <strong className="quest-figure">{figure.text}</strong>;
  return (
    <strong className="quest-figure">
      {figure.value} / {figure.of}
      {figure.check && ' ✅'}
      {figure.extra ? <small className="quest-extra"> (+{figure.extra} Extra)</small> : null}
    </strong>
  );
}

function Bar({ percent, className, label }: { percent: number | null; className: string; label: string }) {
  if (percent === null) return null;
  return (
    <div className={`quest-bar ${className}`} role="progressbar" aria-label={label} aria-valuemin={0}
      aria-valuemax={100} aria-valuenow={percent}>
      <span style={{ width: `${percent}%` }} />
    </div>
  );
}

/** The day's quest: targets for new material and recall, with the 150 % challenge. */
export function QuestPanel({ plan }: { plan: DailyPlan }) {
  const daily = plan.daily_quest_complete === true;
  const header = questHeader(plan);
  const fresh = plan.new ?? {};
  const recall = plan.recall ?? {};
  return (
    <section className="panel quest-panel" aria-labelledby="quest-title">
      <div className="quest-head">
        <div>
          <h2 id="quest-title">{header.title}</h2>
          <p className="muted">{header.text}</p>
        </div>
        {header.badge && <span className="badge badge-success">{header.badge}</span>}
      </div>
      <div className="quest-blocks">
        <div className="quest-block">
          <span className="quest-label">📚 Materi Baru</span>
          <FigureText figure={newMaterialFigure(plan)} />
          <Bar percent={progressPercent(fresh, daily)} className={daily ? 'bar-orange' : 'bar-accent'}
            label="Progres materi baru" />
          <small className="muted">
            Target: {fresh.effective_target ?? 0} · Max: {fresh.effective_max ?? 0}
          </small>
        </div>
        <div className="quest-block">
          <span className="quest-label">🧠 Recall</span>
          <FigureText figure={recallFigure(plan)} />
          <Bar percent={progressPercent(recall, daily)} className={daily ? 'bar-orange' : 'bar-violet'}
            label="Progres recall" />
          <small className="muted">
            Target: {recall.effective_target ?? 0} · Challenge: {recall.effective_max ?? 0}
          </small>
        </div>
      </div>
    </section>
  );
}
