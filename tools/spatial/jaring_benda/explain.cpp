/*
 * Writes the Indonesian explanation of why one face lies opposite the key on a folded cube net.
 * Explain takes the answer from Opposites and splits the other four faces into those touching the
 * key on the net and those that only fold beside it. It then picks one reasoning: the
 * straight-line rule, the Z rule or, failing both, where each face lands when the net is folded
 * round the key.
 */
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
  // Requires m.net to be a cube net, as the result of Opposites is used directly.
  const int answer = (*Opposites(m.net))[m.key];
  std::vector<std::string> touching, folded_beside;
  // Squares sharing an edge with the key on the net go to touching, and the rest fold beside it; a
  // joined net gives the key at least one neighbour, so touching is never empty.
  for (int face = 0; face < 6; ++face) {
    if (face == m.key || face == answer) continue;
    (NetNeighbours(m, face, m.key) ? touching : folded_beside).push_back(Name(m, face));
  }
  const std::string ans = Name(m, answer);
  std::string rule;
  if (InStraightLine(m.net, m.key, answer)) {
    // The square between them is the only one next to both: key (0, 1) and answer (2, 1) give
    // middle (1, 1).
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
           " berada di kedua ujung pola Z (dari kunci: satu langkah, berbelok satu langkah, "
           "lalu satu langkah lagi searah langkah pertama). Ujung-ujung pola Z selalu berhadapan "
           "setelah dilipat: jadikan kunci alas, dan " +
           ans + " akan menjadi tutupnya. ";
  } else {
    // No shortcut applies: say where each square lands when folded round the key, in the
    // directions of the drawn net, so the reader can follow the folds one by one.
    const auto folded = *Fold(m.net, m.key);
    std::vector<std::string> places;
    // Folding round the key puts it at +z, the net's right at +x and its down at +y, so -y is the
    // wall on the net's upper side; the key and the answer at -z are not listed, which leaves four
    // entries.
    for (const auto& [normal, where] : {std::pair{Vec3{1, 0, 0}, "dinding kanan"},
                                        {Vec3{-1, 0, 0}, "dinding kiri"},
                                        {Vec3{0, -1, 0}, "dinding atas"},
                                        {Vec3{0, 1, 0}, "dinding bawah"}}) {
      for (int face = 0; face < 6; ++face) {
        if (folded[face].normal == normal) places.push_back(Name(m, face) + " menjadi " + where);
      }
    }
    rule =
        "Jadikan kunci alas dan lipat persegi lain satu per satu mengikuti garis lipatnya "
        "(kanan, kiri, atas, dan bawah menurut gambar jaring): " +
        JoinIndonesian(places) +
        ". Persegi yang jauh dari kunci pada jaring belum tentu berhadapan dengannya. ";
  }
  // Closes with the four walls and the pair, labelled by the option slot the caller passes.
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
