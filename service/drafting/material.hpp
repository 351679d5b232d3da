// What an uploaded file is, decided by its bytes (never by its name), and the text read from
// it. A renamed program or archive is refused whatever its name says.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace lumra::service::drafting {

enum class MaterialKind { pdf, docx, xlsx, doc, text, image };

// The stored name of a kind ("pdf", "docx"…), and back.
std::string_view kind_name(MaterialKind kind);
std::optional<MaterialKind> kind_from_name(std::string_view name);

// The kind of the file's content, or nothing when it is none the drafting reads.
std::optional<MaterialKind> detect_kind(std::string_view bytes);

// Reading failed in a way the learner should hear about; the message is theirs to read.
struct ExtractionError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Material {
  std::string text;  // UTF-8; table rows as cells separated by tabs, one row a line
  int pages = 1;     // PDF pages; 1 for everything else
};

// A quick look at upload time, so a damaged or locked file is refused at once rather than by
// a failed job: throws ExtractionError with the reason.
void check_readable(MaterialKind kind, std::string_view bytes);

// Throws ExtractionError when the file cannot be read (damaged, locked, no text in it).
Material extract_material(MaterialKind kind, std::string_view bytes);

}  // namespace lumra::service::drafting
