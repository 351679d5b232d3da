// A throw-away certificate authority and a server certificate for 127.0.0.1 and localhost,
// made fresh for each test run (tests only).
#pragma once

#include <string>

namespace lumra::network::testing {

struct TestPki {
  std::string ca_pem;
  std::string server_certificate_pem;
  std::string server_key_pem;
};

TestPki make_test_pki();

}  // namespace lumra::network::testing
