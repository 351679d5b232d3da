/*
 * Builds the Indonesian texts for the ribbon set: the question sentence, the worked explanation,
 * short wrong-option labels and the set's page texts. The question lists the order with 1-based
 * ribbon numbers. The explanation states the rule and names the last and first ribbons laid. It
 * works one further crossing when there is one, names the right option, and hands the mistake
 * names with the long slip sentences to WrongOptionsText. The slip keys here must match the
 * mistake names Make stores.
 */
#include <algorithm>
#include <map>

#include "anyaman_pita/anyaman_pita.h"
#include "records.h"
#include "verdict_row.h"

namespace lumra::spatial {
namespace {

// Pads single digits with one zero: 7 becomes "07", 12 stays "12".
std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Long slip sentences keyed by mistake name; "benar" has no entry.
const std::map<std::string, std::string>& Slips() {
  static const std::map<std::string, std::string> slips{
      {"urutan_terbalik", "membaca urutan dari belakang, sehingga setiap persilangan terbalik"},
      {"anyaman_selang_seling",
       "adalah anyaman selang-seling biasa yang tidak mengikuti urutan peletakan"},
      {"satu_persilangan", "salah pada satu persilangan"},
      {"dua_persilangan", "salah pada dua persilangan"},
  };
  return slips;
}

// Same rule as TopsFromOrder's position: a larger index means laid later.
int Position(const RibbonModel& m, int ribbon) {
  return static_cast<int>(std::find(m.order.begin(), m.order.end(), ribbon) - m.order.begin());
}

// 1-based and comma-separated, so order {2,0,3,1} reads "3, 1, 4, 2".
std::string OrderText(const RibbonModel& m) {
  std::string out;
  for (size_t k = 0; k < m.order.size(); ++k)
    out += (k ? ", " : "") + std::to_string(m.order[k] + 1);
  return out;
}

}  // namespace

// Short labels for the verdict row; at throws std::out_of_range for any name not listed, "benar"
// included, so callers must skip the right slot.
std::string RibbonSlipShort(const std::string& mistake) {
  static const std::map<std::string, std::string> names{
      {"urutan_terbalik", "urutan terbalik"},
      {"anyaman_selang_seling", "selang-seling biasa"},
      {"satu_persilangan", "1 persilangan salah"},
      {"dua_persilangan", "2 persilangan salah"}};
  return names.at(mistake);
}

std::string RibbonQuestion(int nomor, const RibbonModel& m) {
  return "Anyaman " + TwoDigits(nomor) + ": Pita diletakkan satu per satu dengan urutan " +
         OrderText(m) +
         " (pertama paling bawah, terakhir paling atas). Pola mana yang menunjukkan pita yang "
         "berada di atas "
         "pada setiap persilangan dengan benar?";
}

std::string RibbonExplanation(const RibbonModel& m, int answer_slot) {
  // The bottom and top ribbons; front and back need a non-empty order.
  const int first = m.order.front();
  const int last = m.order.back();
  std::string text =
      "Pita yang diletakkan belakangan selalu menutupi pita yang sudah ada, jadi pada setiap "
      "persilangan pita dengan urutan lebih akhir berada di atas. Pita " +
      std::to_string(last + 1) +
      " diletakkan terakhir sehingga berada di atas pada semua "
      "persilangannya, sedangkan pita " +
      std::to_string(first + 1) + " diletakkan pertama sehingga tertutup di semua persilangannya. ";
  // One worked crossing between the two ends, as a tutor would show it.
  for (int a = 0; a < m.across; ++a) {
    // Scans crossings row by row for the first that involves neither the first nor the last ribbon
    // laid, since the sentence above already covers those two.
    for (int d = 0; d < m.down; ++d) {
      const int down = m.across + d;
      if (a == first || a == last || down == first || down == last) continue;
      // Example: order {2,0,3,1,4} with two across makes ribbons 2 and 4 the ends, so the crossing
      // used is ribbon 0 with ribbon 3; position 2 beats 1, and the text names ribbon 4 over
      // ribbon 1.
      const bool down_top = Position(m, down) > Position(m, a);
      text += "Contoh lain: pada persilangan pita " + std::to_string(a + 1) + " dan pita " +
              std::to_string(down + 1) + ", pita " + std::to_string((down_top ? down : a) + 1) +
              " diletakkan lebih akhir, maka pita itu di atas. ";
      // Pushing a past its bound and breaking ends both loops after one example; if every crossing
      // touches an end ribbon, no example is added.
      a = m.across;
      break;
    }
  }
  text += "Dengan memeriksa semua persilangan seperti ini, hanya pola " + OptionLabel(answer_slot) +
          " yang cocok. ";
  // All five mistake names go in with the long slip table, and WrongOptionsText turns them into
  // the sentences about the wrong options.
  return text + WrongOptionsText(m.mistakes, "pola", Slips());
}

// Fixed page texts for the set: title, description, heading, introduction, method steps, common
// mistakes and FAQ pairs.
SetTexts AnyamanPita::Texts() const {
  SetTexts t;
  t.title = "Soal Urutan Lapisan Anyaman Pita Psikotes dan Pembahasannya";
  t.description =
      "Latihan menentukan pita yang berada di atas pada setiap persilangan dari urutan "
      "peletakannya, "
      "tanpa terkecoh pola anyaman selang-seling.";
  t.h1 = "Soal Urutan Lapisan Anyaman: Cara Menentukan Pita Teratas";
  t.intro =
      "Pada soal urutan lapisan anyaman, pita-pita mendatar dan menurun diletakkan satu per satu "
      "di atas "
      "sebuah bidang. Pita yang diletakkan belakangan menutupi pita yang sudah ada. Dari urutan "
      "peletakan "
      "itu Anda diminta memilih gambar yang benar pada setiap persilangan. Soal ini melatih "
      "ketelitian "
      "membaca urutan dan membandingkan banyak titik sekaligus.";
  t.metode = {
      "Tulis urutan peletakan dan beri setiap pita nomor urutnya: pertama = 1, terakhir = paling "
      "besar.",
      "Pita terakhir berada di atas pada semua persilangannya dan pita pertama di bawah pada semua "
      "persilangannya; periksa keduanya lebih dulu untuk mencoret pilihan yang jelas salah.",
      "Untuk persilangan lain, bandingkan nomor urut kedua pita: nomor yang lebih besar berada di "
      "atas.",
      "Periksa pilihan yang tersisa persilangan demi persilangan; satu persilangan yang terbalik "
      "sudah cukup "
      "untuk menggugurkan sebuah pilihan.",
  };
  t.kesalahanUmum = {
      "Membaca urutan dari belakang, sehingga pita pertama dianggap paling atas dan semua "
      "persilangan "
      "terbalik.",
      "Mengira pita selalu teranyam selang-seling seperti tikar, padahal di sini yang menentukan "
      "hanya "
      "urutan peletakan.",
  };
  t.faq = {
      {"Apakah dua pita yang sejajar bisa saling menutupi?",
       "Tidak. Pita mendatar hanya bersilangan dengan pita menurun, jadi urutan antarpita mendatar "
       "tidak "
       "terlihat pada gambar."},
      {"Bagaimana cara cepat memeriksa sembilan persilangan?",
       "Mulailah dari pita terakhir dan pita pertama: keduanya menentukan banyak persilangan "
       "sekaligus. "
       "Sisanya biasanya tinggal dua atau tiga persilangan yang perlu dibandingkan."},
  };
  return t;
}

}  // namespace lumra::spatial
