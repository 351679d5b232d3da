// Whole-file helpers. Failures carry the path and the system's reason, for start-up messages;
// callers that owe the user a fixed sentence replace the text with their own.
#pragma once

#include <sys/types.h>

#include <filesystem>

#include "platform/core/bytes.hpp"
#include "platform/core/result.hpp"

namespace lumra::platform {

Result<Bytes> read_file(const std::filesystem::path& path);

// Creates or truncates; a new file gets `mode` (before the umask).
Status write_file(const std::filesystem::path& path, ByteView content, mode_t mode = 0644);

// Moves `from` over `to` in one step (rename(2)); `to` is never seen half-written.
Status replace_file(const std::filesystem::path& from, const std::filesystem::path& to);

Status create_folders(const std::filesystem::path& path);

// Deletes a file whatever its permission bits; a missing file is not an error.
Status remove_file(const std::filesystem::path& path);

}  // namespace lumra::platform
