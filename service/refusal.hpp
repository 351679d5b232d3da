// A request a domain turns down, with the status, code and Indonesian sentence the client
// shows. Thrown anywhere below the routes; the router answers it in the envelope.
#pragma once

#include <stdexcept>
#include <string>

namespace lumra::service {

struct Refusal : std::runtime_error {
  Refusal(unsigned status, std::string code, const std::string& message)
      : std::runtime_error(message), status(status), code(std::move(code)) {}
  unsigned status;
  std::string code;
};

inline Refusal invalid(const std::string& message) { return {422, "VALIDATION_ERROR", message}; }

}  // namespace lumra::service
