// The interface's files as the build embedded them: one read-only blob of Brotli streams and
// a key-sorted index into it. Produced by embed_assets; nothing here is written at run time.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace lumra::shell {

struct Asset {
  std::string_view key;     // "/index.html", "/assets/index-<hash>.js", ...
  std::size_t offset;       // of the compressed bytes inside the blob
  std::size_t compressed_size;
  std::size_t raw_size;
};

struct AssetTable {
  std::span<const Asset> entries;  // sorted by key, byte order
  const std::uint8_t* blob = nullptr;
  // 'sha256-<base64>' policy sources of every script file, computed when the table was built.
  std::span<const std::string_view> script_hashes;

  const Asset* find(std::string_view key) const {
    auto it = std::lower_bound(entries.begin(), entries.end(), key,
                               [](const Asset& a, std::string_view k) { return a.key < k; });
    return it != entries.end() && it->key == key ? &*it : nullptr;
  }
  std::span<const std::uint8_t> compressed(const Asset& asset) const {
    return {blob + asset.offset, asset.compressed_size};
  }
};

}  // namespace lumra::shell
