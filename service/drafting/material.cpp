/*
 * Decides a MaterialKind from an upload's leading bytes and reads its text through the reader for
 * that format. detect_kind checks fixed signatures first and tries text decoding last, so bytes
 * matching no signature are accepted only when they decode as text. kind_name and kind_from_name
 * convert kinds to and from the names stored with a job. extract_material turns plain text shaped
 * like CSV into tab-separated rows, and refuses any result that has no visible character.
 */
#include "service/drafting/material.hpp"

#include "service/drafting/delimited_text.hpp"
#include "service/drafting/ocr.hpp"
#include "service/drafting/office_text.hpp"
#include "service/drafting/pdf_text.hpp"
#include "service/drafting/text_decoding.hpp"
#include "service/drafting/word97_text.hpp"

namespace lumra::service::drafting {

namespace {
// One table serves both directions, so a stored name always converts back to the same kind.
constexpr std::pair<MaterialKind, std::string_view> kNames[] = {
    {MaterialKind::pdf, "pdf"}, {MaterialKind::docx, "docx"}, {MaterialKind::xlsx, "xlsx"},
    {MaterialKind::doc, "doc"}, {MaterialKind::text, "text"}, {MaterialKind::image, "image"}};

// Any byte above the space counts, including each byte of multibyte UTF-8; text made only of
// spaces, tabs, line ends and control bytes counts as empty.
bool has_visible_text(const std::string& text) {
  for (unsigned char c : text) {
    if (c > ' ') return true;
  }
  return false;
}
}  // namespace

std::string_view kind_name(MaterialKind kind) {
  for (const auto& [k, name] : kNames) {
    if (k == kind) return name;
  }
  // Every enumerator is in kNames, so this is reached only by a value outside the enum.
  return "text";
}

std::optional<MaterialKind> kind_from_name(std::string_view name) {
  for (const auto& [kind, n] : kNames) {
    if (n == name) return kind;
  }
  return std::nullopt;
}

// Order matters: fixed signatures come before text decoding, so a binary format is never read as
// text.
std::optional<MaterialKind> detect_kind(std::string_view bytes) {
  if (bytes.starts_with("%PDF-")) return MaterialKind::pdf;
  if (bytes.starts_with("\xFF\xD8\xFF") || bytes.starts_with("\x89PNG\r\n\x1A\n") ||
      (bytes.size() >= 12 && bytes.starts_with("RIFF") && bytes.substr(8, 4) == "WEBP")) {
    return MaterialKind::image;
  }
  // A zip archive is classified by office_kind, which may return nothing for a zip that is not an
  // office file.
  if (bytes.starts_with("PK\x03\x04")) return office_kind(bytes);
  // The compound file of Word 97-2003 (also Excel's and PowerPoint's: antiword tells them
  // apart when it reads the file).
  if (bytes.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) return MaterialKind::doc;
  if (decode_text(bytes)) return MaterialKind::text;
  return std::nullopt;
}

// Only pdf and image get a check at upload time; the other kinds are left for the job to read.
void check_readable(MaterialKind kind, std::string_view bytes) {
  switch (kind) {
    case MaterialKind::pdf:
      check_pdf(bytes);
      break;
    case MaterialKind::image:
      check_image(bytes);
      break;
    case MaterialKind::docx:
    case MaterialKind::xlsx:
    case MaterialKind::doc:
    case MaterialKind::text:
      break;  // the archive was opened to tell its kind; the rest is the job's to read
  }
}

Material extract_material(MaterialKind kind, std::string_view bytes) {
  Material material;
  switch (kind) {
    case MaterialKind::pdf: {
      auto pdf = read_pdf(bytes);
      material.text = std::move(pdf.text);
      material.pages = pdf.pages;
      break;
    }
    case MaterialKind::docx:
      material.text = read_docx(bytes);
      break;
    case MaterialKind::xlsx:
      material.text = read_xlsx(bytes);
      break;
    case MaterialKind::doc:
      material.text = read_word97(bytes);
      break;
    case MaterialKind::image:
      material.text = read_image(bytes);
      break;
    case MaterialKind::text: {
      auto text = decode_text(bytes);
      if (!text) throw ExtractionError("Berkas teks ini tidak dapat dibaca.");
      // Text shaped like CSV is replaced by its tab-separated form; any other text is kept as it
      // was decoded.
      auto table = tabulate_csv(*text);
      material.text = table ? std::move(*table) : std::move(*text);
      break;
    }
  }
  // For example, a text file of only spaces and line ends is refused here with a message for the
  // learner.
  if (!has_visible_text(material.text)) {
    throw ExtractionError("Tidak ada teks yang dapat dibaca dari berkas ini.");
  }
  return material;
}

}  // namespace lumra::service::drafting
