/*
 * Resolves the application data folder, then builds gateway settings from the build configuration
 * with any overrides applied, and initialises the gateway with them. It also formats the two
 * fatal-error lines for a failed setup and a failed run.
 */
#include "shell/commands/setup.hpp"

#include "gateway/gateway.hpp"
#include "lumra/build_config.hpp"
#include "platform/core/app_data_folder.hpp"

namespace lumra::shell {

Result<std::filesystem::path> resolve_data_folder(const SetupOverrides& overrides) {
  // An override is returned as given, without being checked or created.
  if (overrides.data_dir) return *overrides.data_dir;
  return platform::app_data_folder(config::app_identifier);
}

Result<std::shared_ptr<network::GatewayState>> run_setup_step(
    const SetupOverrides& overrides, ServiceCertificateSink on_service_certificate) {
  // A folder that cannot be resolved stops setup, and its error text becomes the cause.
  auto folder = resolve_data_folder(overrides);
  if (!folder) return fail(folder.error());
  std::filesystem::path data_dir = std::move(*folder);

  network::GatewaySettings settings;
  // The override replaces the configured API base wholesale; nothing is merged.
  settings.api_base = overrides.api_base.value_or(std::string(config::api_base));
  settings.data_dir = std::move(data_dir);
  settings.trust_anchor_pem = std::string(config::trust_anchor_pem);
  // Extra certificates are appended after the built-in anchor, with a newline between only when
  // both are non-empty, so either one alone is used as it stands.
  if (!overrides.extra_ca_pem.empty()) {
    if (!settings.trust_anchor_pem.empty()) settings.trust_anchor_pem += "\n";
    settings.trust_anchor_pem += overrides.extra_ca_pem;
  }
  settings.on_service_certificate = std::move(on_service_certificate);
  return network::initialise_gateway(settings);
}

std::string setup_failure_text(const std::string& cause) {
  return "Failed to setup app: error encountered during setup hook: " + cause;
}

std::string run_failure_text(const std::string& cause) {
  return "error while running Lumra Desktop: " + cause;
}

}  // namespace lumra::shell
