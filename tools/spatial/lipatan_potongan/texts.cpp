/*
 * Supplies the fixed Indonesian page text for the folded-paper set: title, description, heading,
 * introduction, method steps, common mistakes and two FAQ answers. None of it depends on a
 * generated question, so every call returns the same text.
 */
#include "lipatan_potongan/lipatan_potongan.h"

namespace lumra::spatial {

// Built with designated initializers, so the fields must follow the declaration order of SetTexts.
// The method steps match what Make writes in each explanation: reopen folds from the last, mirror
// each hole across the fold line, and expect the count to double per fold. The two common mistakes
// correspond to the "disalin" and "lipatan_terlewat" distractors.
SetTexts LipatanPotongan::Texts() const {
  return {
      .title = "Soal Lipatan Kertas dan Potongan Psikotes: Cara Membuka Lipatan di Kepala",
      .description =
          "Cara menentukan letak lubang setelah kertas terlipat dilubangi lalu "
          "dibuka, dengan 40 soal latihan dan pembahasan langkah demi langkah.",
      .h1 = "Soal Lipatan dan Potongan Kertas",
      .intro =
          "Selembar kertas dilipat dua atau tiga kali, lalu dilubangi menembus semua "
          "lapisannya. Anda diminta menebak pola lubang setelah kertas dibuka. Soal ini "
          "terasa sulit jika dibayangkan sekaligus, tetapi mudah jika lipatan dibuka satu "
          "per satu dengan aturan cermin.",
      .metode =
          {
              "Catat urutan lipatan dan arah setiap lipatan; lipatan dibuka dengan urutan "
              "terbalik, mulai dari lipatan terakhir.",
              "Saat membuka satu lipatan, cerminkan setiap lubang terhadap garis lipat itu: "
              "jaraknya ke garis lipat tetap sama, hanya berpindah ke sisi seberang.",
              "Setiap lipatan yang dibuka menggandakan jumlah lubang; hitung jumlah akhirnya "
              "(misalnya 1 lubang dengan 3 lipatan menjadi 8) untuk mencoret pilihan dengan cepat.",
              "Periksa pilihan yang tersisa: pola yang benar simetris terhadap setiap garis lipat "
              "yang pernah dibuat.",
          },
      .kesalahanUmum =
          {
              "Menggeser lubang ke sisi seberang tanpa mencerminkannya, sehingga lubang yang "
              "dekat garis lipat berpindah jauh dari garis itu.",
              "Lupa membuka satu lipatan, biasanya lipatan pertama, sehingga jumlah lubangnya "
              "hanya setengah dari yang seharusnya.",
          },
      .faq =
          {
              {"Mengapa lipatan dibuka dari yang terakhir?",
               "Karena lipatan terakhir berada paling atas. Membukanya lebih dulu mengembalikan "
               "kertas ke keadaan sebelum lipatan itu, persis seperti saat Anda membukanya "
               "dengan tangan."},
              {"Bagaimana jika lubang tepat berada di garis lipat?",
               "Pada soal di sini lubang selalu berada di dalam satu kotak, tidak di garis "
               "lipat. Jika di soal lain lubang terpotong garis lipat, hasilnya satu lubang utuh "
               "yang melintasi garis itu, bukan dua lubang."},
          },
  };
}

}  // namespace lumra::spatial
