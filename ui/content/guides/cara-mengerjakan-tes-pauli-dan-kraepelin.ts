import { guidePath, type Guide } from '../formats';

/** The worked column of the guide: the digits from top to bottom, and the digits written down. */
export const CONTOH_LAJUR = { angka: [8, 5, 9, 4, 7], ditulis: [3, 4, 3, 1] } as const;

const pasangan = CONTOH_LAJUR.ditulis
  .map((_, i) => `${CONTOH_LAJUR.angka[i]} + ${CONTOH_LAJUR.angka[i + 1]} = ${CONTOH_LAJUR.angka[i] + CONTOH_LAJUR.angka[i + 1]}`)
  .join(', ');

export const guidePauliKraepelin: Guide = {
  jenis: 'panduan',
  slug: 'cara-mengerjakan-tes-pauli-dan-kraepelin',
  nama: 'Tes Pauli dan Kraepelin',
  title: 'Cara Mengerjakan Tes Pauli dan Kraepelin + Tips Latihan',
  description:
    'Aturan mengerjakan tes penjumlahan Pauli dan Kraepelin, contoh satu lajur, aspek yang dinilai, dan cara berlatih agar tempo tetap stabil sampai akhir.',
  h1: 'Cara Mengerjakan Tes Pauli dan Kraepelin',
  intro:
    'Tes Pauli dan Kraepelin hanya meminta Anda menjumlahkan angka satu digit, tetapi dalam jumlah yang sangat banyak dan di bawah aba-aba waktu. Yang diukur bukan kepandaian berhitung, melainkan kecepatan, ketelitian, dan kestabilan kerja Anda dari awal sampai akhir.',
  bagian: [
    {
      judul: 'Apa itu tes Kraepelin dan tes Pauli',
      paragraf: [
        'Tes Kraepelin berasal dari psikiater Jerman Emil Kraepelin, sedangkan tes Pauli adalah pengembangannya oleh psikolog Jerman Richard Pauli. Keduanya memakai lembar berisi lajur-lajur angka satu digit yang harus dijumlahkan berpasangan.',
        'Pada tes Kraepelin, lembarnya terdiri dari puluhan lajur angka. Setiap lajur hanya dikerjakan dalam waktu singkat, lalu Anda pindah ke lajur berikutnya ketika pengawas memberi aba-aba. Tes Pauli memakai lembar yang jauh lebih besar dan berlangsung lebih lama; aba-aba berkala di sana meminta Anda menandai posisi terakhir, bukan pindah lajur. Durasi dan jumlah lajur berbeda antarpenyelenggara, jadi selalu ikuti instruksi yang dibacakan.',
      ],
    },
    {
      judul: 'Aturan pengerjaan',
      paragraf: ['Aturan dasarnya sama pada kedua tes, dengan perbedaan kecil yang akan dicontohkan pengawas sebelum mulai:'],
      butir: [
        'Jumlahkan setiap dua angka yang berdampingan dalam satu lajur.',
        'Tulis hanya angka satuan dari hasilnya: 7 + 8 = 15, yang ditulis 5.',
        'Tulis hasil di antara kedua angka yang dijumlahkan, di tempat yang dicontohkan.',
        'Kerjakan ke arah yang diminta. Kraepelin umumnya dikerjakan dari bawah ke atas dan Pauli dari atas ke bawah, tetapi contoh di lembar Anda yang menentukan.',
        'Pada Kraepelin, pindah ke lajur berikutnya hanya saat aba-aba dan jangan kembali ke lajur sebelumnya. Pada Pauli, buat tanda garis di posisi terakhir setiap kali aba-aba terdengar.',
        'Jika salah menulis, perbaiki dengan cara yang ditunjukkan pengawas; biasanya angka yang salah dicoret lalu angka yang benar ditulis di sampingnya.',
      ],
    },
    {
      judul: 'Contoh mengerjakan satu lajur',
      paragraf: [
        `Misalkan satu lajur berisi angka ${CONTOH_LAJUR.angka.join(', ')} (dari atas ke bawah). Pasangan yang berdampingan adalah ${pasangan}. Yang Anda tulis hanya angka satuannya: ${CONTOH_LAJUR.ditulis.join(', ')}.`,
        'Untuk jumlah sepuluh atau lebih, angka satuannya adalah jumlah itu dikurangi sepuluh. Dengan latihan, Anda tidak lagi memikirkan hasil lengkapnya: melihat 9 dan 4 langsung memunculkan 3.',
      ],
    },
    {
      judul: 'Apa yang dinilai',
      paragraf: [
        'Hasil tes dibaca dari banyaknya penjumlahan yang Anda selesaikan di setiap lajur atau setiap periode, dan dari kesalahan yang Anda buat. Jika jumlah per lajur digambar menjadi grafik, terlihat bagaimana tempo kerja Anda berubah sepanjang tes.',
        'Di Indonesia aspek-aspek yang dibaca sering disebut panker, tianker, janker, dan hanker:',
      ],
      butir: [
        'Kecepatan kerja (panker): rata-rata banyaknya penjumlahan yang diselesaikan.',
        'Ketelitian kerja (tianker): banyaknya kesalahan dan pasangan yang terlewat.',
        'Keajegan kerja (janker): seberapa besar naik-turunnya jumlah dari lajur ke lajur.',
        'Ketahanan kerja (hanker): perubahan tempo dari awal sampai akhir tes.',
      ],
    },
    {
      judul: 'Strategi selama tes',
      paragraf: [
        'Tujuan Anda adalah tempo yang tinggi dan stabil, bukan ledakan kecepatan di awal. Mulailah dengan kecepatan yang sanggup Anda pertahankan sampai akhir.',
      ],
      butir: [
        'Biarkan mata mengikuti ujung pensil, dan tutup angka yang sudah dikerjakan dengan sisi tangan jika itu membantu.',
        'Jangan berhenti untuk memeriksa ulang; kesalahan kecil merugikan lebih sedikit daripada tempo yang terputus.',
        'Begitu aba-aba terdengar, langsung pindah atau beri tanda tanpa menyelesaikan pasangan yang sedang dikerjakan.',
        'Duduk tegak dan pegang pensil dengan ringan agar tangan tidak cepat pegal.',
        'Jangan memperhatikan kecepatan peserta lain.',
      ],
    },
    {
      judul: 'Cara berlatih di rumah',
      paragraf: [
        'Buat lembar latihan sendiri: tulis beberapa lajur angka acak satu digit, atau cetak lembar latihan kosong. Pakai pengatur waktu, pindah lajur setiap kali waktu per lajur habis, lalu hitung berapa pasangan yang selesai dan berapa yang salah di setiap lajur.',
        'Latih dulu penjumlahan pasangan angka satu digit sampai hasilnya muncul tanpa berpikir. Setelah itu, sesekali latih satu sesi penuh sepanjang tes sungguhan untuk membangun daya tahan, dan amati apakah jumlah per lajur Anda tetap stabil.',
      ],
      tautan: [
        { label: 'Strategi Mengatur Waktu', path: guidePath('strategi-mengatur-waktu-saat-psikotes') },
        { label: 'Latihan psikotes numerik', path: '/psikotes/numerik' },
      ],
    },
    {
      judul: 'Kesalahan yang sering terjadi',
      paragraf: ['Kesalahan berikut mudah dihindari jika Anda sudah mengenalnya sebelum tes:'],
      butir: [
        'Menulis hasil lengkap dua digit, padahal yang diminta hanya angka satuan.',
        'Mengerjakan ke arah yang salah atau melompat ke lajur lain sebelum aba-aba.',
        'Terlalu cepat di awal lalu melambat tajam di tengah tes.',
        'Berhenti lama karena ragu pada satu penjumlahan.',
        'Menghapus berulang kali sampai kertas kotor dan waktu terbuang.',
      ],
    },
  ],
  faq: [
    {
      tanya: 'Bolehkah memakai kalkulator atau kertas lain?',
      jawab:
        'Tidak. Tes ini justru mengukur cara Anda bekerja dengan penjumlahan sederhana secara manual, dan semua jawaban ditulis langsung di lembar tes.',
    },
    {
      tanya: 'Apakah saya harus menyelesaikan seluruh lajur?',
      jawab:
        'Tidak perlu. Lajur biasanya dibuat lebih panjang daripada yang sempat diselesaikan dalam waktu yang diberikan. Fokuslah pada tempo yang stabil dan teliti, bukan pada mencapai ujung lajur.',
    },
    {
      tanya: 'Bagaimana jika saya tertinggal satu aba-aba?',
      jawab:
        'Segera lanjutkan sesuai aturan: pindah ke lajur yang seharusnya atau buat tanda di posisi Anda saat itu. Jangan mencoba mengejar dengan melompati pasangan.',
    },
  ],
  diterbitkan: '2026-09-27',
  diperbarui: '2026-09-27',
};
