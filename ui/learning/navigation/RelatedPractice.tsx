import { ArrowRight } from 'lucide-react';
import { Link } from 'react-router';
import { RELATED_PRACTICE } from './relatedPractice';

/** Every practice category with its subtopics; the page being read is marked. */
export function RelatedPractice({ currentPath }: { currentPath: string }) {
  return (
    <section className="related-practice" aria-labelledby="related-practice-heading">
      <h2 id="related-practice-heading">Jelajahi Subtopik &amp; Kategori Terkait</h2>
      <div className="related-practice-grid">
        {RELATED_PRACTICE.map((category) => (
          <div key={category.path} className="related-card">
            <Link to={category.path} className="related-category">
              {category.label} <ArrowRight size={14} aria-hidden="true" />
            </Link>
            {category.subtopics.length > 0 && (
              <ul>
                {category.subtopics.map((topic) => (
                  <li key={topic.path}>
                    <Link
                      to={topic.path}
                      className={topic.path === currentPath ? 'related-current' : undefined}
                      aria-current={topic.path === currentPath ? 'page' : undefined}
                    >
                      {topic.label}
                    </Link>
                  </li>
                ))}
              </ul>
            )}
          </div>
        ))}
      </div>
    </section>
  );
}
