import type { ArticleCategory } from '../formats';

// The article categories: breadcrumbs and the catalogue headers take their names from here.

export const psikotesCategory: ArticleCategory = {
  slug: 'psikotes',
  nama: 'Psikotes',
  h1: 'Artikel Psikotes',
  path: '/artikel/psikotes',
  intro:
    'Kumpulan panduan untuk menghadapi psikotes seleksi kerja: mengenal jenis-jenis tesnya, cara mengerjakan tiap bentuk soal, dan menyiapkan diri sebelum hari tes. Setiap jenis soal kemampuan spasial juga dilengkapi latihan berpembahasan.',
  title: 'Artikel Psikotes: Panduan Persiapan dan Latihan Soal',
  description: 'Panduan persiapan psikotes kerja dan latihan soal kemampuan spasial lengkap dengan pembahasan.',
};

export const spasialCategory: ArticleCategory = {
  slug: 'spasial',
  nama: 'Kemampuan Spasial',
  h1: 'Artikel Psikotes Kemampuan Spasial',
  path: '/artikel/psikotes/spasial',
  intro:
    'Soal spasial menguji kemampuan membayangkan bentuk yang diputar, dilipat, disusun, atau dilihat dari sisi lain. Setiap artikel membahas satu jenis soal: cara mengerjakannya, kesalahan yang sering terjadi, dan empat puluh soal latihan beserta pembahasannya.',
  title: 'Soal Psikotes Kemampuan Spasial per Jenis dan Pembahasannya',
  description: 'Latihan soal spasial psikotes per jenis, masing-masing dengan cara mengerjakan dan pembahasan tiap soal.',
};

export const panduanCategory: ArticleCategory = {
  slug: 'panduan',
  nama: 'Panduan Persiapan',
  h1: 'Panduan Persiapan Psikotes',
  path: '/artikel/psikotes/panduan',
  intro:
    'Psikotes lebih mudah dihadapi jika Anda tahu apa yang akan diminta. Panduan berikut menjelaskan bentuk tes yang lazim dipakai dalam seleksi kerja, cara mengerjakannya, pembagian waktu, dan persiapan sejak sehari sebelum tes.',
  title: 'Panduan Persiapan Psikotes Kerja',
  description: 'Panduan mengenal jenis tes psikotes kerja, cara mengerjakannya, dan persiapan sebelum hari tes.',
};
