/*
 * Supplies the fixed Indonesian page texts for the rotation set: title, description, heading,
 * intro, a four-step method, common mistakes and a short FAQ. The method has the reader line up
 * one feature and check a second to tell turns from mirror images. The FAQ's 30°, 45° and 60° are
 * the extra drawing angles the question maker uses on harder levels.
 */
#include "siluet_berlekuk/siluet_berlekuk.h"

namespace lumra::spatial {

// Designated initializers must follow the member order of SetTexts; members left unnamed are
// value-initialized. The texts do not depend on any generated question.
SetTexts SiluetBerlekuk::Texts() const {
  return {
      .title = "Soal Rotasi Bangun Datar Psikotes: Membedakan Putaran dan Cerminan",
      .description =
          "Cara membedakan bentuk yang diputar dari bentuk yang dicerminkan, dengan "
          "40 soal siluet berlekuk dan pembahasan bergambar.",
      .h1 = "Soal Rotasi Siluet Berlekuk",
      .intro =
          "Pada soal rotasi, satu bentuk contoh dibandingkan dengan beberapa bentuk yang "
          "sudah diputar. Hanya satu yang benar-benar hasil putaran; sisanya adalah "
          "cerminan yang juga diputar, sehingga sekilas tampak sama. Lekuk kecil di tepi "
          "bentuk adalah petunjuk yang paling bisa diandalkan.",
      .metode =
          {
              "Pilih satu ciri yang mudah dikenali pada contoh, misalnya lekuk atau tonjolan "
              "paling ujung, dan satu ciri kedua di dekatnya.",
              "Pada setiap pilihan, putar bentuk di kepala sampai ciri pertama berada di posisi "
              "yang sama seperti pada contoh.",
              "Periksa ciri kedua: jika berada di sisi yang sama seperti contoh, bentuk itu hasil "
              "putaran; jika berada di sisi seberangnya, bentuk itu cerminan.",
              "Sebelum memilih, pastikan jumlah persegi dan letak setiap lekuk juga sama, karena "
              "pilihan pengecoh bisa memindahkan satu lekuk.",
          },
      .kesalahanUmum =
          {
              "Memilih cerminan karena garis besarnya sama; cerminan hanya bisa berimpit dengan "
              "contoh jika kertasnya dibalik, bukan diputar.",
              "Hanya memperhatikan garis luar dan melewatkan lekuk kecil, padahal lekuk itulah "
              "yang membedakan putaran dari cerminan.",
          },
      .faq =
          {
              {"Bagaimana cara cepat membedakan rotasi dan cerminan?",
               "Telusuri tepi bentuk searah jarum jam dan sebutkan urutan cirinya, misalnya "
               "\"lekuk, sudut, tonjolan\". Hasil putaran mempertahankan urutan itu, sedangkan "
               "cerminan membaliknya."},
              {"Apakah bentuk boleh diputar dengan sudut selain 90 derajat?",
               "Boleh. Pada soal yang lebih sulit bentuk diputar 30°, 45°, atau 60°. Caranya sama: "
               "samakan dulu satu ciri, lalu periksa ciri kedua."},
          },
  };
}

}  // namespace lumra::spatial
