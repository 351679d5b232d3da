import type { Faq } from '../formats';

/** The questions readers ask, as a definition list. */
export function ArticleFaq({ faq }: { faq: readonly Faq[] }) {
  return (
    <section className="article-section article-faq" aria-labelledby="article-faq-heading">
      <h2 id="article-faq-heading">Pertanyaan yang sering diajukan</h2>
      <dl>
        {faq.map((entry) => (
          <div key={entry.tanya} className="article-faq-entry">
            <dt>{entry.tanya}</dt>
            <dd>{entry.jawab}</dd>
          </div>
        ))}
      </dl>
    </section>
  );
}
