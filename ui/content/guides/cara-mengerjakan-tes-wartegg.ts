import { guidePath, type Guide } from '../formats';

export const guideWartegg: Guide = {
  jenis: 'panduan',
  slug: 'cara-mengerjakan-tes-wartegg',
  nama: 'Tes Wartegg',
  title: 'Tes Wartegg: Cara Mengerjakan 8 Kotak dan Aturannya',
  description:
    'Isi delapan kotak tes Wartegg, aturan yang biasa diberikan, tema yang lazim dikaitkan dengan tiap kotak, dan cara mengerjakannya dengan tenang dalam waktu terbatas.',
  h1: 'Tes Wartegg: Cara Mengerjakan 8 Kotak dan Aturannya',
  intro:
    'Tes Wartegg meminta Anda melanjutkan delapan tanda kecil menjadi gambar. Tidak ada gambar yang benar atau salah, tetapi ada aturan yang perlu diikuti dan kebiasaan yang membuat hasil Anda sulit dibaca. Panduan ini membahas keduanya.',
  bagian: [
    {
      judul: 'Apa itu tes Wartegg',
      paragraf: [
        'Tes Wartegg dikembangkan oleh psikolog Jerman Ehrig Wartegg. Lembar tesnya berisi delapan kotak, dan di setiap kotak sudah ada tanda kecil: titik, garis, atau lengkungan. Tugas Anda adalah membuat gambar di setiap kotak dengan memanfaatkan tanda tersebut.',
        'Wartegg termasuk tes proyektif. Psikolog tidak menilai keindahan gambar, tetapi membaca cara Anda mengolah setiap tanda, isi gambar, urutan pengerjaan, dan kesan keseluruhan dari kedelapan kotak. Hasilnya selalu dibaca bersama tes lain.',
      ],
    },
    {
      judul: 'Isi kedelapan kotak',
      paragraf: ['Setiap kotak memuat tanda yang berbeda. Mengenalnya lebih dulu membuat Anda tidak kaget saat lembar dibagikan:'],
      butir: [
        'Kotak 1: satu titik kecil di tengah.',
        'Kotak 2: garis kecil bergelombang.',
        'Kotak 3: tiga garis tegak yang makin tinggi.',
        'Kotak 4: persegi kecil berwarna hitam.',
        'Kotak 5: dua garis miring yang belum bertemu.',
        'Kotak 6: satu garis mendatar dan satu garis tegak yang terpisah.',
        'Kotak 7: titik-titik yang membentuk setengah lingkaran.',
        'Kotak 8: satu garis lengkung besar.',
      ],
    },
    {
      judul: 'Aturan yang biasa diberikan',
      paragraf: [
        'Instruksi bisa sedikit berbeda antarpenyelenggara, jadi dengarkan penjelasan pengawas sampai selesai. Aturan yang paling sering diberikan adalah sebagai berikut:',
      ],
      butir: [
        'Buat gambar di setiap kotak, dan jadikan tanda yang sudah ada sebagai bagian dari gambar.',
        'Anda boleh mengerjakan kotak dalam urutan apa pun, tetapi tuliskan nomor urutan pengerjaannya.',
        'Beri judul atau keterangan singkat untuk setiap gambar di tempat yang disediakan.',
        'Gunakan pensil, dan selesaikan kedelapan kotak dalam waktu yang diberikan.',
      ],
    },
    {
      judul: 'Tema yang lazim dikaitkan dengan tiap kotak',
      paragraf: [
        'Dalam literatur tes Wartegg, setiap kotak sering dikaitkan dengan tema tertentu. Kaitan ini adalah bahan tafsiran psikolog yang dibaca bersama seluruh gambar, bukan kunci jawaban. Mengetahuinya berguna agar Anda paham mengapa tanda perlu diolah dengan sungguh-sungguh; gambar yang dipaksakan agar tampak ideal biasanya justru terlihat janggal jika dibaca bersama kotak lain dan tes lain.',
        'Tema yang sering disebut untuk tiap kotak:',
      ],
      butir: [
        'Kotak 1: gambaran tentang diri.',
        'Kotak 2: perasaan dan kehangatan.',
        'Kotak 3: ambisi dan arah perkembangan.',
        'Kotak 4: cara menghadapi beban atau masalah.',
        'Kotak 5: dorongan dan energi untuk bertindak.',
        'Kotak 6: cara berpikir rasional dan menyatukan hal yang terpisah.',
        'Kotak 7: kepekaan dan ketelitian.',
        'Kotak 8: hubungan dengan orang lain dan rasa aman.',
      ],
    },
    {
      judul: 'Cara mengerjakan dengan tenang',
      paragraf: ['Waktu tes Wartegg biasanya singkat, jadi bekerjalah dengan langkah yang jelas:'],
      butir: [
        'Lihat kedelapan kotak sebentar sebelum mulai menggambar.',
        'Mulailah dari kotak yang idenya paling cepat muncul; catat nomor urutannya.',
        'Jadikan tanda sebagai bagian gambar: jangan dihapus, ditutupi, atau dibiarkan terpisah.',
        'Gambarlah benda, pemandangan, atau makhluk yang nyata dan mudah dikenali.',
        'Pastikan setiap kotak terisi dan diberi judul sebelum waktu habis.',
      ],
    },
    {
      judul: 'Contoh ide untuk tiap tanda',
      paragraf: [
        'Ide berikut hanya contoh agar Anda tidak kehabisan gagasan, bukan jawaban yang dinilai lebih baik. Pilih gambar yang alami bagi Anda.',
      ],
      butir: [
        'Titik: bola, mata, bunga, atau matahari.',
        'Garis bergelombang: ombak, rambut, atau bendera yang berkibar.',
        'Tiga garis tegak: gedung bertingkat, anak tangga, atau diagram batang.',
        'Persegi hitam: jendela, kotak hadiah, atau roda gigi.',
        'Dua garis miring: atap rumah, jalan menuju kejauhan, atau layang-layang.',
        'Garis mendatar dan tegak: meja, rambu, atau bingkai pintu.',
        'Setengah lingkaran titik-titik: kalung, kolam, atau wajah yang tersenyum.',
        'Garis lengkung besar: bukit, pelangi, atau payung.',
      ],
    },
    {
      judul: 'Kesalahan yang sering terjadi',
      paragraf: ['Hindari kebiasaan yang membuat hasil sulit dibaca atau dianggap tidak mengikuti instruksi:'],
      butir: [
        'Membiarkan kotak kosong karena terlalu lama di kotak lain.',
        'Mengabaikan atau menghapus tanda yang sudah ada.',
        'Hanya menulis kata atau membuat coretan tanpa bentuk.',
        'Menggambar hal yang sama di hampir semua kotak.',
        'Lupa menulis nomor urutan atau judul gambar.',
      ],
      tautan: [
        { label: 'Tes Menggambar Pohon, Orang, dan Rumah', path: guidePath('tes-menggambar-pohon-orang-dan-rumah-psikotes') },
        { label: 'Jenis-jenis Tes Psikotes Kerja', path: guidePath('jenis-jenis-tes-psikotes-kerja') },
      ],
    },
  ],
  faq: [
    {
      tanya: 'Apakah gambar saya harus bagus?',
      jawab:
        'Tidak. Kemampuan menggambar tidak dinilai. Gambar sederhana yang jelas bentuknya dan memanfaatkan tanda sudah cukup.',
    },
    {
      tanya: 'Bolehkah mengerjakan kotak tidak berurutan?',
      jawab:
        'Umumnya boleh, dan urutan yang Anda pilih justru ikut dicatat. Tuliskan nomor urutan pengerjaan di setiap kotak sesuai instruksi.',
    },
    {
      tanya: 'Berapa lama waktu yang diberikan?',
      jawab:
        'Waktunya ditentukan penyelenggara dan biasanya tidak panjang untuk delapan kotak. Karena itu jangan berlama-lama di satu kotak; selesaikan semuanya lebih dulu, baru tambahkan detail jika masih ada waktu.',
    },
    {
      tanya: 'Bolehkah memutar kertas saat menggambar?',
      jawab:
        'Tanyakan kepada pengawas sebelum mulai, karena aturannya bisa berbeda. Jika tidak ada larangan, yang penting gambar dan judulnya tetap mudah dikenali.',
    },
  ],
  diterbitkan: '2026-10-02',
  diperbarui: '2026-10-02',
};
