// Benchmark: how long serving the script bundle costs in decompression, the price of keeping
// the interface compressed inside the executable. Prints the median of five runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "shell/assets/get_asset.hpp"

namespace lumra::shell {
// It is declared here and not in a header, so its definition has to come from another file linked
// into the program.
const AssetTable& embedded_ui_assets();
}

int main() {
  using namespace lumra::shell;
  const AssetTable& table = embedded_ui_assets();
  const Asset* bundle = nullptr;
  for (const Asset& asset : table.entries)
    if (asset.key.ends_with(".js") && (!bundle || asset.raw_size > bundle->raw_size)) bundle = &asset;
  if (!bundle) {
    std::fprintf(stderr, "no script bundle embedded\n");
    return 1;
  }

  std::vector<double> runs;
  for (int i = 0; i < 5; ++i) {
    const auto start = std::chrono::steady_clock::now();
    auto bytes = decompress_asset(table, *bundle);
    const auto end = std::chrono::steady_clock::now();
    // A failed decompression ends the run with status 1 and prints nothing.
    if (!bytes) return 1;
    runs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  // Sorting the five timings puts the median at index 2.
  std::sort(runs.begin(), runs.end());

  std::size_t raw = 0, compressed = 0;
  for (const Asset& asset : table.entries) {
    raw += asset.raw_size;
    compressed += asset.compressed_size;
  }
  std::printf("bundle %.*s: %zu bytes, %zu compressed (%.2f)\n", int(bundle->key.size()), bundle->key.data(),
              bundle->raw_size, bundle->compressed_size, double(bundle->compressed_size) / double(bundle->raw_size));
  std::printf("all assets: %zu bytes, %zu compressed (%.2f)\n", raw, compressed, double(compressed) / double(raw));
  std::printf("decompress_ms_median %.3f\n", runs[2]);
  return 0;
}
