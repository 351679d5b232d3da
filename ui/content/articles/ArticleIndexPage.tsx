import { ArrowRight } from 'lucide-react';
import { Link, useLocation } from 'react-router';
import { Breadcrumb } from '../../learning/navigation/Breadcrumb';
import { ArticleCallToAction } from './ArticleCallToAction';
import { ArticleHeader } from './ArticleHeader';
import { catalogueView, type CatalogueItem } from './catalogue';

function ItemCards({ items, level }: { items: readonly CatalogueItem[]; level: 2 | 3 }) {
  if (items.length === 0) return null;
  const Title = level === 2 ? 'h2' : 'h3';
  return (
    <ul className="article-cards">
      {items.map((item) => (
        <li key={item.path} className="article-card">
          <Title className="article-card-title">
            <Link to={item.path}>{item.nama}</Link>
          </Title>
          <p>{item.description}</p>
          <Link to={item.path} className="article-card-more">
            Baca panduannya <ArrowRight size={16} aria-hidden="true" />
          </Link>
        </li>
      ))}
    </ul>
  );
}

/** The article catalogue: the root, the psikotes category and its two sub-categories. */
export function ArticleIndexPage() {
  const { header, groups } = catalogueView(useLocation().pathname);
  return (
    <article className="article-page">
      <Breadcrumb items={header.breadcrumb} />
      <ArticleHeader kicker={header.kicker} heading={header.heading} lead={header.lead} />
      {groups.length === 1 ? (
        <ItemCards items={groups[0].items} level={2} />
      ) : (
        groups.map((group) => (
          <section key={group.path} className="article-group">
            <h2>
              <Link to={group.path}>{group.heading}</Link>
            </h2>
            <ItemCards items={group.items} level={3} />
          </section>
        ))
      )}
      <ArticleCallToAction
        heading="Siap berlatih sungguhan?"
        text="Artikel menjelaskan caranya; latihan yang membentuk kecepatannya. Lumra memilihkan soal berikutnya berdasarkan akurasi dan waktu pengerjaan Anda."
      />
    </article>
  );
}
