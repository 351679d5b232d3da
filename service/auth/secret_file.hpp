// The token-signing secret: read from its file, or generated into a new owner-only file
// on first start. There is no built-in secret.
#pragma once

#include <filesystem>
#include <string>

#include "platform/core/result.hpp"

namespace lumra::service::auth {

Result<std::string> load_or_create_secret(const std::filesystem::path& file);

}  // namespace lumra::service::auth
