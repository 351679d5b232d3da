import { guidePath, type Guide } from '../formats';

export const guideHariH: Guide = {
  jenis: 'panduan',
  slug: 'persiapan-psikotes-sehari-sebelum-dan-hari-h',
  nama: 'Persiapan Sehari Sebelum dan Hari-H',
  title: 'Persiapan Psikotes: Sehari Sebelum hingga Hari-H',
  description:
    'Daftar yang perlu dipastikan sehari sebelum psikotes, barang yang dibawa, cara menjaga tenaga, dan apa yang dilakukan sejak pagi hari-H sampai tes selesai, termasuk untuk tes daring.',
  h1: 'Persiapan Psikotes: Sehari Sebelum hingga Hari-H',
  intro:
    'Latihan berminggu-minggu bisa sia-sia karena hal kecil di hari tes: terlambat, pensil tumpul, atau kurang tidur. Panduan ini berisi apa yang perlu dipastikan sejak sehari sebelum tes sampai Anda keluar dari ruangan, agar tenaga dan perhatian Anda tercurah pada soal.',
  bagian: [
    {
      judul: 'Sehari sebelum: pastikan informasinya',
      paragraf: [
        'Baca ulang undangan tes dan catat hal-hal pentingnya. Jika ada yang belum jelas, tanyakan kepada panitia sehari sebelumnya, bukan di pagi hari tes.',
      ],
      butir: [
        'Tanggal, jam mulai, dan jam Anda harus sudah hadir.',
        'Alamat lengkap, gedung, dan ruangan; rute dan perkiraan waktu tempuh.',
        'Ketentuan pakaian dan dokumen yang harus dibawa.',
        'Untuk tes daring: tautan, aplikasi yang dipakai, dan waktu masuk.',
      ],
    },
    {
      judul: 'Barang yang perlu disiapkan',
      paragraf: ['Siapkan semuanya di satu tas pada malam sebelumnya, sesuai daftar dari panitia. Yang biasanya dibutuhkan:'],
      butir: [
        'Beberapa pensil 2B yang sudah diraut, penghapus, dan rautan.',
        'Pulpen untuk mengisi data diri jika diminta.',
        'Kartu identitas, kartu peserta atau undangan, dan dokumen lain yang diminta.',
        'Jam tangan biasa jika diizinkan.',
        'Air minum dan makanan ringan untuk jeda.',
      ],
    },
    {
      judul: 'Latihan ringan, bukan belajar semalaman',
      paragraf: [
        'Sehari sebelum tes bukan waktunya mempelajari jenis soal baru. Kerjakan beberapa soal ringan untuk menjaga irama, misalnya satu set deret angka atau beberapa lajur penjumlahan, lalu berhenti.',
        'Baca ulang catatan singkat tentang aturan tiap tes: arah penjumlahan Kraepelin, cara mengisi kolom pada tes kepribadian, dan instruksi tes menggambar. Mengingat aturan lebih berguna malam itu daripada mengejar soal sebanyak-banyaknya.',
      ],
      tautan: [
        { label: 'Jenis-jenis Tes Psikotes Kerja', path: guidePath('jenis-jenis-tes-psikotes-kerja') },
        { label: 'Soal Deret Angka', path: guidePath('cara-mengerjakan-soal-deret-angka-psikotes') },
      ],
    },
    {
      judul: 'Tidur, makan, dan tenaga',
      paragraf: [
        'Psikotes bisa berlangsung beberapa jam dan menuntut konsentrasi terus-menerus, terutama pada tes Pauli atau Kraepelin. Tidurlah cukup pada malam sebelumnya dan jangan begadang untuk belajar.',
        'Sarapan sebelum berangkat, dengan makanan yang biasa Anda makan. Minum secukupnya, dan jangan mencoba minuman atau suplemen yang belum pernah Anda coba di hari penting seperti ini.',
      ],
    },
    {
      judul: 'Pagi hari-H',
      paragraf: [
        'Berangkatlah lebih awal dari perkiraan waktu tempuh, agar macet atau salah jalan tidak membuat Anda tiba dengan terburu-buru. Tiba lebih awal juga memberi waktu untuk ke toilet, menemukan ruangan, dan menenangkan diri.',
        'Sebelum masuk ruangan, matikan atau senyapkan ponsel sesuai aturan, dan pastikan alat tulis mudah dijangkau.',
      ],
    },
    {
      judul: 'Selama tes',
      paragraf: ['Sebagian besar kesalahan di ruang tes terjadi karena terburu-buru sebelum instruksi selesai dibacakan:'],
      butir: [
        'Dengarkan instruksi dan contoh setiap tes sampai selesai.',
        'Tanyakan hal yang belum jelas sebelum tes dimulai, bukan di tengah pengerjaan.',
        'Isi data diri dengan lengkap dan benar di setiap lembar jawaban.',
        'Perhatikan sisa waktu setiap bagian dan jangan terpaku pada satu soal.',
        'Jangan melihat pekerjaan peserta lain; kecepatan mereka tidak ada hubungannya dengan hasil Anda.',
      ],
      tautan: [{ label: 'Strategi Mengatur Waktu', path: guidePath('strategi-mengatur-waktu-saat-psikotes') }],
    },
    {
      judul: 'Psikotes daring dari rumah',
      paragraf: [
        'Jika tes dilakukan secara daring, siapkan ruangan yang tenang dan terang, dan beri tahu orang di rumah agar tidak mengganggu selama tes. Periksa perangkat sehari sebelumnya: daya baterai atau pengisi daya, koneksi internet, kamera, mikrofon, dan peramban atau aplikasi yang diminta.',
        'Siapkan cadangan, misalnya paket data di ponsel, jika koneksi utama terputus. Baca aturan pengawasan daring dengan teliti: banyak tes melarang membuka jendela lain atau meninggalkan kamera selama pengerjaan.',
      ],
    },
  ],
  faq: [
    {
      tanya: 'Pakaian apa yang sebaiknya dipakai?',
      jawab:
        'Ikuti ketentuan di undangan. Jika tidak ada, pilih pakaian rapi dan sopan yang nyaman dipakai duduk lama, misalnya kemeja dan celana atau rok kain.',
    },
    {
      tanya: 'Bolehkah bertanya kepada pengawas?',
      jawab:
        'Boleh, dan sebaiknya dilakukan sebelum tes dimulai, saat instruksi dibacakan. Pertanyaan tentang cara mengerjakan lebih baik diajukan daripada menebak aturan yang keliru.',
    },
    {
      tanya: 'Bagaimana jika saya terlambat?',
      jawab:
        'Hubungi panitia secepatnya melalui kontak di undangan dan jelaskan keadaan Anda. Kebijakan tentang peserta yang terlambat berbeda-beda, jadi jangan berasumsi Anda pasti ditolak atau pasti diterima.',
    },
    {
      tanya: 'Apa yang sebaiknya dilakukan setelah tes?',
      jawab:
        'Istirahatlah. Jika masih ada tahap seleksi lain, catat tes mana yang terasa paling berat selagi masih ingat, agar latihan berikutnya lebih terarah.',
    },
  ],
  diterbitkan: '2026-09-25',
  diperbarui: '2026-09-25',
};
