/*
 * Turns a rotating-disc puzzle model into its Indonesian question, turn description and worked
 * explanation, and supplies the fixed page texts for the PiringanRadial family. Angles come from
 * sector steps through Degrees, and direction wording comes from a clockwise flag. The sign of
 * SignedSteps picks the wording for the net turn. DiscExplanation ends by passing the model's
 * mistake keys and the Slips phrases to WrongOptionsText, which words the reason behind each wrong
 * option.
 */
#include <cstdlib>
#include <map>

#include "piringan_radial/piringan_radial.h"
#include "records.h"
#include "symbols.h"
#include "verdict_row.h"

namespace lumra::spatial {
namespace {

// Pads the question label to two digits: 7 gives "07" and 12 gives "12".
std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Converts sector steps to integer degrees, multiplying before dividing: with 8 sectors, 3 steps
// give 3 * 360 / 8 = 135°.
std::string Degrees(const DiscModel& m, int steps) {
  return std::to_string(steps * 360 / m.sectors()) + "°";
}

std::string Direction(bool clockwise) {
  return clockwise ? "searah jarum jam" : "berlawanan arah jarum jam";
}

std::string Sectors(int steps) { return std::to_string(steps) + " sektor"; }

// Sentence endings that say why a wrong pattern is wrong. They use the same seven mistake keys as
// DiscSlipShort and are built once, on first use.
const std::map<std::string, std::string>& Slips() {
  static const std::map<std::string, std::string> slips{
      {"arah_terbalik", "diputar ke arah yang berlawanan"},
      {"cermin",
       "adalah bayangan cermin (urutan simbolnya terbalik), yang tidak mungkin didapat hanya "
       "dengan memutar"},
      {"kurang_satu", "diputar kurang satu sektor"},
      {"lebih_satu", "diputar lebih satu sektor"},
      {"tidak_diputar", "masih dalam posisi awal, belum diputar"},
      {"putaran_pertama_saja", "adalah hasil jika hanya putaran pertama yang dijalankan"},
      {"searah_semua",
       "adalah hasil jika kedua putaran dianggap searah, padahal arahnya berlawanan"},
  };
  return slips;
}

}  // namespace

// Short label for a mistake key; map::at throws std::out_of_range for a key that is not in the
// table.
std::string DiscSlipShort(const std::string& mistake) {
  static const std::map<std::string, std::string> names{
      {"arah_terbalik", "arah terbalik"},         {"cermin", "cermin"},
      {"kurang_satu", "kurang 1 sektor"},         {"lebih_satu", "lebih 1 sektor"},
      {"tidak_diputar", "belum diputar"},         {"putaran_pertama_saja", "hanya putaran 1"},
      {"searah_semua", "putaran dianggap searah"}};
  return names.at(mistake);
}

// Reads turns[0] without a check, so the model needs at least one turn. A second turn is appended
// after ", lalu", and any later turns are not described.
std::string DiscTurnText(const DiscModel& m) {
  std::string text = Degrees(m, m.turns[0].steps) + " " + Direction(m.turns[0].clockwise);
  if (m.turns.size() > 1) {
    text += ", lalu " + Degrees(m, m.turns[1].steps) + " " + Direction(m.turns[1].clockwise);
  }
  return text;
}

std::string DiscQuestion(int nomor, const DiscModel& m) {
  return "Piringan " + TwoDigits(nomor) + ": Piringan " + std::to_string(m.sectors()) +
         " sektor diputar " + DiscTurnText(m) +
         ". Pola mana yang menunjukkan piringan setelah diputar?";
}

// Single-turn models restate the turn in sectors. Two-turn models give both turns and the net
// result, whose size is |turned|; it is worded clockwise only when turned is positive. Example: 6
// sectors with turned = -2 give 60° per sector and "2 sektor berlawanan arah jarum jam".
std::string DiscExplanation(const DiscModel& m, int answer_slot) {
  const int n = m.sectors();
  const int turned = SignedSteps(m);
  std::string text =
      "Satu sektor = 360° : " + std::to_string(n) + " = " + std::to_string(360 / n) + "°. ";
  if (m.turns.size() == 1) {
    text += "Putaran " + Degrees(m, m.turns[0].steps) + " " + Direction(m.turns[0].clockwise) +
            " berarti " + Sectors(m.turns[0].steps) + " " + Direction(m.turns[0].clockwise) + ". ";
  } else {
    const DiscTurn& a = m.turns[0];
    const DiscTurn& b = m.turns[1];
    text += "Putaran pertama " + Degrees(m, a.steps) + " = " + Sectors(a.steps) + " " +
            Direction(a.clockwise) + "; putaran kedua " + Degrees(m, b.steps) + " = " +
            Sectors(b.steps) + " " + Direction(b.clockwise) +
            ". Karena arahnya berlawanan, keduanya saling mengurangi: hasil bersihnya " +
            Sectors(std::abs(turned)) + " " + Direction(turned > 0) + ". ";
  }
  // The first symbol is the one followed in the explanation; its integer value is cast to Symbol
  // to look up its name.
  const std::string tracked = SymbolName(static_cast<Symbol>(m.symbols[0]));
  text += "Ikuti satu simbol saja: " + tracked +
          " yang semula berada tepat di kanan garis atas berpindah " + Sectors(std::abs(turned)) +
          " " + Direction(turned > 0) +
          ", dan simbol lain ikut bergeser dengan urutan yang sama. Hanya pola " +
          OptionLabel(answer_slot) + " yang cocok. ";
  // The wrong-option wording uses "pola" as the noun and the Slips phrases.
  return text + WrongOptionsText(m.mistakes, "pola", Slips());
}

// BuildSet throws unless metode has four entries and kesalahanUmum and faq have two each, and
// these lists match those counts.
SetTexts PiringanRadial::Texts() const {
  SetTexts t;
  t.title = "Soal Perputaran Piringan Sektor Psikotes dan Pembahasannya";
  t.description =
      "Latihan memutar piringan bersektor: hitung besar sudut per sektor, tentukan arah putaran, "
      "dan ikuti satu simbol sampai posisinya yang baru.";
  t.h1 = "Soal Perputaran Piringan Sektor: Cara Cepat dan Latihan Berpembahasan";
  t.intro =
      "Pada soal piringan sektor, sebuah lingkaran dibagi menjadi beberapa sektor bersimbol lalu "
      "diputar sejauh sudut tertentu. Anda diminta memilih gambar piringan setelah diputar. "
      "Kuncinya "
      "bukan membayangkan seluruh piringan sekaligus, melainkan mengubah sudut menjadi jumlah "
      "sektor "
      "dan mengikuti satu simbol saja.";
  t.metode = {
      "Hitung besar satu sektor: 360° dibagi jumlah sektor (6 sektor = 60°, 8 sektor = 45°).",
      "Ubah setiap putaran menjadi jumlah sektor dan catat arahnya; jika ada dua putaran "
      "berlawanan "
      "arah, kurangkan untuk mendapat putaran bersih.",
      "Pilih satu simbol yang mudah dikenali, lalu pindahkan sejauh putaran bersih ke arah yang "
      "benar.",
      "Periksa simbol tetangganya: urutan searah jarum jam harus tetap sama. Jika urutannya "
      "terbalik, "
      "gambar itu bayangan cermin, bukan hasil putaran.",
  };
  t.kesalahanUmum = {
      "Tertukar arah: memutar berlawanan arah jarum jam padahal soal meminta searah, atau "
      "sebaliknya.",
      "Memilih bayangan cermin: simbol yang diikuti tampak di tempat yang benar, tetapi urutan "
      "simbol "
      "di sekitarnya terbalik.",
  };
  t.faq = {
      {"Bagaimana jika piringan diputar dua kali?",
       "Jumlahkan putaran yang searah dan kurangkan putaran yang berlawanan arah. Hasil bersihnya "
       "cukup dijalankan sekali."},
      {"Mengapa cukup mengikuti satu simbol?",
       "Semua sektor bergeser bersama sejauh yang sama, jadi posisi satu simbol sudah menentukan "
       "posisi "
       "semua simbol lain. Simbol kedua dipakai hanya untuk memastikan gambar bukan bayangan "
       "cermin."},
  };
  return t;
}

}  // namespace lumra::spatial
