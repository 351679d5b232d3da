// The psychological-test topic pages' content, looked up by the page's full path.
import type { InAppLink } from '../formats';
import { guideLink } from './preparationGuides';

/**
 * How a number series goes on, stated as data so that the content check can recompute every
 * term and the answer instead of trusting the worked explanation.
 */
export type SeriesRule =
  | { jenis: 'tambah'; beda: number }
  | { jenis: 'kali'; rasio: number }
  | { jenis: 'selisih-kali'; selisihAwal: number; rasio: number };

export interface TopicExample {
  soal: string;
  pilihan: readonly [string, string, string, string];
  /** One of the `pilihan` texts. */
  jawaban: string;
  pembahasan: string;
  /** Number-series questions only: the rule the explanation states. */
  aturanDeret?: SeriesRule;
}

export interface PsikotesTopic {
  title: string;
  badge: string;
  desc: string;
  parent: InAppLink;
  label: string;
  items: readonly { nama: string; uraian: string }[];
  contoh: readonly TopicExample[];
  tips: readonly string[];
  bacaan: readonly InAppLink[];
}

const PARENT: InAppLink = { label: 'Psikotes', path: '/psikotes' };

const VERBAL: PsikotesTopic = {
  title: 'Latihan Psikotes Verbal (Sinonim, Antonim & Analogi)',
  badge: 'Psikotes Verbal',
  desc: 'Latihan soal sinonim, antonim, analogi kata, dan pemahaman wacana untuk psikotes kerja, CPNS, dan BUMN, lengkap dengan pembahasan setiap soal.',
  parent: PARENT,
  label: 'Psikotes Verbal',
  items: [
    {
      nama: 'Sinonim (Persamaan Kata)',
      uraian: 'Memilih kata yang maknanya paling dekat dengan kata soal, termasuk padanan baku dari kata serapan.',
    },
    {
      nama: 'Antonim (Lawan Kata)',
      uraian: 'Menentukan kata yang maknanya berlawanan dengan memperhatikan kelas kata dan konteks pemakaiannya.',
    },
    {
      nama: 'Analogi Kata & Hubungan Makna',
      uraian: 'Mengenali hubungan dua kata, seperti fungsi, bagian dan keseluruhan, atau sebab dan akibat, lalu menerapkannya pada pasangan lain.',
    },
    {
      nama: 'Pemahaman Wacana & Paragraf',
      uraian: 'Menemukan gagasan utama, informasi tersurat, dan simpulan dari bacaan singkat dalam waktu terbatas.',
    },
  ],
  contoh: [
    {
      soal: 'Sinonim kata EFISIEN adalah …',
      pilihan: ['Mangkus', 'Sangkil', 'Lamban', 'Rumit'],
      jawaban: 'Sangkil',
      pembahasan:
        'Efisien berarti tepat guna, yaitu mencapai hasil tanpa membuang waktu, tenaga, dan biaya; padanan bakunya dalam KBBI adalah sangkil. Mangkus adalah padanan kata efektif, sehingga sering menjadi jebakan.',
    },
    {
      soal: 'DOKTER : RUMAH SAKIT = GURU : …',
      pilihan: ['Murid', 'Buku', 'Sekolah', 'Pelajaran'],
      jawaban: 'Sekolah',
      pembahasan:
        'Hubungan pasangan pertama adalah profesi dan tempat kerjanya: dokter bekerja di rumah sakit. Pasangan yang sejajar adalah guru yang bekerja di sekolah; murid, buku, dan pelajaran memang berkaitan dengan guru, tetapi bukan tempat kerjanya.',
    },
  ],
  tips: [
    'Tentukan dulu kelas kata soal (kata benda, kata kerja, atau kata sifat); jawaban sinonim dan antonim hampir selalu berkelas kata sama.',
    'Pada analogi, rumuskan hubungan pasangan pertama dalam satu kalimat, lalu uji kalimat itu pada setiap pilihan.',
    'Pada soal bacaan, baca pertanyaannya lebih dulu agar Anda tahu informasi apa yang perlu dicari di paragraf.',
  ],
  bacaan: [guideLink(1), guideLink(7)],
};

