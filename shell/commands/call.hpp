// One call from the page, as the bridge posts it: {"key": "...", "cmd": "...", "args": {...}}.
// A page that passes raw bytes instead of an arguments object sends {"key", "cmd", "bytes": [...]}.
#pragma once

#include <boost/json/value.hpp>

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/core/result.hpp"

namespace lumra::shell {

struct Call {
  std::string key;
  std::string command;
  // Absent when the page sent a raw byte payload.
  std::optional<boost::json::object> args;
  // JSON pointers ("/args/request") of objects that repeated one of their keys, with that key.
  // The JSON reader keeps the last value; records that refuse repeats look here.
  std::set<std::pair<std::string, std::string>> repeated_keys;

  // The first repeated key of the object at `pointer`, if any.
  std::optional<std::string> repeated_key_at(std::string_view pointer) const;
};

// Fails only when the message is not a JSON object with a text `cmd`.
Result<Call> parse_call(std::string_view message_json);

}  // namespace lumra::shell
