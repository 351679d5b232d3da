import {
  BookOpen,
  BookOpenText,
  CircleQuestionMark,
  FileText,
  House,
  Layers,
  Settings,
  Swords,
  type LucideIcon,
} from 'lucide-react';
import { guidePath } from '../../content/formats';
import { GUIDE_FINDER_ENTRIES } from '../../content/guides/finderEntries';
import { RELATED_PRACTICE } from '../../learning/navigation/relatedPractice';

export interface NavItem {
  label: string;
  route: string;
  icon: LucideIcon;
  shortcut?: string;
}

export const PRIMARY_NAV: NavItem[] = [
  { label: 'Beranda', route: '/', icon: House, shortcut: '1' },
  { label: 'Katalog belajar', route: '/katalog', icon: BookOpen, shortcut: '2' },
  { label: 'Soal Saya', route: '/soal-saya', icon: Layers, shortcut: '3' },
  { label: 'Versus', route: '/versus', icon: Swords },
  { label: 'Artikel', route: '/artikel', icon: BookOpenText },
];

export const SECONDARY_NAV: NavItem[] = [
  { label: 'Pengaturan', route: '/settings', icon: Settings },
  { label: 'Tentang Lumra', route: '/tentang', icon: CircleQuestionMark },
];

/** Reading pages the finder also opens by name (the subject landing pages and the guides); they
 * show once the user types. */
export const CONTENT_PAGES: NavItem[] = [
  ...RELATED_PRACTICE.flatMap((category) => [category, ...category.subtopics]).map(({ label, path }) => ({
    label,
    route: path,
    icon: FileText,
  })),
  ...GUIDE_FINDER_ENTRIES.map(({ slug, nama }) => ({ label: nama, route: guidePath(slug), icon: FileText })),
];

/** Active on its own route and below it; home only on `/` itself. */
export function isNavActive(route: string, path: string): boolean {
  if (route === '/') return path === '/';
  return path === route || path.startsWith(`${route}/`);
}

const PREFIX_TITLES: [string, string][] = [
  ['/subjects/', 'Topik belajar'],
  ['/soal-saya/', 'Koleksi soal'],
  ['/artikel/', 'Baca artikel'],
  ['/versus/', 'Ruang Versus'],
];

const EXACT_TITLES: Record<string, string> = {
  '/': 'Beranda',
  '/katalog': 'Katalog belajar',
  '/soal-saya': 'Soal Saya',
  '/versus': 'Versus',
  '/artikel': 'Artikel',
  '/study': 'Sesi belajar',
  '/settings': 'Pengaturan',
  '/account': 'Pengaturan',
  '/account/deletion-pending': 'Status akun',
  '/login': 'Masuk',
  '/register': 'Buat akun',
  '/tentang': 'Tentang Lumra',
  '/kebijakan-privasi': 'Kebijakan privasi',
  '/syarat-ketentuan': 'Syarat dan ketentuan',
  '/psikotes': 'Psikotes',
  '/bahasa-jepang': 'Bahasa Jepang',
  '/bahasa-inggris': 'Bahasa Inggris',
  '/matematika': 'Matematika',
};

/** The breadcrumb title of a path. */
export function pageTitle(path: string): string {
  for (const [prefix, title] of PREFIX_TITLES) if (path.startsWith(prefix)) return title;
  return Object.hasOwn(EXACT_TITLES, path) ? EXACT_TITLES[path] : 'Katalog belajar';
}

/** Indonesian lower-casing, used by the page finder on both sides of the match. */
export function finderMatches(label: string, query: string): boolean {
  return label.toLocaleLowerCase('id-ID').includes(query.toLocaleLowerCase('id-ID'));
}
