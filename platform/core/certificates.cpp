#include "platform/core/certificates.hpp"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <ctime>
#include <functional>
#include <memory>

namespace lumra::platform {
namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Certificate = std::unique_ptr<X509, decltype(&X509_free)>;
using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;

std::string pem_of(const std::function<int(BIO*)>& writer) {
  Bio bio(BIO_new(BIO_s_mem()), BIO_free);
  if (!bio || writer(bio.get()) != 1) return {};
  char* data = nullptr;
  long size = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<std::size_t>(size));
}

Bio reader(std::string_view pem) {
  return Bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
}

Key read_key(std::string_view pem) {
  return Key(PEM_read_bio_PrivateKey(reader(pem).get(), nullptr, nullptr, nullptr), EVP_PKEY_free);
}

Certificate read_certificate(std::string_view pem) {
  return Certificate(PEM_read_bio_X509(reader(pem).get(), nullptr, nullptr, nullptr), X509_free);
}

bool add_extension(X509* certificate, X509* issuer, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  if (!extension) return false;
  int ok = X509_add_ext(certificate, extension, -1);
  X509_EXTENSION_free(extension);
  return ok == 1;
}

// Valid from an hour ago (clocks of client and server differ a little), random positive serial.
Certificate new_certificate(EVP_PKEY* key, std::string_view common_name, long days) {
  Certificate certificate(X509_new(), X509_free);
  unsigned char serial[16];
  if (!certificate || RAND_bytes(serial, sizeof serial) != 1)
    return Certificate(nullptr, X509_free);
  serial[0] &= 0x7F;
  BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
  BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate.get()));
  BN_free(number);
  X509_set_version(certificate.get(), 2);
  X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -60 * 60);
  X509_gmtime_adj(X509_getm_notAfter(certificate.get()), days * 24 * 60 * 60);
  X509_set_pubkey(certificate.get(), key);
  X509_NAME* name = X509_get_subject_name(certificate.get());
  X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8,
                             reinterpret_cast<const unsigned char*>("Lumra (lokal)"), -1, -1, 0);
  X509_NAME_add_entry_by_txt(
      name, "CN", MBSTRING_UTF8,
      reinterpret_cast<const unsigned char*>(std::string(common_name).c_str()), -1, -1, 0);
  return certificate;
}

PemPair pems(X509* certificate, EVP_PKEY* key) {
  return {pem_of([&](BIO* b) { return PEM_write_bio_X509(b, certificate); }), pem_of([&](BIO* b) {
            return PEM_write_bio_PrivateKey(b, key, nullptr, nullptr, 0, nullptr, nullptr);
          })};
}

}  // namespace

Result<PemPair> make_certificate_authority(std::string_view common_name, long days) {
  const auto failed = fail("Sertifikat CA tidak dapat dibuat.");
  Key key(EVP_EC_gen("P-256"), EVP_PKEY_free);
  if (!key) return failed;
  Certificate ca = new_certificate(key.get(), common_name, days);
  if (!ca) return failed;
  X509_set_issuer_name(ca.get(), X509_get_subject_name(ca.get()));
  if (!add_extension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE,pathlen:0") ||
      !add_extension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign") ||
      !add_extension(ca.get(), ca.get(), NID_subject_key_identifier, "hash") ||
      X509_sign(ca.get(), key.get(), EVP_sha256()) == 0) {
    return failed;
  }
  return pems(ca.get(), key.get());
}

Result<PemPair> make_server_certificate(const PemPair& authority, long days) {
  const auto failed = fail("Sertifikat server tidak dapat dibuat.");
  Key ca_key = read_key(authority.private_key);
  Certificate ca = read_certificate(authority.certificate);
  Key key(EVP_EC_gen("P-256"), EVP_PKEY_free);
  if (!ca_key || !ca || !key) return failed;
  Certificate leaf = new_certificate(key.get(), "localhost", days);
  if (!leaf) return failed;
  X509_set_issuer_name(leaf.get(), X509_get_subject_name(ca.get()));
  if (!add_extension(leaf.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE") ||
      !add_extension(leaf.get(), ca.get(), NID_key_usage, "critical,digitalSignature") ||
      !add_extension(leaf.get(), ca.get(), NID_ext_key_usage, "serverAuth") ||
      !add_extension(leaf.get(), ca.get(), NID_subject_alt_name,
                     "DNS:localhost,IP:127.0.0.1,IP:::1") ||
      !add_extension(leaf.get(), ca.get(), NID_subject_key_identifier, "hash") ||
      !add_extension(leaf.get(), ca.get(), NID_authority_key_identifier, "keyid:always") ||
      X509_sign(leaf.get(), ca_key.get(), EVP_sha256()) == 0) {
    return failed;
  }
  return pems(leaf.get(), key.get());
}

std::optional<std::int64_t> certificate_end(std::string_view pem) {
  Certificate certificate = read_certificate(pem);
  if (!certificate) return std::nullopt;
  std::tm end{};
  if (ASN1_TIME_to_tm(X509_get0_notAfter(certificate.get()), &end) != 1) return std::nullopt;
  return static_cast<std::int64_t>(timegm(&end));
}

}  // namespace lumra::platform
