/*
 * Reads and checks the learning endpoints' request fields. These are whole numbers from JSON
 * values, positive ids from bodies or path text, and UUID-shaped strings. The review and reveal
 * body readers are built on them. The plain readers return an empty optional on bad input. The
 * body readers instead throw what `invalid` returns, with an Indonesian sentence.
 */
#include "service/learning/request_fields.hpp"

#include <cctype>
#include <charconv>
#include <algorithm>
#include <cmath>

namespace lumra::service::learning {

std::optional<std::int64_t> integer_field(const boost::json::object& body, std::string_view key) {
  const auto* value = body.if_contains(key);
  if (!value) return std::nullopt;
  if (value->is_int64()) return value->as_int64();
  // An unsigned value above INT64_MAX is not a double either, so it yields nothing.
  if (value->is_uint64() && value->as_uint64() <= static_cast<std::uint64_t>(INT64_MAX)) {
    return static_cast<std::int64_t>(value->as_uint64());
  }
  if (value->is_double()) {
    // For example, 5.0 is read as 5, while 5.5, NaN and infinity yield nothing.
    double number = value->as_double();
    // Beyond 2^53 a double no longer names one integer.
    if (std::isfinite(number) && std::trunc(number) == number && std::fabs(number) < 9007199254740992.0) {
      return static_cast<std::int64_t>(number);
    }
  }
  return std::nullopt;
}

std::optional<std::int64_t> positive_id(const boost::json::object& body, std::string_view key) {
  auto id = integer_field(body, key);
  if (!id || *id <= 0) return std::nullopt;
  return id;
}

std::optional<std::int64_t> positive_id(std::string_view text) {
  std::int64_t id = 0;
  // The whole text must parse as one base-10 number. "12a", "0", "-3" and values overflowing int64
  // are all refused.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (error != std::errc() || end != text.data() + text.size() || id <= 0) return std::nullopt;
  return id;
}

bool is_uuid(std::string_view text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Hyphens must sit at offsets 8, 13, 18 and 23, and every other position must be a hex digit
    // of either case.
    bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
    if (hyphen ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

namespace {
// This is 24 hours in milliseconds.
constexpr std::int64_t kLongestAnswerMs = 24LL * 3600 * 1000;

std::int64_t required_id(const boost::json::object& body, std::string_view key, const char* message) {
  auto id = positive_id(body, key);
  if (!id) throw invalid(message);
  return *id;
}
}  // namespace

ReviewInput review_input(const boost::json::object& body) {
  ReviewInput input;
  input.session_id = required_id(body, "session_id", "Sesi belajar tidak valid.");
  input.card_id = required_id(body, "card_id", "Kartu tidak valid.");
  const auto* interaction = body.if_contains("interaction_id");
  if (!interaction || !interaction->is_string() || !is_uuid(interaction->as_string())) {
    throw invalid("ID interaksi harus berupa UUID.");
  }
  input.interaction_id = std::string(interaction->as_string());
  // An absent rating, option or time defaults to 0. A present one that is not a whole number is
  // refused. The range of the rating is left to grading.
  auto rating = body.contains("rating") ? integer_field(body, "rating") : std::optional<std::int64_t>(0);
  auto option = body.contains("option_id") ? integer_field(body, "option_id") : std::optional<std::int64_t>(0);
  auto time = body.contains("time_spent_ms") ? integer_field(body, "time_spent_ms") : std::optional<std::int64_t>(0);
  if (!rating) throw invalid("Penilaian harus berupa bilangan bulat.");
  if (!option || *option < 0) throw invalid("Pilihan jawaban tidak valid.");
  if (!time || *time < 0) throw invalid("Lama menjawab tidak valid.");
  input.rating = *rating;
  input.option_id = *option;
  // A tab left open overnight is not a slow answer worth a day.
  input.time_spent_ms = std::min(*time, kLongestAnswerMs);
  return input;
}

std::pair<std::int64_t, std::int64_t> reveal_input(const boost::json::object& body) {
  return {required_id(body, "session_id", "Sesi belajar tidak valid."),
          required_id(body, "card_id", "Kartu tidak valid.")};
}

}  // namespace lumra::service::learning
