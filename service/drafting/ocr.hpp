// Reading printed or handwritten-neat text from pictures with tesseract, Indonesian first and
// English beside it (learners' notes mix both).
#pragma once

#include <string>
#include <string_view>

namespace lumra::service::drafting {

// A JPEG, PNG or WebP file. Throws ExtractionError when the picture cannot be decoded.
std::string read_image(std::string_view bytes);
// Reads the picture's header only: throws ExtractionError when it is not a picture we decode.
void check_image(std::string_view bytes);

// An 8-bit grey picture (one byte per pixel, `stride` bytes per row) at `dpi`.
std::string read_grey_pixels(const unsigned char* pixels, int width, int height, int stride,
                             int dpi);

}  // namespace lumra::service::drafting
