// Data protection: seals bytes so that only this user on this machine can open them again.
// The interface is the one a Windows build would put CryptProtectData behind; on Linux the
// seal is AES-256-GCM under a per-user key (Secret Service, else a 0600 key file) that is
// bound to the machine through HKDF over the machine id.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/bytes.hpp"
#include "platform/core/result.hpp"

namespace lumra::platform {

class DataProtection {
 public:
  virtual ~DataProtection() = default;
  // Finds this user's keys now (the keyring may take its whole timeout), so that later seals
  // and opens never wait on the keyring. Without it the first seal or open does the finding.
  virtual void prepare() = 0;
  virtual Result<Bytes> protect(ByteView plain) = 0;
  // Fails for a blob sealed by another user or machine, and for any damaged blob.
  virtual Result<Bytes> unprotect(ByteView blob) = 0;
};

struct DataProtectionOptions {
  // Names our item in the Secret Service; empty keeps the keyring out of it entirely.
  std::string keyring_application;
  // CI and headless sessions have no D-Bus session: never wait long for an answer.
  std::chrono::milliseconds keyring_timeout{1500};
  // Where the key lives when no Secret Service answers (created with mode 0600).
  std::filesystem::path key_file;
  // Read at first use; its content binds every key to this machine.
  std::filesystem::path machine_id_file = "/etc/machine-id";
};

// The keys are looked up at first use (or `prepare`), not here, so building one never blocks.
std::unique_ptr<DataProtection> make_data_protection(DataProtectionOptions options);

}  // namespace lumra::platform
