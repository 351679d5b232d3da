#include "service/drafting/ocr.hpp"

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>

#include <algorithm>
#include <memory>
#include <mutex>

#include "service/drafting/material.hpp"

namespace lumra::service::drafting {

namespace {

// Photos from a phone are far larger than reading needs; beyond this the recogniser only
// spends time. Printed text at this size is still well above the height it wants.
constexpr int kLongestSide = 2400;
// Pictures of absurd dimensions are refused before decoding allocates for them.
constexpr l_int32 kMaxPixels = 60'000'000;

struct PixDeleter {
  void operator()(Pix* pix) const { pixDestroy(&pix); }
};
using PixPtr = std::unique_ptr<Pix, PixDeleter>;

// Loading the language models takes a noticeable fraction of a second: each worker thread
// keeps its own engine (they are not safe to share).
tesseract::TessBaseAPI& engine() {
  thread_local std::unique_ptr<tesseract::TessBaseAPI> api;
  if (!api) {
    auto fresh = std::make_unique<tesseract::TessBaseAPI>();
    if (fresh->Init(nullptr, "ind+eng", tesseract::OEM_LSTM_ONLY) != 0) {
      throw ExtractionError("Pembaca teks gambar tidak tersedia di layanan ini.");
    }
    fresh->SetPageSegMode(tesseract::PSM_AUTO);
    api = std::move(fresh);
  }
  return *api;
}

// leptonica writes its complaints about damaged pictures to the standard error stream; the
// learner hears about them through the job instead.
void quiet_leptonica() {
  static std::once_flag once;
  std::call_once(once, [] { setMsgSeverity(L_SEVERITY_NONE); });
}

std::string recognise(Pix* pix) {
  auto& api = engine();
  api.SetImage(pix);
  std::unique_ptr<char[]> text(api.GetUTF8Text());
  api.Clear();
  return text ? std::string(text.get()) : std::string();
}

}  // namespace

void check_image(std::string_view bytes) {
  quiet_leptonica();
  l_int32 width = 0, height = 0;
  if (pixReadHeaderMem(reinterpret_cast<const l_uint8*>(bytes.data()), bytes.size(), nullptr,
                       &width, &height, nullptr, nullptr, nullptr) != 0 ||
      width <= 0 || height <= 0 || static_cast<long long>(width) * height > kMaxPixels) {
    throw ExtractionError("Gambar ini rusak atau terlalu besar untuk dibaca.");
  }
}

std::string read_image(std::string_view bytes) {
  check_image(bytes);
  PixPtr pix(pixReadMem(reinterpret_cast<const l_uint8*>(bytes.data()), bytes.size()));
  if (!pix) throw ExtractionError("Gambar ini tidak dapat dibaca.");
  PixPtr grey(pixConvertTo8(pix.get(), 0));
  if (!grey) throw ExtractionError("Gambar ini tidak dapat dibaca.");
  int longest = std::max(pixGetWidth(grey.get()), pixGetHeight(grey.get()));
  if (longest > kLongestSide) {
    float scale = static_cast<float>(kLongestSide) / static_cast<float>(longest);
    PixPtr smaller(pixScale(grey.get(), scale, scale));
    if (smaller) grey = std::move(smaller);
  }
  if (pixGetXRes(grey.get()) <= 0) pixSetResolution(grey.get(), 300, 300);
  return recognise(grey.get());
}

std::string read_grey_pixels(const unsigned char* pixels, int width, int height, int stride,
                             int dpi) {
  quiet_leptonica();
  PixPtr pix(pixCreate(width, height, 8));
  if (!pix) throw ExtractionError("Halaman ini tidak dapat dibaca.");
  l_uint32* data = pixGetData(pix.get());
  int words_per_line = pixGetWpl(pix.get());
  for (int y = 0; y < height; ++y) {
    l_uint32* line = data + y * words_per_line;
    const unsigned char* source = pixels + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = 0; x < width; ++x) SET_DATA_BYTE(line, x, source[x]);
  }
  pixSetResolution(pix.get(), dpi, dpi);
  return recognise(pix.get());
}

}  // namespace lumra::service::drafting
