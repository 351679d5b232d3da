/*
 * Supplies the Indonesian page texts for set 4: a title, description, heading and introduction,
 * then method steps, common mistakes and two questions with answers. The rules they teach are the
 * ones Drive applies, so a change to how Drive treats a link kind should be matched here.
 */
#include "roda_sabuk/roda_sabuk.h"

namespace lumra::spatial {

// The parity answer follows from Drive flipping direction once per crossed belt or gear link. The
// middle-size answer follows from the per-link ratios cancelling: sizes 2, 3, 1 give 2/3 · 3/1 = 2
// turns, while a shaft link keeps its ratio and stops the cancelling. The 40 in the description
// matches kQuestionsPerSet.
SetTexts RodaSabuk::Texts() const {
  return {
      .title = "Soal Arah Putaran Roda, Sabuk, dan Roda Gigi Psikotes",
      .description =
          "Aturan arah dan kecepatan putaran pada rangkaian roda bersabuk, sabuk "
          "menyilang, dan roda gigi, dengan 40 soal latihan berpembahasan.",
      .h1 = "Soal Arah Putaran Roda, Sabuk, dan Roda Gigi",
      .intro =
          "Soal mekanik sederhana ini menampilkan beberapa roda yang dihubungkan sabuk atau "
          "saling bersinggungan sebagai roda gigi. Satu roda diputar, dan Anda menentukan "
          "arah serta banyaknya putaran roda terakhir. Cukup dua aturan untuk arah dan satu "
          "aturan untuk kecepatan.",
      .metode =
          {
              "Mulai dari roda penggerak dan telusuri rangkaian satu sambungan demi satu "
              "sambungan, jangan melompat langsung ke roda terakhir.",
              "Tentukan arah: sabuk terbuka mempertahankan arah, sedangkan sabuk menyilang dan "
              "roda gigi yang bersinggungan membalik arah.",
              "Tentukan putaran: kalikan dengan ukuran roda asal dibagi ukuran roda tujuan "
              "(jari-jari untuk sabuk, jumlah gigi untuk roda gigi); roda kecil berputar lebih "
              "sering.",
              "Roda yang terpasang pada satu poros berputar bersama: arah dan jumlah putarannya "
              "sama walaupun ukurannya berbeda.",
          },
      .kesalahanUmum =
          {
              "Menganggap semua sabuk mempertahankan arah; sabuk yang menyilang membalik arah, "
              "sama seperti roda gigi.",
              "Membalik perbandingan ukuran, misalnya mengira roda besar berputar lebih cepat "
              "daripada roda kecil yang memutarnya.",
          },
      .faq =
          {
              {"Bagaimana cara cepat menentukan arah pada rangkaian panjang?",
               "Hitung banyaknya pembalik arah (sabuk menyilang dan pasangan roda gigi) antara "
               "roda penggerak dan roda yang ditanya. Jika jumlahnya genap, arahnya sama dengan "
               "roda penggerak; jika ganjil, arahnya berlawanan."},
              {"Apakah ukuran roda di tengah rangkaian memengaruhi kecepatan roda terakhir?",
               "Pada rangkaian tanpa poros bersama, tidak: perbandingannya hanya roda pertama "
               "dibagi roda terakhir. Begitu ada dua roda pada satu poros, ukuran keduanya ikut "
               "menentukan, jadi hitung per sambungan."},
          },
  };
}

}  // namespace lumra::spatial
