import { Link } from 'react-router';

/** What an article address without an article shows. */
export function ArticleNotFound() {
  return (
    <section className="artikel">
      <h1>Artikel tidak ditemukan</h1>
      <p>
        Silakan kembali ke <Link to="/artikel">daftar artikel</Link>.
      </p>
    </section>
  );
}
