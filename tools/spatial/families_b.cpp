/*
 * Maps a family name to a new instance of one of the other five family classes; any unknown name
 * yields nullptr, leaving the caller to decide what to do.
 */
#include "anyaman_pita/anyaman_pita.h"
#include "keping_pelengkap/keping_pelengkap.h"
#include "lapisan_transparan/lapisan_transparan.h"
#include "piringan_radial/piringan_radial.h"
#include "sets.h"
#include "tampak_bangunan/tampak_bangunan.h"

namespace lumra::spatial {

std::unique_ptr<Family> MakeFamilyB(std::string_view family) {
  if (family == "keping_pelengkap") return std::make_unique<KepingPelengkap>();
  if (family == "lapisan_transparan") return std::make_unique<LapisanTransparan>();
  if (family == "piringan_radial") return std::make_unique<PiringanRadial>();
  if (family == "anyaman_pita") return std::make_unique<AnyamanPita>();
  if (family == "tampak_bangunan") return std::make_unique<TampakBangunan>();
  return nullptr;
}

}  // namespace lumra::spatial
