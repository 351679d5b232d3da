import { guidePath, type Guide } from '../formats';

export const guideKepribadian: Guide = {
  jenis: 'panduan',
  slug: 'tes-kepribadian-psikotes-disc-epps-papi-kostick',
  nama: 'Tes Kepribadian: DISC, EPPS, PAPI Kostick',
  title: 'Tes Kepribadian Psikotes: DISC, EPPS, dan PAPI Kostick',
  description:
    'Bentuk soal DISC, EPPS, dan PAPI Kostick, apa yang diukur masing-masing, dan cara menjawab pilihan paksa dengan jujur dan konsisten tanpa terjebak menebak jawaban ideal.',
  h1: 'Tes Kepribadian Psikotes: DISC, EPPS, dan PAPI Kostick',
  intro:
    'Tes kepribadian dalam psikotes kerja tidak punya jawaban benar atau salah, tetapi banyak peserta tetap gugup karenanya. Panduan ini menjelaskan bentuk tiga tes yang paling sering dipakai, apa yang dibaca dari hasilnya, dan cara menjawab yang aman: jujur, konsisten, dan tidak berlama-lama.',
  bagian: [
    {
      judul: 'Tes kepribadian tidak punya jawaban benar',
      paragraf: [
        'Tes kepribadian mengukur kecenderungan cara Anda bekerja dan berhubungan dengan orang lain. Hasilnya dibandingkan dengan kebutuhan posisi yang dilamar: posisi penjualan, analis data, dan pengawas produksi menuntut kecenderungan yang berbeda, dan tidak ada satu profil yang terbaik untuk semuanya.',
        'Ketiga tes yang dibahas di sini memakai pilihan paksa: Anda harus memilih di antara beberapa pernyataan, sering kali yang sama-sama baik atau sama-sama kurang cocok. Bentuk ini sengaja dibuat agar sulit memilih jawaban yang terdengar ideal saja.',
      ],
    },
    {
      judul: 'DISC: empat gaya perilaku',
      paragraf: [
        'DISC memetakan perilaku ke dalam empat gaya: Dominance (tegas dan berorientasi hasil), Influence (komunikatif dan persuasif), Steadiness (tenang, sabar, dan setia pada tim), serta Compliance atau Conscientiousness (teliti, taat aturan, dan mengutamakan kualitas).',
        'Soalnya berupa kelompok berisi empat kata atau pernyataan. Dari setiap kelompok Anda memilih satu yang paling menggambarkan diri Anda dan satu yang paling tidak menggambarkan diri Anda. Pada lembar jawaban, kedua pilihan itu biasanya ditulis di kolom yang berbeda, misalnya kolom P (paling) dan K (kurang).',
      ],
    },
    {
      judul: 'EPPS: memilih di antara dua pernyataan',
      paragraf: [
        'Edwards Personal Preference Schedule (EPPS) berisi 225 pasang pernyataan. Dari setiap pasang Anda memilih satu, A atau B, yang lebih sesuai dengan diri Anda. Beberapa pasangan sengaja muncul dua kali untuk memeriksa konsistensi jawaban.',
        'EPPS mengukur lima belas kebutuhan, antara lain:',
      ],
      butir: [
        'kebutuhan berprestasi dan menyelesaikan tugas yang sulit;',
        'kebutuhan akan keteraturan dan perencanaan;',
        'kebutuhan akan kemandirian dan akan kebersamaan dengan orang lain;',
        'kebutuhan untuk memimpin, membantu orang lain, dan menerima bantuan;',
        'kebutuhan akan perubahan dan ketekunan menyelesaikan pekerjaan.',
      ],
    },
    {
      judul: 'PAPI Kostick: kebutuhan dan peran dalam bekerja',
      paragraf: [
        'PAPI Kostick (Perception and Preference Inventory) terdiri dari 90 pasang pernyataan tentang situasi kerja. Seperti EPPS, Anda memilih satu pernyataan dari setiap pasang.',
        'Hasilnya dibaca sebagai dua puluh aspek: sepuluh kebutuhan dan sepuluh peran. Contohnya kebutuhan untuk menyelesaikan tugas, kebutuhan akan aturan dan pengawasan, peran sebagai pemimpin, kecepatan kerja, dan perhatian pada detail. Hasilnya sering digambarkan sebagai diagram lingkaran yang menunjukkan aspek mana yang menonjol.',
      ],
    },
    {
      judul: 'Cara menjawab',
      paragraf: ['Karena tidak ada jawaban benar, cara menjawab yang baik adalah cara yang menghasilkan gambaran diri Anda yang paling jelas:'],
      butir: [
        'Bayangkan diri Anda dalam situasi kerja sehari-hari, bukan dalam keadaan terbaik atau terburuk.',
        'Pilih pernyataan yang paling mendekati, meskipun tidak ada yang tepat sekali.',
        'Jawab dengan kesan pertama; jangan menimbang satu nomor terlalu lama.',
        'Jawab semua nomor dan periksa bahwa pilihan ditulis di kolom yang benar.',
      ],
    },
    {
      judul: 'Mengapa berpura-pura justru merugikan',
      paragraf: [
        'Peserta yang menjawab sesuai dugaan tentang jawaban yang diinginkan perusahaan biasanya tidak konsisten: pernyataan yang mirip dijawab berbeda di nomor lain, dan profil yang terbentuk tampak tidak wajar. Pada EPPS, pasangan yang diulang memang disiapkan untuk melihat hal ini.',
        'Hasil tes juga dibandingkan dengan wawancara dan tes lain. Profil yang tidak sesuai dengan cara Anda bercerita di wawancara justru menimbulkan pertanyaan. Jika Anda diterima berkat profil yang bukan diri Anda, pekerjaannya pun mungkin tidak cocok bagi Anda.',
      ],
    },
    {
      judul: 'Memahami posisi yang dilamar',
      paragraf: [
        'Membaca uraian pekerjaan tetap berguna, bukan untuk mengubah jawaban, melainkan agar Anda punya contoh nyata saat menimbang pernyataan. Ingat kembali pengalaman kerja, organisasi, atau kuliah yang mirip dengan tuntutan posisi itu.',
        'Dengan contoh-contoh itu, pernyataan seperti "saya suka menyelesaikan pekerjaan sampai tuntas" tidak lagi dijawab berdasarkan perasaan sesaat, tetapi berdasarkan kebiasaan yang memang pernah Anda jalani.',
      ],
      tautan: [
        { label: 'Jenis-jenis Tes Psikotes Kerja', path: guidePath('jenis-jenis-tes-psikotes-kerja') },
        { label: 'Persiapan Sehari Sebelum dan Hari-H', path: guidePath('persiapan-psikotes-sehari-sebelum-dan-hari-h') },
      ],
    },
    {
      judul: 'Kesalahan yang sering terjadi',
      paragraf: ['Sebagian besar masalah pada tes kepribadian justru bersifat teknis:'],
      butir: [
        'Menukar kolom P dan K pada DISC, sehingga pilihan terbalik.',
        'Memilih dua jawaban dalam satu nomor, atau melewatkan nomor sehingga jawaban berikutnya bergeser.',
        'Menjawab sesuai dugaan tentang jawaban ideal, bukan sesuai diri sendiri.',
        'Berlama-lama di nomor awal sehingga nomor akhir dijawab terburu-buru.',
      ],
    },
  ],
  faq: [
    {
      tanya: 'Apakah ada jawaban yang pasti membuat saya lolos?',
      jawab:
        'Tidak ada. Hasil tes kepribadian dibaca terhadap kebutuhan posisi dan dibandingkan dengan tahap seleksi lain, sehingga tidak ada pola jawaban yang cocok untuk semua lowongan.',
    },
    {
      tanya: 'Bagaimana jika kedua pernyataan sama-sama tidak cocok?',
      jawab:
        'Pilih yang relatif lebih mendekati diri Anda. Bentuk pilihan paksa memang dirancang begitu; jawaban yang dibiarkan kosong justru membuat hasil tidak lengkap.',
    },
    {
      tanya: 'Bagaimana jika tidak ada batas waktu?',
      jawab:
        'Tetap kerjakan dengan tempo yang wajar. Jawaban spontan biasanya lebih menggambarkan diri Anda daripada jawaban yang ditimbang terlalu lama.',
    },
    {
      tanya: 'Bisakah hasil tes kepribadian saya jelek?',
      jawab:
        'Tidak ada hasil yang jelek. Yang ada adalah profil yang lebih atau kurang sesuai dengan tuntutan posisi tertentu; profil yang sama bisa cocok untuk posisi lain.',
    },
  ],
  diterbitkan: '2026-10-02',
  diperbarui: '2026-10-02',
};
