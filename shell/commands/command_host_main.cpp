// lumra-command-host: the desktop's start-up step and command dispatch without a window.
// The LUMRA_TEST_* variables exist for tests only; the desktop executable reads none of them.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "shell/commands/command_host.hpp"

namespace {

const char* env(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

}  // namespace

int main() {
  lumra::shell::SetupOverrides overrides;
  if (const char* dir = env("LUMRA_TEST_DATA_DIR")) overrides.data_dir = dir;
  if (const char* base = env("LUMRA_TEST_API_BASE")) overrides.api_base = base;
  if (const char* ca_file = env("LUMRA_TEST_CA_FILE")) {
    std::ifstream file(ca_file);
    if (!file) {
      std::cerr << "cannot read LUMRA_TEST_CA_FILE " << ca_file << std::endl;
      return 2;
    }
    std::ostringstream pem;
    pem << file.rdbuf();
    overrides.extra_ca_pem = pem.str();
  }
  std::ios::sync_with_stdio(false);
  return lumra::shell::run_command_host(overrides, std::cin, std::cout, std::cerr);
}
