#include "shell/commands/call.hpp"

#include <boost/json/basic_parser_impl.hpp>
#include <boost/json/parse.hpp>

#include <vector>

namespace lumra::shell {

namespace {

// A reading pass that only notes objects repeating a key; building the value is left to
// boost::json::parse, which silently keeps the last of repeated keys.
class RepeatedKeyScanner {
 public:
  static constexpr std::size_t max_object_size = std::size_t(-1);
  static constexpr std::size_t max_array_size = std::size_t(-1);
  static constexpr std::size_t max_key_size = std::size_t(-1);
  static constexpr std::size_t max_string_size = std::size_t(-1);

  std::set<std::pair<std::string, std::string>> found;

  bool on_document_begin(boost::system::error_code&) { return true; }
  bool on_document_end(boost::system::error_code&) { return true; }
  bool on_object_begin(boost::system::error_code&) { return open(true); }
  bool on_object_end(std::size_t, boost::system::error_code&) { return close(); }
  bool on_array_begin(boost::system::error_code&) { return open(false); }
  bool on_array_end(std::size_t, boost::system::error_code&) { return close(); }
  bool on_key_part(boost::json::string_view part, std::size_t, boost::system::error_code&) {
    key_.append(part.data(), part.size());
    return true;
  }
  bool on_key(boost::json::string_view part, std::size_t, boost::system::error_code&) {
    key_.append(part.data(), part.size());
    Frame& frame = frames_.back();
    if (!frame.keys.insert(key_).second) found.emplace(frame.pointer, key_);
    frame.child_key = std::move(key_);
    key_.clear();
    return true;
  }
  bool on_string_part(boost::json::string_view, std::size_t, boost::system::error_code&) { return true; }
  bool on_string(boost::json::string_view, std::size_t, boost::system::error_code&) { return true; }
  bool on_number_part(boost::json::string_view, boost::system::error_code&) { return true; }
  bool on_int64(std::int64_t, boost::json::string_view, boost::system::error_code&) { return true; }
  bool on_uint64(std::uint64_t, boost::json::string_view, boost::system::error_code&) { return true; }
  bool on_double(double, boost::json::string_view, boost::system::error_code&) { return true; }
  bool on_bool(bool, boost::system::error_code&) { return true; }
  bool on_null(boost::system::error_code&) { return true; }
  bool on_comment_part(boost::json::string_view, boost::system::error_code&) { return true; }
  bool on_comment(boost::json::string_view, boost::system::error_code&) { return true; }

 private:
  struct Frame {
    bool is_object;
    std::string pointer;
    std::string child_key;
    std::set<std::string> keys;
  };

  bool open(bool is_object) {
    std::string pointer;
    if (!frames_.empty()) {
      const Frame& parent = frames_.back();
      // Array members never matter to a record check, so they get a component no key can equal.
      pointer = parent.pointer + "/" + (parent.is_object ? escape(parent.child_key) : std::string("\x01"));
    }
    frames_.push_back(Frame{is_object, std::move(pointer), {}, {}});
    return true;
  }
  bool close() {
    frames_.pop_back();
    return true;
  }
  static std::string escape(const std::string& key) {
    std::string out;
    for (char c : key) {
      if (c == '~') out += "~0";
      else if (c == '/') out += "~1";
      else out += c;
    }
    return out;
  }

  std::vector<Frame> frames_;
  std::string key_;
};

}  // namespace

std::optional<std::string> Call::repeated_key_at(std::string_view pointer) const {
  for (const auto& [where, key] : repeated_keys) {
    if (where == pointer) return key;
  }
  return std::nullopt;
}

Result<Call> parse_call(std::string_view message_json) {
  boost::system::error_code ec;
  boost::json::value message = boost::json::parse(message_json, ec);
  if (ec || !message.is_object()) return fail("malformed IPC message");
  auto& object = message.as_object();

  Call call;
  if (const auto* cmd = object.if_contains("cmd"); cmd && cmd->is_string()) {
    call.command = std::string(cmd->as_string());
  } else {
    return fail("malformed IPC message");
  }
  if (const auto* key = object.if_contains("key"); key && key->is_string()) {
    call.key = std::string(key->as_string());
  }
  if (object.contains("bytes")) {
    call.args.reset();
  } else if (auto* args = object.if_contains("args"); args && args->is_object()) {
    call.args = std::move(args->as_object());
  } else {
    // Arguments that are not an object carry no keys at all.
    call.args = boost::json::object{};
  }

  boost::json::basic_parser<RepeatedKeyScanner> scanner{boost::json::parse_options{}};
  scanner.write_some(false, message_json.data(), message_json.size(), ec);
  call.repeated_keys = std::move(scanner.handler().found);
  return call;
}

}  // namespace lumra::shell
