// The eight preparation guides as the subject pages link to them: slug and title, in guide order.
// The guides themselves live with the articles; only what a link needs is kept here.
import { guidePath, type InAppLink } from '../formats';

export const PREPARATION_GUIDES = [
  { slug: 'jenis-jenis-tes-psikotes-kerja', title: 'Jenis-jenis Tes Psikotes Kerja dan Cara Menghadapinya' },
  { slug: 'cara-mengerjakan-tes-pauli-dan-kraepelin', title: 'Cara Mengerjakan Tes Pauli dan Kraepelin + Tips Latihan' },
  { slug: 'cara-mengerjakan-tes-wartegg', title: 'Tes Wartegg: Cara Mengerjakan 8 Kotak dan Aturannya' },
  { slug: 'tes-kepribadian-psikotes-disc-epps-papi-kostick', title: 'Tes Kepribadian Psikotes: DISC, EPPS, dan PAPI Kostick' },
  { slug: 'cara-mengerjakan-soal-deret-angka-psikotes', title: 'Cara Mengerjakan Soal Deret Angka Psikotes' },
  { slug: 'tes-menggambar-pohon-orang-dan-rumah-psikotes', title: 'Tes Menggambar Pohon, Orang, dan Rumah di Psikotes' },
  { slug: 'strategi-mengatur-waktu-saat-psikotes', title: 'Strategi Mengatur Waktu Saat Mengerjakan Psikotes' },
  { slug: 'persiapan-psikotes-sehari-sebelum-dan-hari-h', title: 'Persiapan Psikotes: Sehari Sebelum hingga Hari-H' },
] as const;

/** The link to a guide by its place in guide order (1 to 8). */
export function guideLink(position: number): InAppLink {
  const guide = PREPARATION_GUIDES[position - 1];
  return { label: guide.title, path: guidePath(guide.slug) };
}
