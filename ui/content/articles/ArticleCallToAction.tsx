import { Link } from 'react-router';

/** The panel that sends a reader from an article to the adaptive practice. */
export function ArticleCallToAction({ heading, text }: { heading: string; text: string }) {
  return (
    <section className="article-cta" aria-labelledby="article-cta-heading">
      <h2 id="article-cta-heading">{heading}</h2>
      <p>{text}</p>
      <Link className="btn primary" to="/psikotes">
        Lihat semua materi psikotes
      </Link>
    </section>
  );
}
