import { guidePath, type Guide } from '../formats';

export const guideMenggambar: Guide = {
  jenis: 'panduan',
  slug: 'tes-menggambar-pohon-orang-dan-rumah-psikotes',
  nama: 'Tes Menggambar Pohon, Orang, dan Rumah',
  title: 'Tes Menggambar Pohon, Orang, dan Rumah di Psikotes',
  description:
    'Instruksi yang biasa diberikan pada tes menggambar pohon, orang, dan rumah, hal yang diperhatikan psikolog, cara berlatih, dan kesalahan yang sebaiknya dihindari.',
  h1: 'Tes Menggambar Pohon, Orang, dan Rumah di Psikotes',
  intro:
    'Tes menggambar sering membuat peserta cemas karena merasa tidak pandai menggambar. Padahal yang dibaca bukan keindahan gambar, melainkan cara Anda mengikuti instruksi dan mengolah gambar secara utuh. Panduan ini menjelaskan instruksi yang biasa diberikan dan cara mengerjakannya dengan tenang.',
  bagian: [
    {
      judul: 'Tiga tes menggambar yang sering dipakai',
      paragraf: [
        'Tes menggambar pohon (Baum test) dikembangkan oleh Karl Koch. Tes menggambar orang (Draw-A-Person) dikenal lewat karya Karen Machover, dan tes House-Tree-Person yang meminta gambar rumah, pohon, dan orang dikembangkan oleh John Buck.',
        'Ketiganya adalah tes proyektif: tidak ada gambar yang benar atau salah. Psikolog membaca gambar secara keseluruhan dan menghubungkannya dengan hasil tes lain. Satu detail saja tidak menentukan kesimpulan.',
      ],
    },
    {
      judul: 'Alat dan instruksi umum',
      paragraf: [
        'Biasanya Anda menerima kertas HVS polos dan diminta memakai pensil. Setiap gambar dibuat di lembar tersendiri, dan posisi kertas (tegak atau mendatar) sering ditentukan dalam instruksi. Penggaris umumnya tidak dipakai.',
        'Dengarkan instruksi sampai selesai sebelum mulai. Hal-hal kecil seperti boleh tidaknya menghapus, perlu tidaknya menulis keterangan di balik kertas, atau jenis pohon yang diminta sering berbeda antarpenyelenggara.',
      ],
    },
    {
      judul: 'Menggambar pohon',
      paragraf: [
        'Instruksi yang sering diberikan adalah menggambar satu pohon berkayu. Pohon yang tidak bercabang seperti kelapa, pisang, atau bambu sering tidak diperbolehkan; jika ragu, tanyakan kepada pengawas.',
      ],
      butir: [
        'Gambar pohon yang utuh: batang, dahan, ranting, dan daun atau tajuk.',
        'Tunjukkan pangkal batang atau akar yang menjejak tanah.',
        'Buat ukuran yang wajar: tidak terlalu kecil di pojok, tidak terpotong tepi kertas.',
        'Jaga perbandingan batang dan tajuk agar pohon terlihat kokoh.',
      ],
    },
    {
      judul: 'Menggambar orang',
      paragraf: [
        'Gambar orang biasanya diminta lengkap dari kepala sampai kaki. Gambar orang lidi dan gambar bergaya kartun umumnya tidak diterima karena tidak memperlihatkan bentuk tubuh.',
        'Kadang Anda diminta menggambar orang kedua dengan jenis kelamin yang berbeda di lembar lain, atau menuliskan keterangan tentang orang yang Anda gambar, seperti usia dan kegiatannya. Ikuti permintaan itu apa adanya.',
      ],
      butir: [
        'Lengkapi bagian tubuh: kepala, wajah, leher, badan, lengan, tangan, kaki, dan telapak kaki.',
        'Beri pakaian yang wajar.',
        'Jaga proporsi, misalnya panjang lengan dan tungkai terhadap badan.',
      ],
    },
    {
      judul: 'Menggambar rumah',
      paragraf: [
        'Gambarlah rumah yang lengkap: atap, dinding, pintu, dan jendela. Anda boleh menambahkan jalan setapak atau halaman secukupnya, tetapi rumah tetap menjadi bagian utama.',
        'Gambar tidak perlu rumit atau memakai perspektif yang sempurna. Rumah sederhana yang utuh lebih baik daripada gambar besar yang tidak selesai karena waktu habis.',
      ],
    },
    {
      judul: 'Hal yang umumnya diperhatikan psikolog',
      paragraf: [
        'Psikolog melihat gambar sebagai satu kesatuan, antara lain dari sisi berikut. Tidak ada satu ciri yang langsung berarti baik atau buruk; setiap ciri dibaca bersama yang lain.',
      ],
      butir: [
        'Ukuran gambar dan letaknya di kertas.',
        'Tekanan dan kejelasan garis.',
        'Kelengkapan bagian-bagian gambar dan proporsinya.',
        'Detail yang ditambahkan atau justru dihilangkan.',
        'Banyaknya bekas hapusan dan perbaikan.',
      ],
    },
    {
      judul: 'Cara berlatih sebelum tes',
      paragraf: [
        'Berlatihlah menggambar pohon, orang, dan rumah masing-masing dalam waktu beberapa menit, di kertas ukuran yang sama dengan kertas tes. Tujuannya bukan membuat gambar yang indah, tetapi terbiasa menggambar objek yang utuh dengan ukuran dan proporsi yang wajar tanpa banyak menghapus.',
        'Amati pohon dan bangunan di sekitar Anda untuk mengingat bagian-bagiannya. Setelah berlatih, periksa gambar Anda: adakah bagian yang terlupa, atau gambar yang terlalu kecil dan terjepit di satu sisi kertas?',
      ],
      tautan: [
        { label: 'Tes Wartegg', path: guidePath('cara-mengerjakan-tes-wartegg') },
        { label: 'Persiapan Sehari Sebelum dan Hari-H', path: guidePath('persiapan-psikotes-sehari-sebelum-dan-hari-h') },
      ],
    },
    {
      judul: 'Kesalahan yang sering terjadi',
      paragraf: ['Kesalahan berikut sering muncul karena terburu-buru atau tidak mendengarkan instruksi:'],
      butir: [
        'Menggambar jenis pohon yang dilarang dalam instruksi.',
        'Membuat orang lidi, gambar kartun, atau orang tanpa tangan dan kaki.',
        'Gambar terlalu kecil di pojok kertas atau terpotong di tepinya.',
        'Menghapus berulang kali sampai kertas kotor.',
        'Tidak menyelesaikan gambar karena terlalu lama pada detail.',
      ],
    },
  ],
  faq: [
    {
      tanya: 'Saya tidak bisa menggambar. Apakah itu merugikan?',
      jawab:
        'Tidak. Kemampuan seni tidak dinilai. Gambar sederhana yang lengkap dan sesuai instruksi sudah memenuhi apa yang diminta.',
    },
    {
      tanya: 'Bolehkah memakai penghapus?',
      jawab:
        'Ikuti instruksi pengawas. Jika diperbolehkan, pakai seperlunya saja; lebih baik menggambar dengan garis ringan lebih dulu lalu menebalkannya daripada menghapus berkali-kali.',
    },
    {
      tanya: 'Siapa yang sebaiknya saya gambar pada tes menggambar orang?',
      jawab:
        'Kecuali instruksi menentukan lain, Anda bebas menggambar siapa saja. Yang penting orang itu digambar utuh dan wajar, bukan tokoh kartun.',
    },
    {
      tanya: 'Bolehkah menambahkan pemandangan di sekitar gambar?',
      jawab:
        'Boleh secukupnya, misalnya tanah atau halaman. Jangan sampai tambahan itu menyita waktu atau menutupi objek utama yang diminta.',
    },
  ],
  diterbitkan: '2026-10-18',
  diperbarui: '2026-10-18',
};
