/*
 * Produces the Indonesian wording for the transparent-sheet set: the question line, the worked
 * explanation, a short name for each slip and the fixed page texts. The question and the
 * explanation both find the turned sheet with TurnedSheet and mention a turn only when one exists.
 * The explanation recomputes the stack with Stack to report its size, and names the wrong options
 * through WrongOptionsText using the slip sentences from Slips.
 */
#include <map>

#include "lapisan_transparan/lapisan_transparan.h"
#include "records.h"
#include "verdict_row.h"

namespace lumra::spatial {
namespace {

// Pads to two digits: 7 gives "07" and 12 gives "12".
std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Built once on first call and then shared. The keys are the mistake codes Make writes, and
// "benar" has no entry.
const std::map<std::string, std::string>& Slips() {
  static const std::map<std::string, std::string> slips{
      {"tumpang_hilang",
       "menganggap tanda yang bertumpuk saling menghapus, padahal petak itu tetap gelap"},
      {"lembar_terlewat", "melewatkan tanda dari salah satu lembar"},
      {"lembar_dibalik", "memakai salah satu lembar dalam keadaan terbalik (dicerminkan)"},
      {"tanda_tambahan", "memuat satu petak gelap yang tidak ada pada lembar mana pun"},
      {"tidak_diputar", "menumpuk lembar yang seharusnya diputar tanpa memutarnya"},
      {"arah_putar_terbalik", "memutar lembar ke arah yang berlawanan"},
  };
  return slips;
}

// Returns the index of the first sheet with a non-zero turn, or -1 when no sheet is turned. Make
// turns at most one sheet, so this finds that sheet.
int TurnedSheet(const SheetModel& m) {
  for (size_t s = 0; s < m.sheets.size(); ++s) {
    if (m.sheets[s].turn != 0) return static_cast<int>(s);
  }
  return -1;
}

}  // namespace

// names.at throws std::out_of_range for any code not listed, "benar" included.
std::string SheetSlipShort(const std::string& mistake) {
  static const std::map<std::string, std::string> names{
      {"tumpang_hilang", "tumpukan dianggap hilang"},
      {"lembar_terlewat", "satu lembar terlewat"},
      {"lembar_dibalik", "lembar terbalik"},
      {"tanda_tambahan", "petak tambahan"},
      {"tidak_diputar", "lupa diputar"},
      {"arah_putar_terbalik", "arah putar terbalik"}};
  return names.at(mistake);
}

std::string SheetQuestion(int nomor, const SheetModel& m) {
  std::string text =
      "Lapisan " + TwoDigits(nomor) + ": Tiga lembar transparan ditumpuk tepat saling menutupi";
  const int turned = TurnedSheet(m);
  if (turned >= 0) {
    // The sheet number is one-based, so index 0 reads as "lembar 1".
    text += ", tetapi lembar " + std::to_string(turned + 1) + " lebih dulu diputar " +
            TurnName(m.sheets[turned].turn);
  }
  return text + ". Pola mana yang terlihat pada tumpukan itu?";
}

std::string SheetExplanation(const SheetModel& m, int answer_slot) {
  std::string text =
      "Pada lembar transparan, tanda gelap tidak pernah saling menghapus: sebuah petak gelap pada "
      "tumpukan jika petak itu gelap pada sedikitnya satu lembar. ";
  const int turned = TurnedSheet(m);
  if (turned >= 0) {
    // Turn 1 (clockwise) sends the top row to the rightmost column, and any other non-zero turn
    // sends it to the leftmost. In the test, (0,0) turned once lands at (3,0).
    text += "Putar dulu lembar " + std::to_string(turned + 1) + " " +
            TurnName(m.sheets[turned].turn) + ": petak di baris atas berpindah ke kolom " +
            (m.sheets[turned].turn == 1 ? "paling kanan" : "paling kiri") + ". ";
  }
  const Cells stack = Stack(m.n, m.sheets);
  // Reports the number of distinct dark squares in the stack, for example 3 for the test's
  // two-sheet model.
  text += "Gabungkan petak gelap ketiga lembar satu per satu; hasilnya " +
          std::to_string(stack.size()) + " petak gelap, dan hanya pola " +
          OptionLabel(answer_slot) + " yang memuat tepat petak-petak itu. ";
  return text + WrongOptionsText(m.mistakes, "pola", Slips());
}

// Fixed page texts that do not depend on any model.
SetTexts LapisanTransparan::Texts() const {
  SetTexts t;
  t.title = "Soal Lapisan Transparan Psikotes: Cara Menumpuk Pola dan Pembahasan";
  t.description =
      "Latihan menumpuk lembar transparan bertanda: gabungkan petak gelap setiap lembar, putar "
      "lembar "
      "bila diminta, dan hindari anggapan bahwa tanda yang bertumpuk saling menghapus.";
  t.h1 = "Soal Lapisan Transparan: Cara Menumpuk Pola dengan Teliti";
  t.intro =
      "Soal lapisan transparan menampilkan beberapa lembar bening yang masing-masing memuat petak "
      "gelap. "
      "Lembar-lembar itu ditumpuk tepat saling menutupi, kadang setelah salah satunya diputar, dan "
      "Anda "
      "diminta memilih pola yang terlihat. Kuncinya adalah bekerja petak demi petak, bukan menebak "
      "dari "
      "kesan keseluruhan.";
  t.metode = {
      "Jika ada lembar yang harus diputar, gambar ulang atau bayangkan lembar itu setelah diputar "
      "sebelum "
      "menumpuk apa pun.",
      "Mulai dari lembar pertama dan catat petak-petak gelapnya.",
      "Tambahkan petak gelap dari lembar berikutnya; petak yang sudah gelap tetap gelap walaupun "
      "tertumpuk "
      "lagi.",
      "Bandingkan hasil dengan pilihan dan singkirkan pola yang kelebihan atau kekurangan petak "
      "gelap.",
  };
  t.kesalahanUmum = {
      "Mengira dua tanda yang bertumpuk saling menghapus, sehingga memilih pola yang bolong di "
      "petak "
      "yang tumpang-tindih.",
      "Lupa memutar lembar yang diminta diputar, atau memutarnya ke arah yang berlawanan.",
  };
  // The first answer matches Stack, which is a union, so sheet order cannot change the result.
  t.faq = {
      {"Apakah urutan menumpuk lembar berpengaruh?",
       "Tidak. Karena semua lembar bening dan tanda tidak saling menghapus, urutan penumpukan "
       "tidak mengubah "
       "hasil; yang berpengaruh hanya putaran lembar."},
      {"Bagaimana cara memutar lembar dengan cepat?",
       "Pada putaran 90° searah jarum jam, baris paling atas menjadi kolom paling kanan, dibaca "
       "dari atas ke "
       "bawah. Ikuti satu petak sudut terlebih dahulu, lalu petak lainnya."},
  };
  return t;
}

}  // namespace lumra::spatial
