import { Link } from 'react-router';

/** Shown for an article address whose slug names no article of that kind. */
export function ArticleNotFound() {
  return (
    <article className="article-page">
      <h1>Artikel tidak ditemukan</h1>
      <p>
        Silakan kembali ke <Link to="/artikel">daftar artikel</Link>.
      </p>
    </article>
  );
}