const NUMERIK: PsikotesTopic = {
  title: 'Latihan Psikotes Numerik (Deret Angka & Hitung Cepat)',
  badge: 'Psikotes Numerik',
  desc: 'Latihan deret angka, hitung cepat persentase dan pecahan, perbandingan, serta soal cerita untuk psikotes kerja, CPNS, dan BUMN, lengkap dengan pembahasan setiap soal.',
  parent: PARENT,
  label: 'Psikotes Numerik',
  items: [
    {
      nama: 'Deret Angka Aritmatika & Geometri',
      uraian: 'Menemukan pola penjumlahan, perkalian, selisih bertingkat, atau deret selang-seling untuk menentukan suku berikutnya.',
    },
    {
      nama: 'Hitung Cepat Persentase & Pecahan',
      uraian: 'Menghitung persentase, pecahan, dan desimal tanpa kalkulator dengan memecah angka menjadi bagian yang mudah.',
    },
    {
      nama: 'Logika Bilangan & Perbandingan',
      uraian: 'Membandingkan nilai, menyelesaikan perbandingan senilai dan berbalik nilai, serta menalar sifat bilangan.',
    },
    {
      nama: 'Soal Cerita Aritmatika Sosial',
      uraian: 'Menerapkan hitungan untung, rugi, diskon, bunga, dan pajak pada situasi jual beli sehari-hari.',
    },
  ],
  contoh: [
    {
      soal: '2, 5, 11, 23, 47, …',
      pilihan: ['71', '94', '95', '96'],
      jawaban: '95',
      pembahasan:
        'Selisih antarsuku adalah 3, 6, 12, 24: selalu dua kali selisih sebelumnya. Selisih berikutnya 48, sehingga 47 + 48 = 95.',
      aturanDeret: { jenis: 'selisih-kali', selisihAwal: 3, rasio: 2 },
    },
    {
      soal: '15% dari 240 adalah …',
      pilihan: ['32', '36', '38', '42'],
      jawaban: '36',
      pembahasan: '10% dari 240 adalah 24, dan 5% adalah setengahnya, yaitu 12. Jadi 15% dari 240 = 24 + 12 = 36.',
    },
    {
      soal: 'Harga sebuah tas setelah diskon 20% adalah Rp160.000. Berapa harga tas sebelum diskon?',
      pilihan: ['Rp180.000', 'Rp200.000', 'Rp192.000', 'Rp220.000'],
      jawaban: 'Rp200.000',
      pembahasan:
        'Setelah diskon 20%, yang dibayar adalah 80% dari harga awal. Harga awal = Rp160.000 × 100/80 = Rp200.000. Menambahkan 20% pada Rp160.000 (hasilnya Rp192.000) adalah jebakan yang sering dipilih.',
    },
  ],
  tips: [
    'Pada deret angka, tulis selisih antarsuku di bawah soal; bila selisihnya belum berpola, coba rasio atau pisahkan suku ganjil dan suku genap.',
    'Perkirakan hasil dengan pembulatan, lalu singkirkan pilihan yang jauh sebelum menghitung secara rinci.',
    'Hafalkan pecahan yang sering muncul, seperti 1/8 = 12,5% dan 3/4 = 75%, agar hitungan persentase lebih cepat.',
  ],
  bacaan: [guideLink(5), guideLink(2), guideLink(7)],
};

const LOGIKA: PsikotesTopic = {
  title: 'Latihan Psikotes Logika & Penalaran Silogisme',
  badge: 'Psikotes Logika',
  desc: 'Latihan penalaran silogisme, logika posisi, implikasi, dan kontraposisi untuk psikotes kerja, CPNS, dan BUMN, lengkap dengan pembahasan setiap soal.',
  parent: PARENT,
  label: 'Psikotes Logika',
  items: [
    {
      nama: 'Penalaran Silogisme (Semua/Sebagian)',
      uraian: 'Menarik kesimpulan yang sah dari dua premis bertanda semua, sebagian, atau tidak ada, tanpa terkecoh pengetahuan di luar soal.',
    },
    {
      nama: 'Logika Posisi & Urutan Tempat',
      uraian: 'Menyusun urutan duduk, antrean, atau peringkat dari sejumlah petunjuk dengan bantuan sketsa sederhana.',
    },
    {
      nama: 'Pernyataan Implikasi & Kontraposisi',
      uraian: 'Mengolah pernyataan jika-maka dengan modus ponens, modus tollens, dan kontraposisi, serta menghindari kekeliruan membalik arahnya.',
    },
    {
      nama: 'Analisis Kesimpulan Nyata',
      uraian: 'Membedakan kesimpulan yang pasti benar menurut data dari kesimpulan yang hanya mungkin atau tidak dapat ditentukan.',
    },
  ],
  contoh: [
    {
      soal: 'Semua peserta seleksi wajib mengikuti psikotes. Rina adalah peserta seleksi. Kesimpulan yang tepat adalah …',
      pilihan: [
        'Rina tidak wajib mengikuti psikotes',
        'Rina wajib mengikuti psikotes',
        'Sebagian peserta seleksi tidak mengikuti psikotes',
        'Tidak dapat disimpulkan',
      ],
      jawaban: 'Rina wajib mengikuti psikotes',
      pembahasan:
        'Premis pertama berlaku untuk setiap peserta seleksi, dan premis kedua menyatakan bahwa Rina termasuk di dalamnya. Karena itu Rina pasti wajib mengikuti psikotes.',
    },
    {
      soal: 'Jika hujan turun, halaman kantor basah. Halaman kantor tidak basah. Kesimpulan yang tepat adalah …',
      pilihan: ['Hujan turun', 'Halaman kantor baru disiram', 'Hujan tidak turun', 'Tidak dapat disimpulkan'],
      jawaban: 'Hujan tidak turun',
      pembahasan:
        'Pernyataan “jika p maka q” setara dengan kontraposisinya, “jika bukan q maka bukan p”. Halaman tidak basah (bukan q), sehingga hujan tidak turun (bukan p). Pola penarikan kesimpulan ini disebut modus tollens.',
    },
  ],
  tips: [
    'Nilai kesimpulan hanya dari premis yang tertulis, meskipun isinya terdengar janggal menurut pengalaman sehari-hari.',
    'Gambarkan premis semua dan sebagian sebagai lingkaran yang saling memuat atau beririsan untuk melihat kesimpulan mana yang pasti.',
    'Pada soal urutan, mulai dari petunjuk yang paling pasti, misalnya posisi paling ujung, lalu isi tempat yang tersisa.',
  ],
  bacaan: [guideLink(1), guideLink(7)],
};

export const PSIKOTES_TOPICS: Readonly<Record<string, PsikotesTopic>> = {
  '/psikotes/verbal': VERBAL,
  '/psikotes/numerik': NUMERIK,
  '/psikotes/logika': LOGIKA,
};

/** The topic of a path; any other path under `/psikotes/` reads as the verbal topic. */
export function findPsikotesTopic(path: string): PsikotesTopic {
  return Object.hasOwn(PSIKOTES_TOPICS, path) ? PSIKOTES_TOPICS[path] : VERBAL;
}

/** The letter of an option by its place in the list. */
export const optionLetter = (index: number) => String.fromCharCode(65 + index);
