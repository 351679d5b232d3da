#include "shell/assets/get_asset.hpp"

#include <brotli/decode.h>

#include "shell/assets/asset_path.hpp"
#include "shell/assets/content_type.hpp"
#include "shell/assets/page_policy.hpp"

namespace lumra::shell {

Result<std::string> decompress_asset(const AssetTable& table, const Asset& asset) {
  std::string out(asset.raw_size, '\0');
  std::size_t out_size = out.size();
  const auto in = table.compressed(asset);
  // The raw size is recorded at build time, so one call into a buffer of exactly that size
  // suffices; anything else means the table is corrupt.
  const BrotliDecoderResult result = BrotliDecoderDecompress(
      in.size(), in.data(), &out_size, reinterpret_cast<std::uint8_t*>(out.data()));
  if (result != BROTLI_DECODER_RESULT_SUCCESS || out_size != asset.raw_size)
    return fail("embedded asset " + std::string(asset.key) + " does not decompress");
  return out;
}

Result<ServedAsset> getAsset(const AssetTable& table, std::string_view request_path, std::string_view api_base) {
  const Asset* found = nullptr;
  for (const std::string& key : asset_key_candidates(request_path)) {
    if ((found = table.find(key))) break;
  }
  if (!found) return fail("the embedded interface has no start page");

  auto bytes = decompress_asset(table, *found);
  if (!bytes) return fail(bytes.error());

  ServedAsset served;
  served.key = std::string(found->key);
  served.bytes = std::move(*bytes);
  // Typed by the asset actually served, so every fallback to a page is text/html.
  served.content_type = std::string(content_type_for(
      served.key, {reinterpret_cast<const std::uint8_t*>(served.bytes.data()), served.bytes.size()}));
  if (served.key.ends_with(".html")) {
    auto policy = page_policy_header(api_base, table.script_hashes);
    if (!policy) return fail(policy.error());
    served.content_security_policy = std::move(*policy);
  }
  return served;
}

}  // namespace lumra::shell
