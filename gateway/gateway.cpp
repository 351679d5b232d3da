// Start-up: the data folder, the legacy cookie file, the HTTP client and the API base, in that
// order; the saved jar is then opened in the background.
#include "gateway/gateway.hpp"

#include <boost/url/parse.hpp>

#include "gateway/ascii.hpp"
#include "gateway/gateway_state.hpp"
#include "gateway/session_store.hpp"
#include "lumra/build_config.hpp"
#include "platform/core/files.hpp"

namespace lumra::network {

Result<std::shared_ptr<GatewayState>> initialise_gateway(const GatewaySettings& settings) {
  if (settings.data_dir.empty()) return fail("Folder data aplikasi tidak dapat ditentukan.");
  if (auto created = platform::create_folders(settings.data_dir); !created) {
    return fail(created.error());
  }
  // An earlier release kept cookies here in the clear; it is removed unread.
  if (auto removed = platform::remove_file(settings.data_dir / legacy_cookie_file_name); !removed) {
    return fail(removed.error());
  }

  const std::filesystem::path session_path = settings.data_dir / session_file_name;
  std::shared_ptr<platform::DataProtection> protection = settings.protection;
  if (!protection) {
    protection = platform::make_data_protection({
        .keyring_application = std::string(config::app_identifier),
        .keyring_timeout = std::chrono::milliseconds(1500),
        .key_file = settings.data_dir / "session.key",
        .machine_id_file = "/etc/machine-id",
    });
  }
  Clock clock = settings.clock ? settings.clock : system_clock();

  auto api_base = boost::urls::parse_uri(settings.api_base);
  VerifiedCertificateSink api_host_certificate;
  if (api_base && settings.on_service_certificate) {
    api_host_certificate = [api_host = std::string(api_base->host_address()),
                            tell = settings.on_service_certificate](const std::string& host,
                                                                    platform::ByteView der) {
      if (iequals_ascii(host, api_host)) tell(api_host, der);
    };
  }
  auto client = HttpClient::create({.trust_anchor_pem = settings.trust_anchor_pem,
                                    .connect_timeout = std::chrono::seconds(15),
                                    .total_timeout = std::chrono::seconds(90),
                                    .on_verified_certificate = std::move(api_host_certificate)});
  if (!client) return fail(client.error());
  if (!api_base) return fail("Alamat API Lumra tidak sah: " + settings.api_base);
  boost::urls::url base(*api_base);
  base.normalize_path();

  // Opening the saved jar waits for the keys; so does every later seal, unless the keys are
  // found here first, before any request can hold the jar lock.
  auto load_jar = [session_path, protection, clock] {
    protection->prepare();
    return load_session_jar(session_path, *protection, clock);
  };
  return std::make_shared<GatewayState>(std::move(base), session_path, std::move(protection),
                                        std::move(client.value()), clock, std::move(load_jar));
}

}  // namespace lumra::network
