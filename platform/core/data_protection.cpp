#include "platform/core/data_protection.hpp"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>

#include "platform/core/files.hpp"
#include "platform/core/random.hpp"
#include "platform/core/user_key.hpp"

namespace lumra::platform {
namespace {

const char* const unavailable = "Perlindungan data tidak tersedia.";
const char* const unreadable = "Data terlindungi tidak dapat dibuka.";

// Blob layout: magic, nonce, cipher text, tag. The magic doubles as the associated data so a
// blob of some later layout can never be mistaken for this one.
constexpr std::uint8_t magic[4] = {'L', 'D', 'P', '1'};
constexpr std::size_t nonce_size = 12;
constexpr std::size_t tag_size = 16;
constexpr std::size_t key_size = 32;

struct CipherContext {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  ~CipherContext() { EVP_CIPHER_CTX_free(ctx); }
};

std::optional<std::string> read_machine_id(const std::filesystem::path& file) {
  auto content = read_file(file);
  if (!content) return std::nullopt;
  std::string id = to_string(*content);
  while (!id.empty() && (id.back() == '\n' || id.back() == ' ' || id.back() == '\r')) id.pop_back();
  if (id.empty()) return std::nullopt;
  return id;
}

// HKDF-SHA256: the user key as input, the machine id as salt, the account as context.
std::optional<Bytes> derive_machine_key(const Bytes& user_key, const std::string& machine_id) {
  const std::string info = "lumra data protection v1 uid=" + std::to_string(::getuid());
  EVP_KDF* kdf = EVP_KDF_fetch(nullptr, "HKDF", nullptr);
  if (kdf == nullptr) return std::nullopt;
  EVP_KDF_CTX* ctx = EVP_KDF_CTX_new(kdf);
  EVP_KDF_free(kdf);
  if (ctx == nullptr) return std::nullopt;
  OSSL_PARAM params[] = {
      OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, const_cast<char*>("SHA256"), 0),
      OSSL_PARAM_construct_octet_string(
          OSSL_KDF_PARAM_KEY, const_cast<std::uint8_t*>(user_key.data()), user_key.size()),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, const_cast<char*>(machine_id.data()),
                                        machine_id.size()),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, const_cast<char*>(info.data()),
                                        info.size()),
      OSSL_PARAM_construct_end()};
  Bytes key(key_size);
  const bool derived = EVP_KDF_derive(ctx, key.data(), key.size(), params) == 1;
  EVP_KDF_CTX_free(ctx);
  if (!derived) return std::nullopt;
  return key;
}

class AesGcmProtection final : public DataProtection {
 public:
  explicit AesGcmProtection(DataProtectionOptions options) : options_(std::move(options)) {}
  ~AesGcmProtection() override {
    for (Bytes& key : keys_) OPENSSL_cleanse(key.data(), key.size());
  }

  void prepare() override {
    std::lock_guard lock(mutex_);
    (void)find_keys();
  }

  Result<Bytes> protect(ByteView plain) override {
    auto key = sealing_key();
    if (!key) return fail(key.error());
    Bytes blob(sizeof magic + nonce_size + plain.size() + tag_size);
    std::copy(std::begin(magic), std::end(magic), blob.begin());
    std::uint8_t* nonce = blob.data() + sizeof magic;
    if (!fill_random({nonce, nonce_size})) return fail(unavailable);
    std::uint8_t* out = nonce + nonce_size;

    CipherContext c;
    int length = 0;
    if (c.ctx == nullptr ||
        EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, key->data(), nonce) != 1 ||
        EVP_EncryptUpdate(c.ctx, nullptr, &length, magic, sizeof magic) != 1 ||
        EVP_EncryptUpdate(c.ctx, out, &length, plain.data(), static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(c.ctx, out + length, &length) != 1 ||
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, tag_size, out + plain.size()) != 1) {
      return fail(unavailable);
    }
    return blob;
  }

  Result<Bytes> unprotect(ByteView blob) override {
    if (blob.size() < sizeof magic + nonce_size + tag_size ||
        !std::equal(std::begin(magic), std::end(magic), blob.begin())) {
      return fail(unreadable);
    }
    auto keys = opening_keys();
    if (!keys) return fail(keys.error());
    // Whichever key sealed it opens it; the tag check rejects every other one.
    for (const Bytes& key : *keys) {
      if (auto plain = open_with(key, blob)) return std::move(*plain);
    }
    return fail(unreadable);
  }

 private:
  static std::optional<Bytes> open_with(const Bytes& key, ByteView blob) {
    const std::uint8_t* nonce = blob.data() + sizeof magic;
    const std::uint8_t* sealed = nonce + nonce_size;
    const std::size_t sealed_size = blob.size() - sizeof magic - nonce_size - tag_size;
    Bytes tag(sealed + sealed_size, sealed + sealed_size + tag_size);
    Bytes plain(sealed_size);

    CipherContext c;
    int length = 0;
    if (c.ctx == nullptr ||
        EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, key.data(), nonce) != 1 ||
        EVP_DecryptUpdate(c.ctx, nullptr, &length, magic, sizeof magic) != 1 ||
        EVP_DecryptUpdate(c.ctx, plain.data(), &length, sealed, static_cast<int>(sealed_size)) !=
            1 ||
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, tag_size, tag.data()) != 1 ||
        EVP_DecryptFinal_ex(c.ctx, plain.data() + length, &length) != 1) {
      // Another user's key, another machine, or damage: nothing of the plain text is handed out.
      OPENSSL_cleanse(plain.data(), plain.size());
      return std::nullopt;
    }
    return plain;
  }

  // Looks the keys up once for this object's life, whatever the keyring answered: a run whose
  // keyring was silent seals with a key file instead of asking again under its caller's locks.
  // Only a missing machine id is not remembered, and then the keyring was not asked at all.
  Status find_keys() {
    if (found_) return ok_status();
    auto id = read_machine_id(options_.machine_id_file);
    if (!id) return fail(unavailable);
    UserKeys user =
        find_user_keys({options_.keyring_application, options_.keyring_timeout, options_.key_file});
    std::vector<Bytes> found = user.all();
    for (Bytes& key : found) {
      auto derived = derive_machine_key(key, *id);
      OPENSSL_cleanse(key.data(), key.size());
      if (derived) keys_.push_back(std::move(*derived));
    }
    machine_id_ = std::move(*id);
    found_ = true;
    return ok_status();
  }

  Result<Bytes> sealing_key() {
    std::lock_guard lock(mutex_);
    if (auto found = find_keys(); !found) return fail(found.error());
    if (keys_.empty()) {
      // Neither place held a key this run could see: the key file gets one.
      auto created = create_file_key(options_.key_file);
      if (!created) return fail(created.error());
      auto derived = derive_machine_key(*created, machine_id_);
      OPENSSL_cleanse(created->data(), created->size());
      if (!derived) return fail(unavailable);
      keys_.push_back(std::move(*derived));
    }
    return keys_.front();
  }

  Result<std::vector<Bytes>> opening_keys() {
    std::lock_guard lock(mutex_);
    if (auto found = find_keys(); !found) return fail(found.error());
    return keys_;
  }

  DataProtectionOptions options_;
  std::mutex mutex_;
  bool found_ = false;
  std::string machine_id_;
  std::vector<Bytes> keys_;  // derived from the user keys, the one to seal with first
};

}  // namespace

std::unique_ptr<DataProtection> make_data_protection(DataProtectionOptions options) {
  return std::make_unique<AesGcmProtection>(std::move(options));
}

}  // namespace lumra::platform
