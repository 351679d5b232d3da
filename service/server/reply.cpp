#include "service/server/reply.hpp"

namespace lumra::service::server::refusals {

Reply not_found() { return Reply::refuse(404, "NOT_FOUND", "Alamat yang diminta tidak ditemukan."); }

Reply method_not_allowed(const std::string& allowed) {
  return Reply::refuse(405, "METHOD_NOT_ALLOWED", "Metode permintaan tidak diizinkan untuk alamat ini.")
      .with_header("Allow", allowed);
}

Reply invalid_json() {
  return Reply::refuse(400, "INVALID_JSON", "Data permintaan bukan JSON yang valid.");
}

Reply body_too_large() {
  return Reply::refuse(413, "PAYLOAD_TOO_LARGE", "Data permintaan terlalu besar (maksimal 1 MB).");
}

Reply unauthenticated() {
  return Reply::refuse(401, "UNAUTHENTICATED", "Sesi Anda telah berakhir. Silakan masuk kembali.");
}

Reply pending_deletion() {
  return Reply::refuse(403, "ACCOUNT_PENDING_DELETION",
                       "Akun Anda dijadwalkan untuk dihapus. Batalkan penghapusan untuk kembali belajar.");
}

Reply forbidden() { return Reply::refuse(403, "FORBIDDEN", "Anda tidak memiliki akses ke fitur ini."); }

Reply invalid_input(std::string message) { return Reply::refuse(422, "VALIDATION_ERROR", std::move(message)); }

Reply internal_error() {
  return Reply::refuse(500, "INTERNAL_ERROR", "Terjadi kesalahan pada server. Silakan coba lagi nanti.");
}

Reply unavailable() {
  return Reply::refuse(503, "SERVICE_UNAVAILABLE",
                       "Layanan sedang sibuk. Silakan coba lagi sebentar lagi.")
      .with_header("Retry-After", "5");
}

}  // namespace lumra::service::server::refusals
