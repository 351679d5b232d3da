// Word 97-2003 (.doc) files, read by Debian's antiword run as a separate program: the binary
// format is old and intricate, and a crash on a hostile file then ends only that process.
#pragma once

#include <string>
#include <string_view>

namespace lumra::service::drafting {

// Throws ExtractionError when antiword is missing, fails, or takes too long.
std::string read_word97(std::string_view bytes);

}  // namespace lumra::service::drafting
