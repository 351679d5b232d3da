import type { BreadcrumbItem } from '../../learning/navigation/Breadcrumb';
import { guidePath, practiceSetPath } from '../formats';
import { panduanCategory, psikotesCategory, spasialCategory } from './categories';
import { guideSummaries, practiceSetSummaries } from './registry';

// What the article index shows on each of its four routes: a header, and one or both groups.

export interface CatalogueItem {
  nama: string;
  description: string;
  path: string;
}

export interface CatalogueGroup {
  heading: string;
  path: string;
  items: readonly CatalogueItem[];
}

export interface CatalogueHeader {
  kicker: string;
  heading: string;
  lead: string;
  breadcrumb: BreadcrumbItem[];
}

const ARTIKEL: BreadcrumbItem = { label: 'Artikel', path: '/artikel' };
const PSIKOTES: BreadcrumbItem = { label: psikotesCategory.nama, path: psikotesCategory.path };

const HEADERS: Record<string, CatalogueHeader> = {
  '/artikel': {
    kicker: 'Artikel',
    heading: 'Artikel dan Panduan Belajar',
    lead:
      'Panduan persiapan psikotes dan panduan per jenis soal. Panduan persiapan membahas jenis tes, pembagian waktu, dan kesiapan di hari tes; panduan per jenis soal disertai latihan berpembahasan dari bank soal Lumra.',
    breadcrumb: [{ label: 'Artikel' }],
  },
  [psikotesCategory.path]: {
    kicker: 'Artikel',
    heading: psikotesCategory.h1,
    lead: psikotesCategory.intro,
    breadcrumb: [ARTIKEL, { label: psikotesCategory.nama }],
  },
  [panduanCategory.path]: {
    kicker: 'Psikotes',
    heading: panduanCategory.h1,
    lead: panduanCategory.intro,
    breadcrumb: [ARTIKEL, PSIKOTES, { label: panduanCategory.nama }],
  },
  [spasialCategory.path]: {
    kicker: 'Psikotes',
    heading: spasialCategory.h1,
    lead: spasialCategory.intro,
    breadcrumb: [ARTIKEL, PSIKOTES, { label: spasialCategory.nama }],
  },
};

const GROUPS: readonly CatalogueGroup[] = [
  {
    heading: panduanCategory.nama,
    path: panduanCategory.path,
    items: guideSummaries.map(({ nama, description, slug }) => ({ nama, description, path: guidePath(slug) })),
  },
  {
    heading: spasialCategory.nama,
    path: spasialCategory.path,
    items: practiceSetSummaries.map(({ nama, description, slug }) => ({ nama, description, path: practiceSetPath(slug) })),
  },
];

/** The route as the index reads it: one trailing slash dropped, nothing left meaning the root. */
export function catalogueRoute(pathname: string): string {
  const path = pathname.endsWith('/') ? pathname.slice(0, -1) : pathname;
  return path === '' ? '/artikel' : path;
}

export function catalogueView(pathname: string): { header: CatalogueHeader; groups: readonly CatalogueGroup[] } {
  const route = catalogueRoute(pathname);
  // Only the four catalogue routes lead here; anything else reads as the root.
  const header = Object.hasOwn(HEADERS, route) ? HEADERS[route] : HEADERS['/artikel'];
  const own = GROUPS.filter((group) => group.path === route);
  return { header, groups: own.length > 0 ? own : GROUPS };
}
