// The Content-Type the interface origin answers with.
#pragma once

#include <span>
#include <string_view>
#include <cstdint>

namespace lumra::shell {

// SVG goes by its extension (it is text, nothing to sniff); everything else is sniffed for a
// known binary signature first and then typed by extension; no or an unknown extension is HTML.
std::string_view content_type_for(std::string_view asset_key, std::span<const std::uint8_t> bytes);

}  // namespace lumra::shell
