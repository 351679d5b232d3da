/*
 * Turns a page call's JSON arguments into typed values, with error texts that name the argument,
 * the command and the decoder's reason. Each public reader first calls find_argument, which tells
 * a bytes payload apart from a missing key, and then checks the value's JSON kind and range.
 * Failures are wrapped once by invalid_args_text. read_api_request takes either an object or a
 * four-element array, collects the four fields into one array, and hands it to decode_fields.
 * Duplicate field names are found through the call's repeated-key record, because the parsed
 * object already keeps only the last value.
 */
#include "shell/commands/arguments.hpp"

#include <algorithm>
#include <array>
#include <boost/json.hpp>
#include <charconv>

namespace lumra::shell {

namespace json = boost::json;

namespace {

// How the decoder names a JSON value it did not expect.
std::string describe(const json::value& value) {
  // The text names the kind and, for scalars, the value, as in "integer `5`", "boolean `true`" or
  // "floating point `1.5`". Arrays and objects are named without their contents.
  switch (value.kind()) {
    case json::kind::null:
      return "null";
    case json::kind::bool_:
      return std::string("boolean `") + (value.get_bool() ? "true" : "false") + "`";
    case json::kind::int64:
      return "integer `" + std::to_string(value.get_int64()) + "`";
    case json::kind::uint64:
      return "integer `" + std::to_string(value.get_uint64()) + "`";
    case json::kind::double_: {
      char text[32];
      // std::to_chars with no format writes the shortest text that reads back to the same double,
      // so 1.5 is shown as "1.5" and not padded with digits.
      const auto end = std::to_chars(text, text + sizeof text, value.get_double()).ptr;
      return "floating point `" + std::string(text, end) + "`";
    }
    case json::kind::string:
      // serialize quotes and escapes the text, so the string x is shown as string "x" with its
      // JSON quotes.
      return "string " + json::serialize(value);
    case json::kind::array:
      return "sequence";
    case json::kind::object:
      return "map";
  }
  return "value";
}

std::string invalid_type(const json::value& value, std::string_view expected) {
  return "invalid type: " + describe(value) + ", expected " + std::string(expected);
}

// A page argument's value, or the reason it cannot be had.
Result<const json::value*> find_argument(const Call& call, std::string_view key) {
  // Args are absent only when the page sent a bytes payload, so this failure differs from a
  // missing key.
  if (!call.args) {
    return fail("command " + call.command + " expected a value for key " + std::string(key) +
                " but the IPC call used a bytes payload");
  }
  // A key that is present with a null value still returns a pointer here, so required readers
  // report null as a type error, not as a missing key.
  const json::value* value = call.args->if_contains(key);
  if (!value) return fail("command " + call.command + " missing required key " + std::string(key));
  return value;
}

Result<std::string> decode_text(const json::value& value) {
  if (!value.is_string()) return fail(invalid_type(value, "a string"));
  return std::string(value.get_string());
}

Result<std::vector<std::pair<std::string, std::string>>> decode_headers(const json::value& value) {
  if (!value.is_object()) return fail(invalid_type(value, "a map"));
  std::vector<std::pair<std::string, std::string>> headers;
  headers.reserve(value.get_object().size());
  // Headers keep the object's order. Repeated header names have already been collapsed by the
  // parser to their last value.
  for (const auto& [name, item] : value.get_object()) {
    if (!item.is_string()) return fail(invalid_type(item, "a string"));
    headers.emplace_back(std::string(name), std::string(item.get_string()));
  }
  return headers;
}

Result<std::vector<std::uint8_t>> decode_bytes(const json::value& value) {
  if (!value.is_array()) return fail(invalid_type(value, "a sequence"));
  const auto& array = value.get_array();
  std::vector<std::uint8_t> bytes;
  bytes.reserve(array.size());
  for (const auto& item : array) {
    // The parser stores a JSON integer as int64 unless it only fits uint64. So -1 fails the range
    // check, 256 fails it, and 1.5 (a double) falls to the type error below.
    if (item.is_int64() || item.is_uint64()) {
      const bool in_range = item.is_uint64() ? item.get_uint64() <= 255
                                             : item.get_int64() >= 0 && item.get_int64() <= 255;
      if (!in_range) return fail("invalid value: " + describe(item) + ", expected u8");
      bytes.push_back(
          std::uint8_t(item.is_uint64() ? item.get_uint64() : std::uint64_t(item.get_int64())));
    } else {
      return fail(invalid_type(item, "u8"));
    }
  }
  return bytes;
}

// Array-form requests use these positions, and decode_fields reads fields[0..3] in this order.
constexpr std::array<std::string_view, 4> kRequestFields = {"url", "method", "headers", "body"};

// All four fields are decoded before any is moved into the request, so a failure returns no partly
// filled request. The first failing field in url, method, headers, body order is the one reported.
Result<network::ApiRequest> decode_fields(const std::array<const json::value*, 4>& fields) {
  network::ApiRequest request;
  auto url = decode_text(*fields[0]);
  if (!url) return fail(url.error());
  auto method = decode_text(*fields[1]);
  if (!method) return fail(method.error());
  auto headers = decode_headers(*fields[2]);
  if (!headers) return fail(headers.error());
  auto body = decode_bytes(*fields[3]);
  if (!body) return fail(body.error());
  request.url = std::move(*url);
  request.method = std::move(*method);
  request.headers = std::move(*headers);
  request.body = std::move(*body);
  return request;
}

Result<network::ApiRequest> decode_api_request(const json::value& value, const Call& call) {
  std::array<const json::value*, 4> fields{};
  if (value.is_object()) {
    // Only a repeat of one of the four field names fails. Repeats inside headers sit at a deeper
    // pointer and are not seen here.
    if (auto repeated = call.repeated_key_at("/args/request");
        repeated && std::find(kRequestFields.begin(), kRequestFields.end(), *repeated) !=
                        kRequestFields.end()) {
      return fail("duplicate field `" + *repeated + "`");
    }
    const auto& object = value.get_object();
    // Members other than the four are ignored, so {"extra":1} alongside them is accepted.
    for (std::size_t i = 0; i < kRequestFields.size(); ++i) {
      fields[i] = object.if_contains(kRequestFields[i]);
      if (!fields[i]) return fail("missing field `" + std::string(kRequestFields[i]) + "`");
    }
  } else if (value.is_array()) {
    const auto& array = value.get_array();
    // The length must be exactly four. For example, ["u","GET",{}] gives "invalid length 3".
    if (array.size() != kRequestFields.size()) {
      return fail("invalid length " + std::to_string(array.size()) +
                  ", expected struct ApiRequest with 4 elements");
    }
    for (std::size_t i = 0; i < kRequestFields.size(); ++i) fields[i] = &array[i];
  } else {
    return fail(invalid_type(value, "struct ApiRequest"));
  }
  return decode_fields(fields);
}

}  // namespace

std::string invalid_args_text(std::string_view key, std::string_view name,
                              std::string_view reason) {
  std::string text = "invalid args `";
  text.append(key).append("` for command `").append(name).append("`: ").append(reason);
  return text;
}

// Both failure paths wrap the inner reason once, so the caller gets the complete text.
Result<std::string> read_text_argument(const Call& call, std::string_view key) {
  auto value = find_argument(call, key);
  if (!value) return fail(invalid_args_text(key, call.command, value.error()));
  auto text = decode_text(**value);
  if (!text) return fail(invalid_args_text(key, call.command, text.error()));
  return text;
}

// The found value is copied out whatever its kind, null included, so only a missing key or a bytes
// payload fails.
Result<json::value> read_value_argument(const Call& call, std::string_view key) {
  auto value = find_argument(call, key);
  if (!value) return fail(invalid_args_text(key, call.command, value.error()));
  return **value;
}

Result<std::uint32_t> read_u32_argument(const Call& call, std::string_view key) {
  auto value = find_argument(call, key);
  if (!value) return fail(invalid_args_text(key, call.command, value.error()));
  const json::value& number = **value;
  if (!number.is_int64() && !number.is_uint64()) {
    return fail(invalid_args_text(key, call.command, invalid_type(number, "u32")));
  }
  // Values up to INT64_MAX arrive as int64, so 4294967296 is caught by the 0xFFFFFFFF bound. The
  // uint64 branch only sees values above INT64_MAX, and those always fail.
  const bool in_range = number.is_uint64()
                            ? number.get_uint64() <= UINT32_MAX
                            : number.get_int64() >= 0 && number.get_int64() <= INT64_C(0xFFFFFFFF);
  if (!in_range) {
    return fail(invalid_args_text(key, call.command,
                                  "invalid value: " + describe(number) + ", expected u32"));
  }
  return std::uint32_t(number.is_uint64() ? number.get_uint64()
                                          : std::uint64_t(number.get_int64()));
}

Result<std::optional<std::string>> read_optional_text_argument(const Call& call,
                                                               std::string_view key) {
  // Without args, the code falls through to read_text_argument, which reports the bytes-payload
  // error instead of returning empty.
  if (call.args) {
    const json::value* value = call.args->if_contains(key);
    // Null counts as left out here, while read_text_argument would reject null as a wrong type.
    if (!value || value->is_null()) return std::optional<std::string>();
  }
  // This looks the key up again. By now the value is known to be present and not null, so any
  // failure is a type error.
  auto text = read_text_argument(call, key);
  if (!text) return fail(text.error());
  return std::optional<std::string>(std::move(*text));
}

Result<network::ApiRequest> read_api_request(const Call& call) {
  constexpr std::string_view key = "request";
  auto value = find_argument(call, key);
  if (!value) return fail(invalid_args_text(key, call.command, value.error()));
  auto request = decode_api_request(**value, call);
  if (!request) return fail(invalid_args_text(key, call.command, request.error()));
  return request;
}

}  // namespace lumra::shell
