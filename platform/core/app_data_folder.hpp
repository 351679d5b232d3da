// The per-user application data folder (the XDG data home joined with the identifier).
#pragma once

#include <filesystem>
#include <string_view>

#include "platform/core/result.hpp"

namespace lumra::platform {

// $XDG_DATA_HOME/<identifier> when that variable holds an absolute path, otherwise
// ~/.local/share/<identifier>. Resolves only; the caller creates the folder.
Result<std::filesystem::path> app_data_folder(std::string_view identifier);

}  // namespace lumra::platform
