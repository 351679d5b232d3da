// A minimal Secret Service client (libsecret) with a deadline on every call.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace lumra::platform {

struct KeyringLookup {
  bool answered = false;              // false: no Secret Service, or it missed the deadline
  std::optional<std::string> secret;  // the stored text, when there is one
};

KeyringLookup keyring_lookup(std::string_view application, std::chrono::milliseconds timeout);

// True when the item was stored.
bool keyring_store(std::string_view application, std::string_view secret,
                   std::chrono::milliseconds timeout);

}  // namespace lumra::platform
