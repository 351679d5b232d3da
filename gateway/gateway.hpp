// The service gateway's public face (module `network`): the start-up step that builds the
// process-wide GatewayState, and the api_request command itself.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/bytes.hpp"
#include "platform/core/result.hpp"

namespace lumra::platform {
class DataProtection;
}

namespace lumra::network {

// The command's argument, already decoded by the dispatch. Headers keep the order the page's
// JSON object had them in; the gateway walks them in byte order of the name itself.
struct ApiRequest {
  std::string url;
  std::string method;
  std::vector<std::pair<std::string, std::string>> headers;
  std::vector<std::uint8_t> body;
};

// Headers are lower-case names in ascending byte order, one value each.
struct ApiResponse {
  int status = 0;
  std::vector<std::pair<std::string, std::string>> headers;
  std::vector<std::uint8_t> body;
};

struct GatewaySettings {
  std::string api_base;            // https://host[:port]/api/v1
  std::filesystem::path data_dir;  // the per-user application data folder
  std::string trust_anchor_pem;    // extra CA to trust besides the system store; may be empty
  // Seals the session file; null: this user's own protection, keyed in the Secret Service or a
  // key file in data_dir.
  std::shared_ptr<platform::DataProtection> protection;
  // The cookie jar's notion of now; null: the system clock.
  std::function<std::chrono::system_clock::time_point()> clock;
  // Told, on the calling worker thread, the API host's name and the DER of the certificate it
  // proved itself with, whenever a new connection to it has been verified; whoever else must
  // reach that host can then trust exactly that certificate. Other hosts are never reported.
  std::function<void(const std::string& host, platform::ByteView der)> on_service_certificate;
};

class GatewayState;

// Creates the data folder, deletes a leftover `.cookies`, builds the HTTP client and parses the
// API base; a failure is the cause, for the shell's fatal message. `session.dpapi` is then
// opened on a thread of its own (its key may have to come from the keyring): requests wait for
// it, the caller does not.
Result<std::shared_ptr<GatewayState>> initialise_gateway(const GatewaySettings& settings);

// Runs one api_request to completion on the calling (worker) thread.
Result<ApiResponse> api_request(GatewayState& state, ApiRequest request);

}  // namespace lumra::network
