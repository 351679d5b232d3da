#include "service/server/client_address.hpp"

#include <gtest/gtest.h>

namespace lumra::service::server {
namespace {

using boost::asio::ip::make_address;

TEST(ClientAddress, OnlyTrustedProxiesMayNameTheClient) {
  ClientAddress clients({make_address("10.0.0.1"), make_address("10.0.0.2")});
  struct Case {
    const char* peer;
    const char* forwarded_for;
    const char* client;
  };
  const Case cases[] = {
      {"203.0.113.5", "", "203.0.113.5"},
      // Anyone else saying who the client is is ignored.
      {"203.0.113.5", "198.51.100.7", "203.0.113.5"},
      {"10.0.0.1", "198.51.100.7", "198.51.100.7"},
      {"10.0.0.1", "", "10.0.0.1"},
      // The client may write anything in front; only what our proxies appended counts.
      {"10.0.0.1", "1.2.3.4, 198.51.100.7", "198.51.100.7"},
      {"10.0.0.1", "1.2.3.4, 198.51.100.7, 10.0.0.2", "198.51.100.7"},
      {"10.0.0.1", " 2001:db8::7 ", "2001:db8::7"},
      // Garbage ends the walk at the last address a trusted hop vouched for.
      {"10.0.0.1", "198.51.100.7, nonsense", "10.0.0.1"},
      {"10.0.0.1", "10.0.0.2", "10.0.0.2"},
      {"::ffff:10.0.0.1", "198.51.100.7", "198.51.100.7"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(clients.resolve(make_address(c.peer), c.forwarded_for), c.client)
        << c.peer << " / " << c.forwarded_for;
  }
  EXPECT_EQ(ClientAddress().resolve(make_address("10.0.0.1"), "198.51.100.7"), "10.0.0.1")
      << "none trusted by default";
}

}  // namespace
}  // namespace lumra::service::server
