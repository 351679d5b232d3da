import type { Guide } from '../formats';
import { guideDeretAngka } from './cara-mengerjakan-soal-deret-angka-psikotes';
import { guidePauliKraepelin } from './cara-mengerjakan-tes-pauli-dan-kraepelin';
import { guideWartegg } from './cara-mengerjakan-tes-wartegg';
import { guideJenisTes } from './jenis-jenis-tes-psikotes-kerja';
import { guideHariH } from './persiapan-psikotes-sehari-sebelum-dan-hari-h';
import { guideMengaturWaktu } from './strategi-mengatur-waktu-saat-psikotes';
import { guideKepribadian } from './tes-kepribadian-psikotes-disc-epps-papi-kostick';
import { guideMenggambar } from './tes-menggambar-pohon-orang-dan-rumah-psikotes';

/** The eight preparation guides in guide order, the order every list of guides uses. */
export const guides: readonly Guide[] = [
  guideJenisTes,
  guidePauliKraepelin,
  guideWartegg,
  guideKepribadian,
  guideDeretAngka,
  guideMenggambar,
  guideMengaturWaktu,
  guideHariH,
];
