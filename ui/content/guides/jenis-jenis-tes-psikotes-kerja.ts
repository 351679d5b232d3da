import { guidePath, type Guide } from '../formats';

export const guideJenisTes: Guide = {
  jenis: 'panduan',
  slug: 'jenis-jenis-tes-psikotes-kerja',
  nama: 'Jenis-jenis Tes Psikotes Kerja',
  title: 'Jenis-jenis Tes Psikotes Kerja dan Cara Menghadapinya',
  description:
    'Peta tes yang lazim dipakai dalam psikotes seleksi kerja—tes kemampuan, tes kecepatan dan ketelitian, tes kepribadian, dan tes menggambar—serta cara menyiapkan diri untuk masing-masing.',
  h1: 'Jenis-jenis Tes Psikotes Kerja dan Cara Menghadapinya',
  intro:
    'Psikotes seleksi kerja jarang terdiri dari satu tes saja. Biasanya Anda mengerjakan beberapa tes berturut-turut, masing-masing dengan aturan dan cara penilaian sendiri. Panduan ini memetakan jenis tes yang lazim dipakai, apa yang diukur, dan bagian mana yang bisa dilatih.',
  bagian: [
    {
      judul: 'Untuk apa psikotes dipakai dalam seleksi kerja',
      paragraf: [
        'Perusahaan dan instansi memakai psikotes untuk melihat hal yang sulit terbaca dari lamaran dan wawancara: cara Anda berpikir, cara bekerja di bawah batas waktu, dan kecenderungan perilaku dalam pekerjaan. Hasilnya dibaca oleh psikolog bersama hasil tahap seleksi lain.',
        'Secara garis besar ada dua kelompok tes. Kelompok pertama punya jawaban benar, misalnya tes kemampuan serta tes kecepatan dan ketelitian; kelompok ini bisa dilatih. Kelompok kedua tidak punya jawaban benar, misalnya tes kepribadian dan tes menggambar; untuk kelompok ini yang perlu disiapkan adalah pemahaman aturan dan kejujuran saat menjawab.',
      ],
    },
    {
      judul: 'Tes kemampuan: verbal, numerik, logika, dan spasial',
      paragraf: [
        'Tes kemampuan mengukur seberapa cepat dan tepat Anda mengolah informasi. Nilainya umumnya dihitung dari jumlah jawaban benar dalam batas waktu yang ketat, sehingga kecepatan sama pentingnya dengan ketepatan. Bentuk yang paling sering muncul:',
      ],
      butir: [
        'Verbal: sinonim, antonim, analogi kata, dan pemahaman bacaan.',
        'Numerik: deret angka, hitungan cepat, perbandingan, dan soal cerita.',
        'Logika: silogisme, penalaran analitis, dan pola gambar.',
        'Spasial: memutar bentuk, jaring-jaring kubus, lipatan kertas, dan bentuk yang dilihat dari sisi lain.',
      ],
      tautan: [
        { label: 'Psikotes verbal', path: '/psikotes/verbal' },
        { label: 'Psikotes numerik', path: '/psikotes/numerik' },
        { label: 'Psikotes logika', path: '/psikotes/logika' },
        { label: 'Soal Deret Angka', path: guidePath('cara-mengerjakan-soal-deret-angka-psikotes') },
        { label: 'Soal spasial per jenis', path: '/artikel/psikotes/spasial' },
      ],
    },
    {
      judul: 'Tes kecepatan dan ketelitian: Pauli dan Kraepelin',
      paragraf: [
        'Pada tes Pauli dan Kraepelin Anda menjumlahkan pasangan angka satu digit dalam lajur panjang dan hanya menulis angka satuannya. Soalnya sangat mudah; yang diukur adalah kecepatan, ketelitian, kestabilan tempo, dan ketahanan Anda sepanjang tes.',
        'Tes ini bisa dilatih. Latihan membuat penjumlahan terasa otomatis dan membantu Anda menemukan tempo yang bisa dipertahankan sampai akhir.',
      ],
      tautan: [{ label: 'Tes Pauli dan Kraepelin', path: guidePath('cara-mengerjakan-tes-pauli-dan-kraepelin') }],
    },
    {
      judul: 'Tes kepribadian: DISC, EPPS, dan PAPI Kostick',
      paragraf: [
        'Tes kepribadian berupa kuesioner pilihan paksa: Anda memilih pernyataan yang paling sesuai dengan diri Anda dari dua atau empat pilihan. Hasilnya dibandingkan dengan tuntutan posisi yang dilamar.',
        'Tidak ada jawaban benar, jadi tes ini tidak dilatih seperti tes kemampuan. Pahami bentuk soalnya agar tidak salah mengisi lembar jawaban, lalu jawab dengan jujur dan konsisten.',
      ],
      tautan: [{ label: 'Tes Kepribadian: DISC, EPPS, PAPI Kostick', path: guidePath('tes-kepribadian-psikotes-disc-epps-papi-kostick') }],
    },
    {
      judul: 'Tes menggambar: Wartegg, pohon, orang, dan rumah',
      paragraf: [
        'Tes menggambar termasuk tes proyektif. Pada tes Wartegg Anda melanjutkan delapan tanda kecil menjadi gambar; pada tes lain Anda diminta menggambar pohon, orang, atau rumah. Psikolog membaca gambar secara utuh, bukan menilai keindahannya.',
        'Persiapan yang berguna adalah mengenal instruksi yang biasa diberikan dan berlatih menggambar objek yang utuh dalam waktu terbatas.',
      ],
      tautan: [
        { label: 'Tes Wartegg', path: guidePath('cara-mengerjakan-tes-wartegg') },
        { label: 'Tes Menggambar Pohon, Orang, dan Rumah', path: guidePath('tes-menggambar-pohon-orang-dan-rumah-psikotes') },
      ],
    },
    {
      judul: 'Menyusun rencana persiapan',
      paragraf: [
        'Persiapan yang efektif membagi waktu menurut jenis tes. Jika undangan tes menyebutkan rangkaian tesnya, mulailah dari sana; jika tidak, siapkan semua kelompok di atas secara bertahap.',
      ],
      butir: [
        'Latih tes kemampuan sedikit demi sedikit tetapi rutin, dengan batas waktu, lalu pelajari soal yang salah.',
        'Sesekali kerjakan latihan Pauli atau Kraepelin sepanjang tes sungguhan untuk melatih daya tahan.',
        'Baca bentuk soal tes kepribadian dan aturan tes menggambar sampai Anda tidak lagi kaget melihatnya.',
        'Rencanakan pembagian waktu saat tes dan siapkan kebutuhan hari-H sejak sehari sebelumnya.',
      ],
      tautan: [
        { label: 'Strategi Mengatur Waktu', path: guidePath('strategi-mengatur-waktu-saat-psikotes') },
        { label: 'Persiapan Sehari Sebelum dan Hari-H', path: guidePath('persiapan-psikotes-sehari-sebelum-dan-hari-h') },
      ],
    },
  ],
  faq: [
    {
      tanya: 'Apakah psikotes bisa dipelajari?',
      jawab:
        'Sebagian bisa. Tes yang punya jawaban benar, seperti deret angka, soal spasial, dan tes Kraepelin, menjadi lebih mudah dengan latihan teratur. Tes kepribadian dan tes menggambar tidak perlu dihafal; cukup pahami aturannya dan kerjakan dengan jujur.',
    },
    {
      tanya: 'Berapa lama psikotes kerja berlangsung?',
      jawab:
        'Tergantung jumlah tes yang dipakai penyelenggara. Rangkaian yang lengkap bisa berlangsung beberapa jam, jadi siapkan tenaga, makan lebih dulu, dan baca undangan untuk perkiraan waktunya.',
    },
    {
      tanya: 'Apakah psikotes daring sama dengan psikotes di tempat?',
      jawab:
        'Jenis tesnya umumnya sama. Bedanya, pada tes daring batas waktu diatur oleh sistem, dan tes menggambar kadang dikerjakan di kertas lalu difoto dan diunggah. Periksa perangkat, koneksi, dan petunjuk teknisnya sebelum hari tes.',
    },
  ],
  diterbitkan: '2026-09-25',
  diperbarui: '2026-10-18',
};
