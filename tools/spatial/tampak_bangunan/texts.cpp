/*
 * Produces the Indonesian texts of the building-view set: the question line, the worked
 * explanation and the fixed page copy. The explanation recomputes the view with View and describes
 * the lines of sight with LinesFor, which follows the same left-right order as SightLines. It then
 * passes the stored mistake codes to WrongOptionsText, together with Slips, which gives each code
 * its full sentence. BuildingSlipShort gives short labels for the same codes.
 */
#include <map>

#include "records.h"
#include "tampak_bangunan/tampak_bangunan.h"
#include "verdict_row.h"

namespace lumra::spatial {
namespace {

// Pads numbers below 10 with one zero, so 7 gives 07 and 12 stays 12.
std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Joins with a comma and space and no final conjunction: {2, 3, 1} gives 2, 3, 1, and an empty
// vector gives an empty string.
std::string Numbers(const std::vector<int>& values) {
  std::string out;
  for (size_t i = 0; i < values.size(); ++i) out += (i ? ", " : "") + std::to_string(values[i]);
  return out;
}

// How the lines of sight run for a viewer on each side, in plain words.
std::string LinesFor(Side side) {
  // Each sentence must match the order SightLines uses for that side, or the explanation would
  // describe a view other than the one Judge accepts.
  switch (side) {
    case Side::kFront:
      return "Dari depan, setiap kolom denah (dari kiri ke kanan) menjadi satu tiang pada tampak";
    case Side::kBack:
      return "Dari belakang, kiri dan kanan tertukar: kolom paling kanan denah menjadi tiang "
             "paling kiri "
             "pada tampak";
    case Side::kRight:
      return "Dari kanan, setiap baris denah menjadi satu tiang; baris paling depan tampak di "
             "sebelah kiri "
             "dan baris paling belakang di sebelah kanan";
    case Side::kLeft:
      return "Dari kiri, setiap baris denah menjadi satu tiang; baris paling belakang tampak di "
             "sebelah kiri "
             "dan baris paling depan di sebelah kanan";
  }
  return "";
}

// Keys are the mistake codes Make writes. WrongOptionsText looks them up with at, so a code
// missing here throws rather than printing a blank reason. The right answer's code is skipped
// there and needs no entry.
const std::map<std::string, std::string>& Slips() {
  static const std::map<std::string, std::string> slips{
      {"sisi_berlawanan",
       "adalah tampak dari sisi yang berlawanan (urutannya terbalik kiri-kanan)"},
      {"baris_terdepan",
       "hanya membaca petak terdekat dan melupakan tumpukan lebih tinggi yang ada di belakangnya"},
      {"sisi_lain", "adalah tampak dari sisi lain bangunan"},
      {"salah_hitung", "salah menghitung tinggi satu tiang"},
  };
  return slips;
}

}  // namespace

// Throws std::out_of_range for any other code, including the right answer's benar, so only the
// codes of wrong options may be passed.
std::string BuildingSlipShort(const std::string& mistake) {
  static const std::map<std::string, std::string> names{{"sisi_berlawanan", "sisi berlawanan"},
                                                        {"baris_terdepan", "hanya baris terdekat"},
                                                        {"sisi_lain", "sisi lain"},
                                                        {"salah_hitung", "satu tiang salah"}};
  return names.at(mistake);
}

// The number is padded to two digits, and the side is the model's stored side, the same one Judge
// uses.
std::string BuildingQuestion(int nomor, const BuildingModel& m) {
  return "Bangunan " + TwoDigits(nomor) +
         ": Angka pada denah menunjukkan banyaknya kubus yang bertumpuk di setiap petak. Manakah "
         "tampak "
         "bangunan jika dilihat dari sisi " +
         SideName(m.side) + " (arah panah)?";
}

// The view is recomputed from the plan instead of read from the options, so the quoted numbers are
// the ones Judge accepts; answer_slot only chooses which label is named.
std::string BuildingExplanation(const BuildingModel& m, int answer_slot) {
  const std::vector<int> view = View(m, m.side);
  std::string text =
      "Tampak samping hanya memperlihatkan tumpukan tertinggi pada setiap garis pandang, "
      "karena tumpukan yang lebih rendah tertutup olehnya. " +
      LinesFor(m.side) + ". Ambil angka terbesar pada setiap garis: " + Numbers(view) + ". Pola " +
      OptionLabel(answer_slot) + " memiliki tinggi tiang tepat " + Numbers(view) +
      " dari kiri ke kanan. ";
  return text + WrongOptionsText(m.mistakes, "pola", Slips());
}

// Fixed page copy; nothing here depends on a request or a model.
SetTexts TampakBangunan::Texts() const {
  SetTexts t;
  t.title = "Soal Tampak Bangunan dari Denah Psikotes dan Pembahasannya";
  t.description =
      "Latihan membaca denah bangunan kubus berangka dan menentukan tampak depan, samping, atau "
      "belakangnya tanpa melupakan tumpukan yang tersembunyi.";
  t.h1 = "Soal Tampak Bangunan dari Denah: Cara Membaca dan Latihan Berpembahasan";
  t.intro =
      "Soal tampak bangunan memberi denah dari atas: setiap petak berisi angka banyaknya kubus "
      "yang "
      "bertumpuk di sana. Anda diminta memilih gambar bangunan jika dilihat dari satu sisi. "
      "Caranya "
      "sistematis: tentukan garis pandang dari sisi itu, lalu ambil tumpukan tertinggi di setiap "
      "garis.";
  t.metode = {
      "Temukan sisi yang ditunjuk panah dan bayangkan Anda berdiri di sana menghadap bangunan.",
      "Tentukan urutan kiri-kanan menurut posisi Anda: dari belakang kiri-kanan tertukar, dari "
      "samping "
      "baris denah menjadi tiang-tiang tampak.",
      "Untuk setiap garis pandang, ambil angka terbesar di sepanjang garis itu; tumpukan yang "
      "lebih "
      "rendah di depan atau di belakangnya tidak terlihat terpisah.",
      "Cocokkan deretan tinggi tiang itu dengan pilihan, dari kiri ke kanan.",
  };
  t.kesalahanUmum = {
      "Hanya membaca baris terdekat, padahal tumpukan yang lebih tinggi di belakangnya tetap "
      "menjulang "
      "dan terlihat.",
      "Lupa bahwa dari sisi belakang atau samping urutan kiri-kanan berubah, sehingga memilih "
      "tampak "
      "yang terbalik.",
  };
  t.faq = {
      {"Apakah petak berangka 0 ikut dihitung?",
       "Petak 0 berarti kosong. Jika seluruh garis pandang kosong, tampak memiliki celah di sana; "
       "jika "
       "ada tumpukan lain di garis itu, tumpukan tertinggilah yang terlihat."},
      {"Mengapa tampak depan dan tampak belakang saling mencerminkan?",
       "Keduanya melihat garis pandang yang sama dari arah berlawanan, sehingga tinggi tiangnya "
       "sama tetapi "
       "urutan kiri-kanannya terbalik."},
  };
  return t;
}

}  // namespace lumra::spatial
