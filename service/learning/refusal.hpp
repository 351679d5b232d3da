// A request the learning areas turn down, with the status, code and Indonesian sentence
// the client shows. Thrown by the learning parts, answered by the route files.
#pragma once

#include <stdexcept>
#include <string>

namespace lumra::service::learning {

struct Refusal : std::runtime_error {
  Refusal(unsigned status, std::string code, const std::string& message)
      : std::runtime_error(message), status(status), code(std::move(code)) {}
  unsigned status;
  std::string code;
};

inline Refusal subject_not_found() { return {404, "SUBJECT_NOT_FOUND", "Mata pelajaran tidak ditemukan."}; }
inline Refusal topic_not_found() { return {404, "TOPIC_NOT_FOUND", "Topik tidak ditemukan."}; }
// Another learner's session is answered exactly like one that does not exist.
inline Refusal session_not_found() { return {404, "SESSION_NOT_FOUND", "Sesi belajar tidak ditemukan."}; }
inline Refusal card_not_in_session() {
  return {404, "CARD_NOT_IN_SESSION", "Kartu tidak ditemukan pada sesi belajar ini."};
}
inline Refusal invalid(const std::string& message) { return {422, "VALIDATION_ERROR", message}; }

}  // namespace lumra::service::learning
