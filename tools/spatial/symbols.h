#pragma once
// Face and marker symbols shared by the sets: simple filled shapes that stay distinct when
// small, each with the Indonesian name the texts use.
#include <string>

#include "canvas.h"

namespace lumra::spatial {

enum class Symbol {
  kKey,
  kCircle,
  kTriangle,
  kStar,
  kDiamond,
  kPlus,
  kHexagon,
  kCrescent,
  kHeart,
};
inline constexpr int kSymbolCount = 9;

// `size` is the side of the square the symbol fills.
void DrawSymbol(Canvas& canvas, Symbol symbol, Point center, double size, Color color);
std::string SymbolName(Symbol symbol);

}  // namespace lumra::spatial
