// Opens a URL in the user's default handler (browser, mail client). Callers decide first
// whether the URL may be opened at all; this only performs it.
#pragma once

#include <string>

#include "platform/core/result.hpp"

namespace lumra::platform {

Status open_in_default_handler(const std::string& url);

}  // namespace lumra::platform
