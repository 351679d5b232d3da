/*
 * Maps a family name to a new instance of one of five family classes, returning nullptr for any
 * other name so the caller can tell this table does not know it.
 */
#include "jalur_bercabang/jalur_bercabang.h"
#include "jaring_benda/jaring_benda.h"
#include "lipatan_potongan/lipatan_potongan.h"
#include "roda_sabuk/roda_sabuk.h"
#include "sets.h"
#include "siluet_berlekuk/siluet_berlekuk.h"

namespace lumra::spatial {

std::unique_ptr<Family> MakeFamilyA(std::string_view family) {
  if (family == "jaring_benda") return std::make_unique<JaringBenda>();
  if (family == "siluet_berlekuk") return std::make_unique<SiluetBerlekuk>();
  if (family == "lipatan_potongan") return std::make_unique<LipatanPotongan>();
  if (family == "roda_sabuk") return std::make_unique<RodaSabuk>();
  if (family == "jalur_bercabang") return std::make_unique<JalurBercabang>();
  return nullptr;
}

}  // namespace lumra::spatial
