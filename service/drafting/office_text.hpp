// Word (.docx) and Excel (.xlsx) files: zip archives of XML parts, read with libzip and
// pugixml. Paragraphs become lines; table and sheet rows become tab-separated lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "service/drafting/material.hpp"

namespace lumra::service::drafting {

// docx or xlsx by the parts the archive holds; nothing for any other zip.
std::optional<MaterialKind> office_kind(std::string_view bytes);

// Throw ExtractionError for a damaged archive or a missing part.
std::string read_docx(std::string_view bytes);
std::string read_xlsx(std::string_view bytes);

}  // namespace lumra::service::drafting
