#pragma once
#include <boost/json.hpp>
#include <string>

namespace lumra::spatial {

// Two-space indented JSON with a final newline: stable, and readable in a review diff.
std::string PrettyJson(const boost::json::value& value);
std::string ReadText(const std::string& path);
void WriteText(const std::string& path, const std::string& text);

// Typed reads from a model, failing loudly on a missing or mistyped field.
int GetInt(const boost::json::object& object, std::string_view key);
const boost::json::array& GetArray(const boost::json::object& object, std::string_view key);
const boost::json::object& GetObject(const boost::json::object& object, std::string_view key);
std::string GetString(const boost::json::object& object, std::string_view key);
std::vector<int> ToInts(const boost::json::array& array);
boost::json::array FromInts(const std::vector<int>& values);

}  // namespace lumra::spatial
