#include "gateway/http_client.hpp"

#include <gtest/gtest.h>

#include "gateway/testing/gateway_fixture.hpp"

namespace lumra::network {
namespace {

using testing::ReceivedRequest;
using testing::ScriptedReply;

// The total time limit, shortened here from its 90 seconds: before the head it means no
// response at all; the gateway maps that to its connection sentence.
TEST(HttpClient, TotalTimeLimitBeforeTheHeadIsNoResponse) {
  testing::TestServer server(testing::shared_pki(), [](const ReceivedRequest&) {
    ScriptedReply reply;
    reply.delay = std::chrono::milliseconds(1500);
    return reply;
  });
  auto client = HttpClient::create({.trust_anchor_pem = testing::shared_pki().ca_pem,
                                    .connect_timeout = std::chrono::seconds(15),
                                    .total_timeout = std::chrono::milliseconds(300)});
  ASSERT_TRUE(client);
  HttpExchange exchange;
  exchange.method = "GET";
  exchange.url = server.api_base() + "/slow";
  exchange.body_limit = 1024;
  bool head_seen = false;
  exchange.on_head = [&](const ResponseHead&) { return head_seen = true; };
  const ExchangeResult result = (*client)->exchange(exchange);
  EXPECT_EQ(result.outcome, ExchangeOutcome::no_response);
  EXPECT_FALSE(head_seen);
}

}  // namespace
}  // namespace lumra::network
