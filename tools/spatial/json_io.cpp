/*
 * Writes JSON in a fixed two-space layout and reads typed fields back out of models, plus
 * whole-file text reads and writes. PrettyJson starts the recursive Write at indent 0, and Write
 * asks IsFlat whether an array may stay on one line. The Get helpers and ToInts throw
 * std::runtime_error on a missing or wrongly typed value rather than returning a default.
 */
#include "json_io.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace lumra::spatial {
namespace json = boost::json;
namespace {

// Short arrays of numbers stay on one line, which keeps models compact.
bool IsFlat(const json::array& array) {
  // An array of up to 24 integers or booleans prints inline, so [3, 1, 4] stays on one line.
  // Twenty-five integers, or any string, double, array or object inside, spread the array one
  // element per line.
  if (array.size() > 24) return false;
  for (const json::value& v : array) {
    if (!v.is_int64() && !v.is_uint64() && !v.is_bool()) return false;
  }
  return true;
}

void Write(std::ostream& out, const json::value& value, int indent) {
  // Members sit two spaces deeper than the bracket that opens them, and the closing bracket goes
  // back to indent.
  const std::string pad(indent + 2, ' ');
  switch (value.kind()) {
    case json::kind::object: {
      const json::object& object = value.get_object();
      if (object.empty()) {
        out << "{}";
        return;
      }
      out << "{\n";
      bool first = true;
      for (const auto& [key, item] : object) {
        if (!first) out << ",\n";
        first = false;
        // Keys go through serialize so they come out quoted and escaped.
        out << pad << json::serialize(json::string(key)) << ": ";
        Write(out, item, indent + 2);
      }
      out << "\n" << std::string(indent, ' ') << "}";
      return;
    }
    case json::kind::array: {
      const json::array& array = value.get_array();
      if (array.empty()) {
        out << "[]";
        return;
      }
      if (IsFlat(array)) {
        out << "[";
        for (size_t i = 0; i < array.size(); ++i)
          out << (i ? ", " : "") << json::serialize(array[i]);
        out << "]";
        return;
      }
      out << "[\n";
      for (size_t i = 0; i < array.size(); ++i) {
        if (i) out << ",\n";
        out << pad;
        Write(out, array[i], indent + 2);
      }
      out << "\n" << std::string(indent, ' ') << "]";
      return;
    }
    default:
      out << json::serialize(value);
  }
}

}  // namespace

std::string PrettyJson(const json::value& value) {
  std::ostringstream out;
  Write(out, value, 0);
  out << "\n";
  return out.str();
}

std::string ReadText(const std::string& path) {
  // Binary mode reads the bytes unchanged, with no newline translation.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // The check comes after the write, so a failed open and a failed write both throw.
  if (!out) throw std::runtime_error("cannot write " + path);
}

int GetInt(const json::object& object, std::string_view key) {
  const json::value* v = object.if_contains(key);
  // Only int64 values pass; a value stored as uint64 or double throws. The value is then cast to
  // int.
  if (!v || !v->is_int64()) throw std::runtime_error("model field " + std::string(key));
  return static_cast<int>(v->get_int64());
}

const json::array& GetArray(const json::object& object, std::string_view key) {
  const json::value* v = object.if_contains(key);
  if (!v || !v->is_array()) throw std::runtime_error("model field " + std::string(key));
  return v->get_array();
}

const json::object& GetObject(const json::object& object, std::string_view key) {
  const json::value* v = object.if_contains(key);
  if (!v || !v->is_object()) throw std::runtime_error("model field " + std::string(key));
  return v->get_object();
}

std::string GetString(const json::object& object, std::string_view key) {
  const json::value* v = object.if_contains(key);
  if (!v || !v->is_string()) throw std::runtime_error("model field " + std::string(key));
  return std::string(v->get_string());
}

std::vector<int> ToInts(const json::array& array) {
  std::vector<int> values;
  for (const json::value& v : array) {
    if (!v.is_int64()) throw std::runtime_error("model: expected an integer");
    values.push_back(static_cast<int>(v.get_int64()));
  }
  return values;
}

json::array FromInts(const std::vector<int>& values) {
  json::array array;
  for (int v : values) array.emplace_back(v);
  return array;
}

}  // namespace lumra::spatial
