// The privacy and terms pages' sections, in the order they are numbered. Each section opens with
// its published paragraph; the paragraphs after it say what this desktop client and its service
// actually keep, so the pages match the product.

export interface LegalSection {
  judul: string;
  paragraf: readonly string[];
}

export const LAST_UPDATED = 'Terakhir diperbarui: 20 Agustus 2026';

export const PRIVACY_SECTIONS: readonly LegalSection[] = [
  {
    judul: 'Pengumpulan Informasi',
    paragraf: [
      'Lumra mengumpulkan informasi dasar pendaftaran seperti nama dan alamat email saat Anda membuat akun. Kami juga menyimpan statistik progres pembelajaran Anda (jawaban, tingkat akurasi, waktu respons, dan streak) guna menyajikan rekomendasi materi adaptif yang presisi.',
      'Selain itu, server Lumra menyimpan riwayat sesi belajar Anda serta koleksi soal yang Anda tulis sendiri atau susun dari materi yang Anda unggah. Jika Anda masuk dengan Google, Lumra memakai nama dan alamat email akun Google Anda untuk membuat atau mencocokkan akun; sandi Google Anda hanya dimasukkan di halaman Google dan tidak pernah diterima oleh Lumra.',
    ],
  },
  {
    judul: 'Keamanan & Penggunaan Data',
    paragraf: [
      'Data pribadi Anda digunakan secara eksklusif untuk personalisasi pembelajaran dan pengelolaan akun. Lumra tidak menjual atau menyewakan informasi pribadi Anda kepada pihak ketiga mana pun. Sandi disimpan menggunakan enkripsi hashing satu arah (bcrypt).',
      'Aplikasi desktop menyimpan sesi masuk Anda sebagai cookie sesi yang dienkripsi dengan kunci milik akun pengguna Anda di komputer ini, sehingga berkas sesi tersebut tidak dapat dibuka oleh pengguna lain atau di komputer lain. Halaman aplikasi tidak menyimpan sandi maupun token di penyimpanan browser, dan cookie sesi dihapus dari komputer saat Anda keluar dari akun. Seluruh komunikasi dengan server Lumra berjalan melalui HTTPS, dan Lumra tidak memuat iklan maupun pelacak iklan pihak ketiga.',
    ],
  },
  {
    judul: 'Masa Tenggang Penghapusan Akun (30 Hari)',
    paragraf: [
      'Jika Anda meminta penghapusan akun, akun akan memasuki masa tenggang (Grace Period) selama 30 hari. Selama periode ini Anda dapat membatalkan permintaan. Setelah 30 hari, seluruh data personal dan progres belajar akan dihapus permanen.',
      'Permintaan penghapusan dapat Anda ajukan sendiri dari halaman Pengaturan Akun dengan memasukkan sandi saat ini.',
    ],
  },
];

export const TERMS_SECTIONS: readonly LegalSection[] = [
  {
    judul: 'Ketentuan Penggunaan',
    paragraf: [
      'Dengan mengakses platform Lumra, Anda menyetujui untuk menggunakan layanan ini sesuai dengan hukum dan peraturan yang berlaku di Republik Indonesia serta aturan penggunaan adil (fair use).',
      'Akun Lumra bersifat pribadi: jaga kerahasiaan sandi Anda dan jangan membagikan akses akun kepada orang lain. Aplikasi desktop memerlukan koneksi internet ke server Lumra untuk masuk, belajar, menyimpan jawaban, dan mengikuti Versus; artikel dan halaman materi di dalam aplikasi dapat dibaca tanpa masuk.',
    ],
  },
  {
    judul: 'Hak Kekayaan Intelektual',
    paragraf: [
      'Soal, pembahasan, gambar latihan, artikel, dan tampilan Lumra dilindungi hak cipta. Anda boleh menggunakannya untuk belajar pribadi, tetapi tidak boleh menyalin, menjual, atau menyebarkannya kembali tanpa izin tertulis dari Lumra.',
      'Soal yang Anda tulis di Soal Saya tetap milik Anda. Jika Anda menawarkannya ke bank soal bersama, Anda mengizinkan Lumra meninjau soal tersebut dan, bila disetujui, menampilkannya kepada pengguna lain.',
    ],
  },
];
