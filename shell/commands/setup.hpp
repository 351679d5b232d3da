// The start-up step shared by the window and the headless command host: prepares the data
// folder and builds the gateway state. The window passes no overrides; only the test host does.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/bytes.hpp"
#include "platform/core/result.hpp"

namespace lumra::network {
class GatewayState;
}

namespace lumra::shell {

struct SetupOverrides {
  std::optional<std::filesystem::path> data_dir;
  std::optional<std::string> api_base;
  std::string extra_ca_pem;
};

// The application data folder: the override, or the user's own (resolved, not created).
Result<std::filesystem::path> resolve_data_folder(const SetupOverrides& overrides);

// Told, on a worker thread, the API host and the DER of the certificate the gateway verified
// for it on a new connection.
using ServiceCertificateSink = std::function<void(const std::string& host, platform::ByteView der)>;

// The error is the cause, for "Failed to setup app: error encountered during setup hook: ".
Result<std::shared_ptr<network::GatewayState>> run_setup_step(
    const SetupOverrides& overrides = {}, ServiceCertificateSink on_service_certificate = {});

// The fatal line a failed start-up step writes to the standard error stream.
std::string setup_failure_text(const std::string& cause);

// The fatal line of a failure before the window exists (building the application).
std::string run_failure_text(const std::string& cause);

}  // namespace lumra::shell
