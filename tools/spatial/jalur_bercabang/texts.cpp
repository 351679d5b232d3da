/*
 * Supplies the fixed Indonesian page copy for the branching-path puzzle set: title, meta
 * description, heading, introduction, tracing method, common mistakes and a short FAQ. None of it
 * depends on a generated puzzle. It restates the premise Make builds: one start, several exits,
 * and gaps that cut every exit but one.
 */
#include "jalur_bercabang/jalur_bercabang.h"

namespace lumra::spatial {

// Returns a fresh SetTexts on each call, built with designated initializers, so any field not
// named keeps its default.
SetTexts JalurBercabang::Texts() const {
  // The metode steps follow the order of the generated explanation: trace forward, strike dead
  // ends, respect gaps, then check by tracing back from the chosen exit.
  return {
      .title = "Soal Menelusuri Jalur dan Labirin Psikotes: Cara Cepat dan Teliti",
      .description =
          "Cara menelusuri jalan bercabang sampai ke pintu keluar tanpa terkecoh "
          "celah, dengan 40 soal latihan dan pembahasan bergambar.",
      .h1 = "Soal Penelusuran Jalur Bercabang",
      .intro =
          "Soal penelusuran jalur menampilkan jaringan jalan yang bercabang-cabang dengan "
          "satu titik mulai dan beberapa pintu keluar. Hanya satu pintu yang benar-benar "
          "tersambung; jalan ke pintu lain terputus oleh celah kecil. Yang diuji adalah "
          "ketelitian mata saat mengikuti garis, bukan kecepatan menebak.",
      .metode =
          {
              "Mulai dari titik MULAI dan ikuti satu cabang sampai ujung; jika buntu, kembali ke "
              "percabangan terakhir dan coba cabang berikutnya.",
              "Beri tanda (dengan ujung pensil atau di kepala) pada cabang yang sudah terbukti "
              "buntu agar tidak ditelusuri dua kali.",
              "Perhatikan setiap sambungan: garis yang berhenti sebelum menyentuh garis lain "
              "adalah celah, dan celah tidak boleh dilompati.",
              "Periksa jawaban dengan menelusuri mundur dari pintu yang dipilih sampai ke MULAI.",
          },
      .kesalahanUmum =
          {
              "Memilih pintu yang letaknya paling dekat atau lurus di bawah titik MULAI tanpa "
              "menelusuri jalannya.",
              "Melompati celah kecil di dekat pintu keluar karena mata sudah \"yakin\" jalannya "
              "tersambung.",
          },
      .faq =
          {
              {"Lebih cepat menelusuri dari depan atau dari belakang?",
               "Pada jaringan yang banyak cabangnya di dekat titik mulai, menelusuri mundur dari "
               "setiap pintu sering lebih cepat, karena jalan ke pintu yang salah biasanya "
               "terputus tidak jauh dari pintunya."},
              {"Bolehkah memakai jari atau pensil saat tes?",
               "Pada tes kertas, mengikuti garis dengan ujung pensil tanpa mencoret biasanya "
               "diperbolehkan dan sangat membantu. Pada tes komputer, gunakan penunjuk tetikus "
               "dengan cara yang sama."},
          },
  };
}

}  // namespace lumra::spatial
