#include <algorithm>

#include "jaring_benda/model.h"
#include "records.h"
#include "symbols.h"
#include "text_util.h"

namespace lumra::spatial {
namespace {

std::string Name(const NetModel& m, int face) {
  return SymbolName(static_cast<Symbol>(m.symbols[face]));
}

bool NetNeighbours(const NetModel& m, int a, int b) {
  return std::abs(m.net[a].col - m.net[b].col) + std::abs(m.net[a].row - m.net[b].row) == 1;
}

}  // namespace

std::string Explain(const NetModel& m, int answer_slot) {
  const int answer = (*Opposites(m.net))[m.key];
  std::vector<std::string> touching, folded_beside;
  for (int face = 0; face < 6; ++face) {
    if (face == m.key || face == answer) continue;
    (NetNeighbours(m, face, m.key) ? touching : folded_beside).push_back(Name(m, face));
  }
  const std::string ans = Name(m, answer);
  std::string rule;
  if (InStraightLine(m.net, m.key, answer)) {
    int middle = 0;
    for (int face = 0; face < 6; ++face) {
      if (NetNeighbours(m, face, m.key) && NetNeighbours(m, face, answer)) middle = face;
    }
    rule = "Kunci dan " + ans + " terletak pada satu garis lurus dengan tepat satu persegi (" +
           Name(m, middle) +
           ") di antaranya. Dua persegi seperti itu selalu berhadapan: jadikan kunci alas, " +
           Name(m, middle) + " terlipat menjadi sisi tegak, lalu " + ans +
           " terlipat sekali lagi menjadi tutup. ";
  } else if (AtEndsOfZ(m.net, m.key, answer)) {
    rule = "Kunci dan " + ans +
           " berada di kedua ujung pola Z (tiga persegi berbelok searah lalu kembali ke arah "
           "semula). Ujung-ujung pola Z selalu berhadapan setelah dilipat: jadikan kunci alas, "
           "dan " +
           ans + " akan menjadi tutupnya. ";
  } else {
    rule =
        "Jadikan kunci alas dan lipat persegi lain ke atas satu per satu, mengikuti garis "
        "lipatnya. Persegi yang jauh dari kunci pada jaring belum tentu berhadapan dengannya. ";
  }
  std::string walls = "Sisi " + JoinIndonesian(touching) +
                      " menempel langsung pada kunci di jaring, jadi menjadi sisi tegak";
  if (!folded_beside.empty()) {
    walls += "; setelah dilipat, " + JoinIndonesian(folded_beside) +
             " juga berdiri sebagai sisi tegak yang bersebelahan dengan kunci";
  }
  walls += ". Empat sisi tegak tidak mungkin berhadapan dengan kunci, sehingga hanya " + ans +
           " yang tersisa sebagai tutup. ";
  return rule + walls + "Pasangan yang benar: kunci–" + ans + " (Pola " + OptionLabel(answer_slot) +
         ").";
}

}  // namespace lumra::spatial
