/*
 * Returns the fixed Indonesian page texts for the cube-net set: a title and description promising
 * 40 practice questions, a heading, an introduction, four solving steps, two common mistakes and
 * two questions with answers.
 */
#include "jaring_benda/jaring_benda.h"

namespace lumra::spatial {

// The steps go from quick eliminations to folding. First cross out the squares touching the key,
// then look for a square in line with it and one square apart, then for the Z pattern, and for
// long nets fold the rest up around the key as the base. The FAQ's count of 11 nets excludes
// turned and mirrored copies. The designated initializers must follow the field order of SetTexts,
// as C++20 requires.
SetTexts JaringBenda::Texts() const {
  return {
      .title = "Cara Mengerjakan Soal Jaring-jaring Kubus Psikotes + 40 Latihan",
      .description =
          "Cara cepat menentukan sisi yang berhadapan pada jaring-jaring kubus, "
          "lengkap dengan 40 soal latihan dan pembahasan bergambar.",
      .h1 = "Cara Mengerjakan Soal Jaring-jaring Kubus",
      .intro =
          "Soal jaring-jaring meminta Anda membayangkan enam persegi dilipat menjadi kubus, "
          "lalu menentukan sisi mana yang saling berhadapan. Kuncinya bukan membayangkan "
          "seluruh kubus sekaligus, melainkan memakai beberapa aturan lipat yang selalu "
          "berlaku dan mencoret sisi yang pasti bersebelahan.",
      .metode =
          {
              "Tandai persegi kunci, lalu coret semua persegi yang menempel langsung padanya di "
              "jaring: persegi itu pasti menjadi sisi tegak di sekeliling kunci, bukan lawannya.",
              "Cari persegi yang segaris dengan kunci dan dipisahkan tepat satu persegi: dua "
              "persegi seperti itu selalu berhadapan.",
              "Jika tidak ada yang segaris, cari pola Z (kunci, dua persegi berbelok, lalu "
              "persegi berikutnya searah semula): ujung-ujung Z selalu berhadapan.",
              "Untuk jaring yang panjang, jadikan kunci alas dan lipat persegi lain ke atas satu "
              "per satu; sisi yang tersisa setelah empat sisi tegak terisi adalah tutupnya.",
          },
      .kesalahanUmum =
          {
              "Menganggap persegi yang letaknya paling jauh dari kunci di jaring pasti "
              "berhadapan; setelah dilipat, persegi di ujung jaring sering justru bersebelahan.",
              "Menganggap dua persegi yang bersudut (membentuk huruf L) berhadapan; persegi yang "
              "hanya bertemu di sudut akan bersebelahan setelah dilipat.",
          },
      .faq =
          {
              {"Berapa banyak bentuk jaring-jaring kubus yang ada?",
               "Ada 11 bentuk jaring-jaring kubus yang berbeda (tidak menghitung hasil putar dan "
               "cerminnya). Di psikotes, bentuk itu sering diputar atau dicerminkan, jadi "
               "pahami aturannya, jangan menghafal gambarnya."},
              {"Apakah saya harus membayangkan seluruh kubus?",
               "Tidak perlu. Cukup tentukan satu pasangan berhadapan dengan aturan segaris atau "
               "pola Z, lalu coret sisi yang bersebelahan. Cara ini lebih cepat dan jarang "
               "keliru dibanding memutar kubus di kepala."},
          },
  };
}

}  // namespace lumra::spatial
