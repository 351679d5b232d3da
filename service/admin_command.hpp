// `lumra-service admin create`: administrators are made by the operator on the command line,
// never through the API.
#pragma once

#include <string>

#include "platform/core/result.hpp"
#include "service/api/services.hpp"

namespace lumra::service {

// Creates the administrator, or promotes the existing account with that e-mail (keeping
// its password). Returns a sentence saying which happened.
Result<std::string> create_administrator(api::Services& services, const std::string& email, const std::string& name,
                                         const std::string& password);

}  // namespace lumra::service
