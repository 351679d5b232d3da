// The guides' names and slugs, kept apart from their text: the frame's page finder lists them,
// and the finder is part of the start page, which must not carry the guides themselves.
export const GUIDE_FINDER_ENTRIES: readonly { slug: string; nama: string }[] = [
  { slug: 'jenis-jenis-tes-psikotes-kerja', nama: 'Jenis-jenis Tes Psikotes Kerja' },
  { slug: 'cara-mengerjakan-tes-pauli-dan-kraepelin', nama: 'Tes Pauli dan Kraepelin' },
  { slug: 'cara-mengerjakan-tes-wartegg', nama: 'Tes Wartegg' },
  { slug: 'tes-kepribadian-psikotes-disc-epps-papi-kostick', nama: 'Tes Kepribadian: DISC, EPPS, PAPI Kostick' },
  { slug: 'cara-mengerjakan-soal-deret-angka-psikotes', nama: 'Soal Deret Angka' },
  { slug: 'tes-menggambar-pohon-orang-dan-rumah-psikotes', nama: 'Tes Menggambar Pohon, Orang, dan Rumah' },
  { slug: 'strategi-mengatur-waktu-saat-psikotes', nama: 'Strategi Mengatur Waktu' },
  { slug: 'persiapan-psikotes-sehari-sebelum-dan-hari-h', nama: 'Persiapan Sehari Sebelum dan Hari-H' },
];
