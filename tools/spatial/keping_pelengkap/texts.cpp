/*
 * Supplies the Indonesian texts of the piece set: the question, the worked explanation built from
 * a PieceModel, short and long descriptions of each wrong-piece kind, and the page texts. The keys
 * "cermin", "petak_bergeser", "lebih_petak" and "kurang_petak" are the names Make stores in
 * mistakes.
 */
#include <algorithm>
#include <map>

#include "keping_pelengkap/keping_pelengkap.h"
#include "records.h"
#include "verdict_row.h"

namespace lumra::spatial {
namespace {

// Numbers below 10 get one leading zero, so 7 gives "07" and 12 stays "12".
std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Sentence endings for each wrong-piece kind, passed to WrongOptionsText. The map is built once as
// a function-local static.
const std::map<std::string, std::string>& Slips() {
  static const std::map<std::string, std::string> slips{
      {"cermin",
       "adalah bayangan cermin keping yang benar, yang baru pas jika dibalik (dan membalik tidak "
       "diperbolehkan)"},
      {"petak_bergeser",
       "memiliki jumlah petak yang sama, tetapi satu petaknya berada di tempat lain"},
      {"lebih_petak", "kelebihan satu petak"},
      {"kurang_petak", "kekurangan satu petak"},
  };
  return slips;
}

}  // namespace

std::string PieceSlipShort(const std::string& mistake) {
  static const std::map<std::string, std::string> names{{"cermin", "cermin (harus dibalik)"},
                                                        {"petak_bergeser", "satu petak bergeser"},
                                                        {"lebih_petak", "lebih 1 petak"},
                                                        {"kurang_petak", "kurang 1 petak"}};
  // at() throws std::out_of_range for any name not in the table, "benar" included. Callers
  // therefore pass an empty note for the right piece instead.
  return names.at(mistake);
}

std::string PieceQuestion(int nomor) {
  return "Keping " + TwoDigits(nomor) +
         ": Keping mana yang tepat mengisi bagian papan yang kosong sehingga papan menjadi persegi "
         "utuh? "
         "Keping boleh diputar, tetapi tidak boleh dibalik.";
}

std::string PieceExplanation(const PieceModel& m, int answer_slot) {
  // The turn is measured from the shown answer piece onto the gap, the same way the drawing
  // measures it, so text and picture agree.
  const int turn = TurnsOnto(m.options[answer_slot], m.hole);
  std::string text =
      "Bagian yang kosong terdiri atas " + std::to_string(m.hole.size()) + " petak. ";
  // Counting advice is given only when some wrong piece has one square more or less. From level 4
  // none do, so the text points to square positions instead.
  const bool sizes_differ = std::any_of(
      m.mistakes.begin(), m.mistakes.end(),
      [](const std::string& slip) { return slip == "lebih_petak" || slip == "kurang_petak"; });
  text += sizes_differ ? "Hitung dulu petak setiap keping untuk menyingkirkan yang kelebihan atau "
                         "kekurangan petak, "
                         "lalu cocokkan bentuknya. "
                       : "Semua keping memiliki jumlah petak yang sama, jadi yang menentukan "
                         "adalah letak petaknya. ";
  // Turn 0 means the piece already faces the gap's way; otherwise TurnName words the quarter
  // turns.
  if (turn == 0) {
    text += "Keping " + OptionLabel(answer_slot) +
            " sudah menghadap ke arah yang sama dengan bagian kosong dan " +
            "langsung pas tanpa diputar. ";
  } else {
    text += "Keping " + OptionLabel(answer_slot) + " diputar " + TurnName(turn) +
            " dan petak-petaknya menutup bagian kosong tepat satu per satu. ";
  }
  return text + WrongOptionsText(m.mistakes, "keping", Slips());
}

// The page texts are fixed strings: title, description, heading, intro, four method steps, two
// common mistakes and two questions with answers.
SetTexts KepingPelengkap::Texts() const {
  SetTexts t;
  t.title = "Soal Keping Pelengkap Psikotes: Cara Mengerjakan dan Pembahasan";
  t.description =
      "Latihan memilih keping yang melengkapi papan persegi: hitung petak, putar keping di kepala, "
      "dan "
      "waspadai keping cermin yang tidak boleh dibalik.";
  t.h1 = "Soal Keping Pelengkap: Cara Cepat Menemukan Keping yang Pas";
  t.intro =
      "Pada soal keping pelengkap, sebuah papan persegi kehilangan satu bagian. Dari lima keping, "
      "hanya "
      "satu yang mengisi bagian kosong itu dengan tepat. Keping boleh diputar, tetapi tidak boleh "
      "dibalik, "
      "sehingga keping yang merupakan bayangan cermin selalu salah walaupun bentuknya terlihat "
      "mirip.";
  // The steps follow the kinds of wrong piece. Counting removes extra or missing squares, turning
  // finds the fit, and checking square by square exposes a mirror piece.
  t.metode = {
      "Hitung petak pada bagian yang kosong dan coret keping yang jumlah petaknya berbeda.",
      "Cari ciri khas bagian kosong, misalnya tonjolan atau sudut, dan tentukan di mana ciri itu "
      "harus "
      "berada pada keping.",
      "Putar keping di kepala seperempat putaran demi seperempat putaran sampai ciri itu menghadap "
      "ke arah "
      "yang sama.",
      "Periksa petak demi petak; jika keping hanya pas setelah dibalik, keping itu bayangan cermin "
      "dan "
      "bukan jawabannya.",
  };
  t.kesalahanUmum = {
      "Memilih bayangan cermin: bentuknya tampak sama, tetapi tonjolannya berada di sisi yang "
      "berlawanan, sehingga keping harus dibalik agar pas.",
      "Hanya membandingkan garis luar secara sekilas, sehingga keping dengan satu petak bergeser "
      "ikut "
      "terpilih.",
  };
  t.faq = {
      {"Mengapa keping tidak boleh dibalik?",
       "Aturan soal ini meniru keping di atas meja yang hanya boleh digeser dan diputar. Membalik "
       "keping "
       "mengubahnya menjadi bayangan cermin, yang bentuknya berbeda."},
      {"Bagaimana cara memutar keping dengan cepat di kepala?",
       "Pilih satu petak ujung sebagai patokan, lalu putar seperempat putaran sambil mengikuti ke "
       "mana "
       "patokan itu pindah. Cara ini lebih cepat daripada membayangkan seluruh keping sekaligus."},
  };
  return t;
}

}  // namespace lumra::spatial
