// The building blocks every subject, topic and information page is made of, so that the pages
// share one layout: column, hero, card grids, "why" lists, highlight panels and FAQ boxes.
import { ArrowLeft, CircleCheck, type LucideIcon } from 'lucide-react';
import { Fragment, useId, type ReactNode } from 'react';
import { Link } from 'react-router';
import { Breadcrumb, type BreadcrumbItem } from '../../learning/navigation/Breadcrumb';
import { RelatedPractice } from '../../learning/navigation/RelatedPractice';
import type { InAppLink } from '../formats';

const ICON_COLOUR = '#6366f1';

interface PageProps {
  breadcrumb: BreadcrumbItem[];
  /** The path whose related-practice list closes the page; information pages have none. */
  relatedTo?: string;
  children: ReactNode;
}

export function ContentPage({ breadcrumb, relatedTo, children }: PageProps) {
  return (
    <div className="content-page">
      <Breadcrumb items={breadcrumb} />
      {children}
      {relatedTo !== undefined && <RelatedPractice currentPath={relatedTo} />}
    </div>
  );
}

interface HeroProps {
  badge?: string;
  title: string;
  lede?: string;
  /** Topic pages carry a slightly smaller heading than landing and information pages. */
  topic?: boolean;
  children?: ReactNode;
}

export function Hero({ badge, title, lede, topic = false, children }: HeroProps) {
  return (
    <header className={topic ? 'content-hero content-hero-topic' : 'content-hero'}>
      {badge && <span className="badge">{badge}</span>}
      <h1>{title}</h1>
      {lede && <p className="lede">{lede}</p>}
      {children}
    </header>
  );
}

export function BackLink({ to, children }: { to: string; children: string }) {
  return (
    <Link to={to} className="btn content-back">
      <ArrowLeft size={16} aria-hidden="true" />
      {children}
    </Link>
  );
}

export function Section({ title, intro, children }: { title: string; intro?: string; children: ReactNode }) {
  const id = useId();
  return (
    <section className="content-section" aria-labelledby={id}>
      <h2 id={id}>{title}</h2>
      {intro && <p className="muted">{intro}</p>}
      {children}
    </section>
  );
}

export function CardGrid({ columns, children }: { columns: 2 | 3; children: ReactNode }) {
  return <div className={`card-grid card-grid-${columns}`}>{children}</div>;
}

interface SubjectCardProps {
  icon: LucideIcon;
  title: string;
  /** The card heading links here when given. */
  to?: string;
  children: ReactNode;
}

export function SubjectCard({ icon: Icon, title, to, children }: SubjectCardProps) {
  return (
    <div className="subject-card">
      <span className="icon-wrapper">
        <Icon size={22} aria-hidden="true" />
      </span>
      <h3>{to ? <Link to={to}>{title}</Link> : title}</h3>
      {children}
    </div>
  );
}

/** A card that names one thing a topic covers, ticked off. */
export function CheckCard({ title, children }: { title: string; children?: ReactNode }) {
  return (
    <div className="subject-card check-card">
      <CircleCheck size={20} color={ICON_COLOUR} aria-hidden="true" />
      <div>
        <h3>{title}</h3>
        {children}
      </div>
    </div>
  );
}

export interface WhyItem {
  icon: LucideIcon;
  lead: string;
  text: string;
}

export function WhyList({ items }: { items: WhyItem[] }) {
  return (
    <ul className="why-list">
      {items.map(({ icon: Icon, lead, text }) => (
        <li key={lead}>
          <Icon size={18} color={ICON_COLOUR} aria-hidden="true" />
          <span>
            <strong>{lead}</strong> {text}
          </span>
        </li>
      ))}
    </ul>
  );
}

export function HighlightPanel({ title, children }: { title: string; children: ReactNode }) {
  const id = useId();
  return (
    <section className="highlight-panel" aria-labelledby={id}>
      <h2 id={id}>{title}</h2>
      {children}
    </section>
  );
}

export function FaqList({ entries }: { entries: { q: string; a: string }[] }) {
  return (
    <div className="faq-list">
      {entries.map((entry) => (
        <div key={entry.q} className="faq-item">
          <h3>{entry.q}</h3>
          <p className="muted">{entry.a}</p>
        </div>
      ))}
    </div>
  );
}

/** In-app links in a row, separated by " · ". */
export function LinkRow({ links }: { links: readonly InAppLink[] }) {
  return links.map((link, index) => (
    <Fragment key={link.path}>
      {index > 0 && ' · '}
      <Link to={link.path}>{link.label}</Link>
    </Fragment>
  ));
}

/** Sections headed "1. Title", "2. Title", … in the order given. */
export function NumberedSections({ sections }: { sections: readonly { judul: string; paragraf: readonly string[] }[] }) {
  return (
    <div className="legal-body">
      {sections.map((section, index) => (
        <section key={section.judul}>
          <h2>{`${index + 1}. ${section.judul}`}</h2>
          {section.paragraf.map((text) => (
            <p key={text}>{text}</p>
          ))}
        </section>
      ))}
    </div>
  );
}
