// Reading the learning endpoints' inputs and answering a Refusal, shared by their route
// files.
#pragma once

#include <boost/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "service/learning/refusal.hpp"
#include "service/learning/reviews.hpp"
#include "service/server/reply.hpp"
#include "service/server/router.hpp"

namespace lumra::service::learning {

// A whole number field (a JSON integer, or a number with no fraction); nothing otherwise.
std::optional<std::int64_t> integer_field(const boost::json::object& body, std::string_view key);
// A positive id from a body field or a path parameter.
std::optional<std::int64_t> positive_id(const boost::json::object& body, std::string_view key);
std::optional<std::int64_t> positive_id(std::string_view text);
// 8-4-4-4-12 hexadecimal digits with hyphens.
bool is_uuid(std::string_view text);

// Runs `handler`, turning a Refusal into the envelope that carries its code and sentence.
template <typename Handler>
server::Reply answering(Handler&& handler) {
  try {
    return handler();
  } catch (const Refusal& refusal) {
    return server::Reply::refuse(refusal.status, refusal.code, refusal.what());
  }
}

// The body of a review; throws Refusal when a field is missing or of the wrong kind.
ReviewInput review_input(const boost::json::object& body);
// The session and card of a reveal.
std::pair<std::int64_t, std::int64_t> reveal_input(const boost::json::object& body);

}  // namespace lumra::service::learning
