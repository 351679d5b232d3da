// The learning areas' own refusals.
#pragma once

#include "service/refusal.hpp"

namespace lumra::service::learning {

inline Refusal subject_not_found() { return {404, "SUBJECT_NOT_FOUND", "Mata pelajaran tidak ditemukan."}; }
inline Refusal topic_not_found() { return {404, "TOPIC_NOT_FOUND", "Topik tidak ditemukan."}; }
// Another learner's session is answered exactly like one that does not exist.
inline Refusal session_not_found() { return {404, "SESSION_NOT_FOUND", "Sesi belajar tidak ditemukan."}; }
inline Refusal card_not_in_session() {
  return {404, "CARD_NOT_IN_SESSION", "Kartu tidak ditemukan pada sesi belajar ini."};
}

}  // namespace lumra::service::learning
