/*
 * Turns the cookie jar into a sealed file on disk and back again. persist_session serialises the
 * jar to JSON, seals it with dpapi_transform, writes a staging file next to the session path and
 * then replaces the session file with it. load_session_jar reads the file, unseals it and parses
 * it, and falls back to an empty jar at any step that fails. dpapi_transform serves both
 * directions and reduces any protection failure to one user-facing sentence.
 */
#include "gateway/session_store.hpp"

#include "gateway/cookie_json.hpp"
#include "platform/core/files.hpp"

namespace lumra::network {

Result<platform::Bytes> dpapi_transform(platform::DataProtection& protection,
                                        platform::ByteView bytes, bool protect) {
  auto transformed = protect ? protection.protect(bytes) : protection.unprotect(bytes);
  // The protection's own error is dropped, so callers and the page get this same sentence whether
  // sealing or unsealing failed.
  if (!transformed) return fail("Penyimpanan sesi Windows tidak tersedia. Silakan masuk kembali.");
  return std::move(transformed.value());
}

Status persist_session(const GatewayState& state, const CookieJar& jar) {
  if (!state.session_path) return ok_status();
  std::string text;
  try {
    text = jar_to_json(jar);
  } catch (const std::exception&) {
    return fail("Sesi belum dapat disimpan.");
  }
  auto blob = dpapi_transform(*state.protection, platform::as_bytes(text), true);
  if (!blob) return fail(blob.error());

  // The staging file sits in the session file's own folder, so replace_file moves it within one
  // directory.
  const std::filesystem::path staging = state.session_path->parent_path() / session_staging_name;
  // Sealed already; 0600 keeps even the sealed form away from other accounts.
  if (!platform::write_file(staging, *blob, 0600))
    return fail("Sesi terenkripsi belum dapat ditulis.");
  // No fsync: losing the newest save to a power cut only costs a sign-in.
  if (!platform::replace_file(staging, *state.session_path)) {
    return fail("Sesi terenkripsi belum dapat diperbarui.");
  }
  return ok_status();
}

CookieJar load_session_jar(const std::filesystem::path& path, platform::DataProtection& protection,
                           Clock clock) {
  auto blob = platform::read_file(path);
  if (!blob) return CookieJar(std::move(clock));
  auto plain = dpapi_transform(protection, *blob, false);
  if (!plain) return CookieJar(std::move(clock));
  auto jar = jar_from_json(platform::to_string(*plain), clock);
  if (!jar) return CookieJar(std::move(clock));
  return std::move(jar.value());
}

}  // namespace lumra::network
