import { Link } from 'react-router';

export interface Topic {
  id: number | string;
  name: string;
  review_count?: number | null;
  total_cards?: number | null;
  mastered_count?: number | null;
  learning_count?: number | null;
  new_count?: number | null;
}

/** One card per topic, each opening a topic session. */
export function TopicCards({ topics, subjectId }: { topics: Topic[]; subjectId: string }) {
  if (topics.length === 0) return <p className="muted">Belum ada topik yang tersedia untuk mata pelajaran ini.</p>;
  return (
    <div className="topic-grid">
      {topics.map((topic) => {
        const total = topic.total_cards ?? 0;
        const waiting = topic.review_count ?? 0;
        return (
          <Link key={topic.id} className="topic-card"
            to={`/study?subject_id=${encodeURIComponent(subjectId)}&topic_id=${encodeURIComponent(String(topic.id))}`}>
            {waiting > 0 && <span className="badge badge-accent">{waiting} Menunggu</span>}
            <strong className="topic-name">{topic.name}</strong>
            <dl className="topic-counts">
              <div><dt>Total Kartu:</dt><dd>{total}</dd></div>
              <div><dt>Dikuasai (Mastered):</dt><dd>{topic.mastered_count ?? 0}</dd></div>
              <div><dt>Sedang Dipelajari:</dt><dd>{topic.learning_count ?? 0}</dd></div>
              <div><dt>Baru (Belum disentuh):</dt><dd>{topic.new_count ?? 0}</dd></div>
            </dl>
            <span className="topic-footer">
              <span>Mulai Belajar →</span>
              {total > 0 && topic.mastered_count === total && <span className="badge badge-success">Tuntas</span>}
            </span>
          </Link>
        );
      })}
    </div>
  );
}
