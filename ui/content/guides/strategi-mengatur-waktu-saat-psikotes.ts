import { guidePath, type Guide } from '../formats';

export const guideMengaturWaktu: Guide = {
  jenis: 'panduan',
  slug: 'strategi-mengatur-waktu-saat-psikotes',
  nama: 'Strategi Mengatur Waktu',
  title: 'Strategi Mengatur Waktu Saat Mengerjakan Psikotes',
  description:
    'Cara menghitung jatah waktu per soal, mengerjakan dalam dua putaran, memutuskan kapan menebak, dan membagi tempo pada tes yang tidak punya jawaban benar.',
  h1: 'Strategi Mengatur Waktu Saat Mengerjakan Psikotes',
  intro:
    'Banyak peserta psikotes sebenarnya mampu menjawab lebih banyak soal daripada yang sempat mereka kerjakan. Waktu habis di satu soal yang sulit, sementara soal mudah di belakangnya tidak tersentuh. Panduan ini membahas cara membagi waktu agar kemampuan Anda benar-benar terlihat di lembar jawaban.',
  bagian: [
    {
      judul: 'Mengapa waktu menentukan hasil',
      paragraf: [
        'Sebagian besar tes kemampuan dinilai dari jumlah jawaban benar dalam batas waktu. Soal yang mudah dan yang sulit biasanya bernilai sama, dan soal yang tidak sempat dikerjakan tidak menambah nilai. Karena itu, menghabiskan waktu lama di satu soal berarti mengorbankan beberapa soal lain.',
        'Batas waktu juga sering dibuat ketat dengan sengaja, sehingga tidak semua peserta bisa menyelesaikan seluruh soal. Tidak selesai bukan berarti gagal; yang penting adalah memanfaatkan waktu untuk soal yang paling mungkin Anda jawab dengan benar.',
      ],
    },
    {
      judul: 'Hitung jatah waktu per soal',
      paragraf: [
        'Begitu tahu jumlah soal dan waktu sebuah bagian, bagi waktunya dengan jumlah soal. Contohnya, 40 soal dalam 20 menit berarti 30 detik per soal, sedangkan 25 soal dalam 15 menit berarti 36 detik per soal.',
        'Tetapkan titik periksa: pada pertengahan waktu, Anda sebaiknya sudah melewati sekitar separuh soal. Jika tertinggal jauh, percepat dengan melewati soal yang memakan waktu.',
      ],
    },
    {
      judul: 'Kerjakan dalam dua putaran',
      paragraf: [
        'Pada putaran pertama, jawab semua soal yang langsung Anda pahami dan tandai soal yang perlu dipikir lebih lama. Pada putaran kedua, kembali ke soal yang ditandai dengan sisa waktu yang ada.',
      ],
      butir: [
        'Jika jalan keluar belum terlihat setelah jatah waktunya lewat, tandai dan lanjutkan.',
        'Jangan kembali ke soal yang ditandai sebelum putaran pertama selesai.',
        'Pada tes daring yang tidak mengizinkan kembali ke soal sebelumnya, putuskan di tempat: jawab dengan tebakan terbaik lalu lanjutkan.',
      ],
    },
    {
      judul: 'Kapan menebak',
      paragraf: [
        'Baca petunjuk penilaian di awal tes. Jika jawaban salah tidak mengurangi nilai, jangan biarkan soal kosong: pada menit terakhir, isi semua soal yang tersisa.',
        'Jika jawaban salah mengurangi nilai, menebak tanpa dasar bisa merugikan. Menebak menjadi masuk akal jika Anda sudah bisa menyingkirkan satu atau dua pilihan yang jelas salah.',
      ],
    },
    {
      judul: 'Waktu pada tes yang tidak punya jawaban benar',
      paragraf: [
        'Tes kecepatan seperti Pauli dan Kraepelin diatur oleh aba-aba, jadi yang Anda atur adalah tempo: mulai dengan kecepatan yang bisa dipertahankan sampai akhir. Pada tes kepribadian, jawab dengan kesan pertama dan jangan berlama-lama di satu nomor. Pada tes menggambar, selesaikan semua gambar lebih dulu sebelum menambah detail.',
      ],
      tautan: [
        { label: 'Tes Pauli dan Kraepelin', path: guidePath('cara-mengerjakan-tes-pauli-dan-kraepelin') },
        { label: 'Tes Kepribadian: DISC, EPPS, PAPI Kostick', path: guidePath('tes-kepribadian-psikotes-disc-epps-papi-kostick') },
        { label: 'Tes Wartegg', path: guidePath('cara-mengerjakan-tes-wartegg') },
      ],
    },
    {
      judul: 'Melatih kecepatan',
      paragraf: [
        'Kecepatan terbentuk dari latihan berwaktu yang diikuti pemeriksaan jawaban. Setelah setiap latihan, lihat soal mana yang salah dan soal mana yang memakan waktu paling lama: itulah jenis soal yang perlu dilatih lagi.',
        'Naikkan tingkat kesulitan secara bertahap, dan latih juga urutan pengerjaan dua putaran agar menjadi kebiasaan saat tes sungguhan.',
      ],
      tautan: [
        { label: 'Psikotes verbal', path: '/psikotes/verbal' },
        { label: 'Psikotes numerik', path: '/psikotes/numerik' },
        { label: 'Psikotes logika', path: '/psikotes/logika' },
        { label: 'Soal spasial per jenis', path: '/artikel/psikotes/spasial' },
      ],
    },
  ],
  faq: [
    {
      tanya: 'Lebih penting cepat atau teliti?',
      jawab:
        'Keduanya, tetapi bobotnya tergantung aturan penilaian. Jika jawaban salah mengurangi nilai, utamakan ketelitian; jika tidak, kejar jumlah soal yang terjawab dengan tetap berhati-hati pada soal yang mudah.',
    },
    {
      tanya: 'Apa yang sebaiknya dilakukan saat waktu tinggal satu menit?',
      jawab:
        'Berhenti memikirkan soal yang sulit. Jika tidak ada pengurangan nilai, isi soal yang masih kosong; jika ada, periksa apakah jawaban sudah tertulis di nomor yang benar.',
    },
    {
      tanya: 'Bagaimana jika di ruangan tidak ada jam?',
      jawab:
        'Bawa jam tangan biasa jika diizinkan, karena jam pintar dan ponsel umumnya dilarang. Jika tidak ada jam sama sekali, perhatikan pengumuman sisa waktu dari pengawas.',
    },
  ],
  diterbitkan: '2026-09-25',
  diperbarui: '2026-09-25',
};
