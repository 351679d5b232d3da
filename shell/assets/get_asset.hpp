// What the interface origin answers for one request path.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/result.hpp"
#include "shell/assets/asset_table.hpp"

namespace lumra::shell {

struct ServedAsset {
  std::string key;  // the asset that was found, after the fallbacks
  std::string bytes;
  std::string content_type;
  std::optional<std::string> content_security_policy;  // HTML pages only
};

// Finds the asset (key, key.html, key/index.html, then the start page), decompresses it afresh
// and types it. Fails only when the table lacks the start page or its bytes do not decompress,
// which a build of embed_assets never produces.
Result<ServedAsset> getAsset(const AssetTable& table, std::string_view request_path, std::string_view api_base);

// Decompresses one entry; exposed for the benchmark.
Result<std::string> decompress_asset(const AssetTable& table, const Asset& asset);

}  // namespace lumra::shell
