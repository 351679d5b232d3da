import { Fragment } from 'react';
import { Link, useParams } from 'react-router';
import { Breadcrumb } from '../../learning/navigation/Breadcrumb';
import { guidePath, type GuideSection } from '../formats';
import { ArticleCallToAction } from './ArticleCallToAction';
import { ArticleFaq } from './ArticleFaq';
import { ArticleHeader } from './ArticleHeader';
import { ArticleNotFound } from './ArticleNotFound';
import { panduanCategory, psikotesCategory, spasialCategory } from './categories';
import { formatArticleDate } from './formatArticleDate';
import { findGuide, guideSummaries } from './registry';

function Section({ section }: { section: GuideSection }) {
  return (
    <section className="article-section">
      <h2>{section.judul}</h2>
      {section.paragraf.map((text, index) => (
        <p key={index}>{text}</p>
      ))}
      {section.butir && (
        <ul>
          {section.butir.map((text, index) => (
            <li key={index}>{text}</li>
          ))}
        </ul>
      )}
      {section.tautan && (
        <p className="article-see-also">
          Baca juga:{' '}
          {section.tautan.map((link, index) => (
            <Fragment key={link.path}>
              {index > 0 && ' · '}
              <Link to={link.path}>{link.label}</Link>
            </Fragment>
          ))}
        </p>
      )}
    </section>
  );
}

/** One preparation guide, found by the slug of its address. */
export function GuidePage() {
  const guide = findGuide(useParams().slug ?? '');
  if (!guide) return <ArticleNotFound />;
  const others = guideSummaries.filter((other) => other.slug !== guide.slug);
  return (
    <article className="article-page">
      <Breadcrumb
        items={[
          { label: 'Artikel', path: '/artikel' },
          { label: psikotesCategory.nama, path: psikotesCategory.path },
          { label: panduanCategory.nama, path: panduanCategory.path },
          { label: guide.nama },
        ]}
      />
      <ArticleHeader
        kicker="Panduan Persiapan Psikotes"
        heading={guide.h1}
        lead={guide.intro}
        meta={
          <>
            Diperbarui <time dateTime={guide.diperbarui}>{formatArticleDate(guide.diperbarui)}</time>
          </>
        }
      />
      {guide.bagian.map((section) => (
        <Section key={section.judul} section={section} />
      ))}
      <ArticleCallToAction
        heading="Latih dengan soal yang menyesuaikan kemampuan Anda"
        text="Panduan membantu Anda tahu apa yang harus disiapkan, tetapi kecepatan dan ketelitian hanya terbentuk lewat latihan berulang. Lumra memilihkan soal berikutnya berdasarkan jawaban, akurasi, dan waktu pengerjaan Anda."
      />
      <ArticleFaq faq={guide.faq} />
      <section className="article-section article-more" aria-labelledby="article-more-heading">
        <h2 id="article-more-heading">Panduan lainnya</h2>
        <ul>
          {others.map((other) => (
            <li key={other.slug}>
              <Link to={guidePath(other.slug)}>{other.nama}</Link>
            </li>
          ))}
          <li>
            <Link to={spasialCategory.path}>Panduan soal psikotes spasial per jenis</Link>
          </li>
        </ul>
      </section>
    </article>
  );
}
