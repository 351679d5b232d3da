import { guidePath, type Guide } from '../formats';
import {
  BERSELANG,
  HURUF,
  JUMLAH_DUA_SUKU,
  KALI_TAMBAH,
  KALI_TETAP,
  KUADRAT,
  SELISIH_BERTINGKAT,
  SELISIH_TETAP,
  jawabanDeret,
  soalDeret,
} from './numberSeries';

// The examples' terms and answers come from the checked series records, never typed twice.
export const guideDeretAngka: Guide = {
  jenis: 'panduan',
  slug: 'cara-mengerjakan-soal-deret-angka-psikotes',
  nama: 'Soal Deret Angka',
  title: 'Cara Mengerjakan Soal Deret Angka Psikotes',
  description:
    'Langkah memeriksa pola deret angka dan deret huruf—selisih, perkalian, deret berselang, dan bilangan khusus—dengan contoh yang dibahas dan cara membagi waktunya.',
  h1: 'Cara Mengerjakan Soal Deret Angka di Psikotes',
  intro:
    'Soal deret angka hampir selalu muncul di bagian numerik psikotes. Soalnya pendek, tetapi mudah membuat Anda terpaku terlalu lama. Kuncinya adalah memeriksa pola dengan urutan yang sama setiap kali, sehingga sebagian besar soal terjawab dalam hitungan detik.',
  bagian: [
    {
      judul: 'Bentuk soal deret angka',
      paragraf: [
        'Anda diberi sederet bilangan yang tersusun menurut suatu aturan, lalu diminta menentukan bilangan berikutnya. Variasinya antara lain: bilangan yang hilang ada di tengah deret, yang ditanyakan dua bilangan sekaligus, atau deretnya berupa huruf yang mewakili urutan dalam abjad.',
        'Jawaban biasanya dipilih dari beberapa pilihan, tetapi ada juga tes yang meminta Anda menuliskan bilangannya sendiri. Pada bentuk isian, Anda tidak bisa mencocokkan pilihan, jadi pola harus benar-benar ditemukan.',
      ],
    },
    {
      judul: 'Cara penilaiannya',
      paragraf: [
        'Soal deret angka punya satu jawaban benar, dan nilainya umumnya dihitung dari jumlah jawaban benar dalam batas waktu yang ketat. Soal yang tidak dijawab tidak menambah nilai.',
        'Sebagian tes mengurangi nilai untuk jawaban yang salah. Baca petunjuk di awal: jika ada pengurangan, jangan asal menebak; jika tidak ada, jangan biarkan soal kosong saat waktu hampir habis.',
      ],
    },
    {
      judul: 'Urutan memeriksa pola',
      paragraf: [
        'Periksa kemungkinan pola dari yang paling sederhana. Tuliskan selisih antarbilangan kecil-kecil di atas deret jika ada kertas buram: pola yang tersembunyi sering langsung terlihat dari sana.',
      ],
      butir: [
        'Hitung selisih setiap dua bilangan yang berdampingan. Jika selisihnya sama, polanya penjumlahan tetap.',
        'Jika selisihnya berubah, lihat selisih dari selisih itu: apakah naik tetap, atau membentuk pola sendiri?',
        'Jika bilangan tumbuh cepat, bandingkan hasil baginya: pola perkalian, atau perkalian lalu penjumlahan.',
        'Jika deret naik-turun, pisahkan bilangan di urutan ganjil dan di urutan genap; bisa jadi itu dua deret yang diselang-seling.',
        'Periksa apakah setiap bilangan adalah jumlah dua bilangan sebelumnya, atau bilangan kuadrat dan pangkat tiga.',
        'Sebelum memilih jawaban, uji pola yang Anda temukan pada semua bilangan, bukan hanya dua atau tiga yang pertama.',
      ],
      tautan: [{ label: 'Latihan psikotes numerik', path: '/psikotes/numerik' }],
    },
    {
      judul: 'Pola selisih tetap dan selisih bertingkat',
      paragraf: [
        `Contoh pertama: ${soalDeret(SELISIH_TETAP)} Selisih setiap bilangan dengan bilangan sebelumnya selalu 5, jadi bilangan berikutnya ${jawabanDeret(SELISIH_TETAP)}.`,
        `Contoh kedua: ${soalDeret(SELISIH_BERTINGKAT)} Selisihnya berturut-turut 1, 2, 3, 4, dan 5. Selisih itu sendiri naik satu setiap langkah, sehingga langkah berikutnya 6 dan jawabannya ${jawabanDeret(SELISIH_BERTINGKAT)}.`,
        'Selisih bertingkat bisa lebih dari dua tingkat. Jika selisih pertama belum berpola dan selisih kedua juga belum, periksa juga kemungkinan lain sebelum menghitung tingkat ketiga: soal psikotes jarang serumit itu.',
      ],
    },
    {
      judul: 'Pola perkalian dan pola campuran',
      paragraf: [
        `Bilangan yang berlipat dengan cepat biasanya mengikuti perkalian. Pada ${soalDeret(KALI_TETAP)} setiap bilangan adalah dua kali bilangan sebelumnya, jadi jawabannya ${jawabanDeret(KALI_TETAP)}.`,
        `Pola campuran menggabungkan dua operasi. Pada ${soalDeret(KALI_TAMBAH)} setiap bilangan adalah dua kali bilangan sebelumnya ditambah 1 (3 × 2 + 1 = 7, 7 × 2 + 1 = 15), sehingga jawabannya ${jawabanDeret(KALI_TAMBAH)}.`,
        'Ciri pola campuran: selisihnya sendiri ikut berlipat. Pada contoh tadi selisihnya 2, 4, 8, 16, tanda bahwa ada perkalian dengan dua di baliknya.',
      ],
    },
    {
      judul: 'Deret berselang',
      paragraf: [
        `Deret yang naik-turun tidak beraturan sering terdiri dari dua deret yang diselang-seling. Pada ${soalDeret(BERSELANG)} bilangan di urutan ganjil adalah 5, 7, 9 (naik 2), sedangkan di urutan genap 20, 17, 14 (turun 3).`,
        `Bilangan yang ditanyakan berada di urutan ketujuh, yaitu urutan ganjil, sehingga jawabannya 9 + 2 = ${jawabanDeret(BERSELANG)}. Perhatikan urutan yang ditanyakan: kesalahan yang sering terjadi adalah melanjutkan deret yang salah.`,
      ],
    },
    {
      judul: 'Pola dari dua suku sebelumnya dan bilangan khusus',
      paragraf: [
        `Pada ${soalDeret(JUMLAH_DUA_SUKU)} setiap bilangan adalah jumlah dua bilangan sebelumnya (8 + 13 = 21), sehingga jawabannya 13 + 21 = ${jawabanDeret(JUMLAH_DUA_SUKU)}.`,
        `Deret ${soalDeret(KUADRAT)} adalah kuadrat dari 1, 2, 3, 4, dan 5, jadi bilangan berikutnya 6 × 6 = ${jawabanDeret(KUADRAT)}. Mengenali bilangan kuadrat dan pangkat tiga dengan cepat sangat membantu di sini.`,
        'Perhatikan bahwa deret jumlah dua suku di atas dan contoh selisih bertingkat sama-sama diawali 2, 3, 5, 8. Empat bilangan pertama bisa cocok dengan lebih dari satu pola; itulah sebabnya pola harus diuji pada semua bilangan yang diberikan.',
      ],
    },
    {
      judul: 'Deret huruf',
      paragraf: [
        'Deret huruf dikerjakan dengan mengubah setiap huruf menjadi urutannya dalam abjad (A = 1, B = 2, dan seterusnya), mencari polanya seperti deret angka, lalu mengubah hasilnya kembali menjadi huruf.',
        `Contoh: ${soalDeret(HURUF)} Urutannya 1, 3, 6, 10, 15, dengan selisih 2, 3, 4, 5. Langkah berikutnya 6, jadi bilangannya 21 dan hurufnya ${jawabanDeret(HURUF)}. Hafalkan beberapa patokan seperti E = 5, J = 10, O = 15, T = 20 agar tidak perlu menghitung dari A setiap kali.`,
      ],
    },
    {
      judul: 'Membagi waktu dan berlatih',
      paragraf: [
        'Tentukan batas untuk setiap soal sebelum mulai, misalnya dengan membagi waktu bagian itu dengan jumlah soalnya. Jika pola belum terlihat setelah urutan pemeriksaan selesai, tandai soalnya, lanjutkan, dan kembali jika waktu masih ada.',
        'Latihan paling berguna adalah latihan berwaktu, diikuti pemeriksaan soal yang salah: pola apa yang terlewat, dan di langkah mana Anda seharusnya menemukannya. Dengan begitu urutan pemeriksaan menjadi kebiasaan.',
      ],
      tautan: [
        { label: 'Strategi Mengatur Waktu', path: guidePath('strategi-mengatur-waktu-saat-psikotes') },
        { label: 'Latihan psikotes numerik', path: '/psikotes/numerik' },
        { label: 'Latihan psikotes logika', path: '/psikotes/logika' },
      ],
    },
  ],
  faq: [
    {
      tanya: 'Bagaimana jika ada dua pola yang sama-sama cocok?',
      jawab:
        'Uji keduanya pada semua bilangan yang diberikan; sering hanya satu yang cocok sampai akhir. Jika keduanya tetap cocok, lihat pilihan jawaban: biasanya hanya salah satu hasilnya yang tersedia.',
    },
    {
      tanya: 'Perlukah menghafal bilangan kuadrat dan pangkat tiga?',
      jawab:
        'Sangat membantu. Kuadrat 1 sampai 20 dan pangkat tiga 1 sampai 10 cukup untuk sebagian besar soal, begitu juga perpangkatan dua (2, 4, 8, 16, 32, 64, 128).',
    },
    {
      tanya: 'Bolehkah mencoret-coret saat mengerjakan?',
      jawab:
        'Pada tes tertulis biasanya tersedia kertas buram atau ruang kosong di lembar soal; ikuti aturan pengawas. Pada tes daring, siapkan kertas hanya jika diizinkan. Latihlah juga menghitung selisih di kepala untuk deret yang sederhana.',
    },
    {
      tanya: 'Berapa lama waktu yang wajar untuk satu soal?',
      jawab:
        'Bagi waktu bagian itu dengan jumlah soalnya. Misalnya 20 soal dalam 10 menit berarti rata-rata 30 detik per soal. Soal yang mudah selesaikan lebih cepat agar ada sisa waktu untuk yang sulit.',
    },
  ],
  diterbitkan: '2026-10-18',
  diperbarui: '2026-10-18',
};
