import type { ReactNode } from 'react';

/** Kicker, heading, lead and an optional meta line: the top of every article page. */
export function ArticleHeader({ kicker, heading, lead, meta }: { kicker: string; heading: string; lead: string; meta?: ReactNode }) {
  return (
    <div className="article-header">
      <p className="article-kicker">{kicker}</p>
      <h1>{heading}</h1>
      <p className="article-lead">{lead}</p>
      {meta && <p className="article-meta">{meta}</p>}
    </div>
  );
}
