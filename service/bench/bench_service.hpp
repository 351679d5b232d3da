// What the service benchmarks share: the real service on a free loopback port in a fresh data
// folder, and the percentile of a sorted sample (benchmarks only).
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "service/app.hpp"

namespace lumra::service::bench {

struct BenchService {
  Settings settings;
  SystemClock clock;
  std::ostringstream console;
  std::ostream null_log{nullptr};  // the access log would measure the terminal, not the service
  std::unique_ptr<App> app;
  server::tcp::endpoint endpoint;

  std::filesystem::path ca_file() const { return settings.data_dir / "tls" / "ca.pem"; }
};

// Opens and starts the service; prints the reason and returns null when it cannot.
// `adjust` may change the settings before the service opens.
inline std::unique_ptr<BenchService> start_bench_service(
    const char* name, int bcrypt_cost = 0, const std::function<void(Settings&)>& adjust = {}) {
  std::string pattern = (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) return nullptr;
  auto bench = std::make_unique<BenchService>();
  bench->settings.listen_host = "127.0.0.1";
  bench->settings.listen_port = 0;
  bench->settings.data_dir = std::filesystem::path(pattern) / "data";
  if (bcrypt_cost > 0) bench->settings.bcrypt_cost = bcrypt_cost;
  if (adjust) adjust(bench->settings);
  bench->settings.resolve_defaults();
  auto app = App::open(bench->settings, bench->clock, bench->null_log, bench->console);
  if (!app) {
    std::cerr << app.error() << "\n";
    return nullptr;
  }
  bench->app = std::move(*app);
  auto bound = bench->app->start();
  if (!bound) {
    std::cerr << bound.error() << "\n";
    return nullptr;
  }
  bench->endpoint = *bound;
  return bench;
}

inline double percentile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  std::size_t index = std::min(sorted.size() - 1, static_cast<std::size_t>(p * static_cast<double>(sorted.size())));
  return sorted[index];
}

}  // namespace lumra::service::bench
