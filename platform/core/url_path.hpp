// URL paths as a browser resolves them: both the gateway (checking the page's API addresses) and
// the sign-in listener (reading the browser's redirect) must see the path the browser meant.
#pragma once

#include <string_view>
#include <vector>

namespace lumra::platform {

// Splits a path (without its leading separator) at '/' and '\' and resolves its "." and ".."
// segments, written plainly or percent-encoded, as the WHATWG URL parser does for http(s) URLs.
// A path ending in a dot segment keeps an empty last segment ("a/.." gives {""}).
std::vector<std::string_view> resolve_path_segments(std::string_view path);

}  // namespace lumra::platform
