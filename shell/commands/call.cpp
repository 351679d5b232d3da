#include "shell/commands/call.hpp"

#include <boost/json/basic_parser_impl.hpp>
#include <boost/json/parse.hpp>

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace lumra::shell {

namespace {

// A reading pass that only notes objects repeating a key; building the value is left to
// boost::json::parse, which silently keeps the last of repeated keys. Every call passes through
// here, so frames are reused and an object's JSON pointer is spelled out only for a repeat.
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
    Frame& frame = frames_[depth_ - 1];
    if (!frame.insert(key_)) found.emplace(pointer(depth_), key_);
    frame.child_key.swap(key_);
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
    // Objects hold few keys: a linear search beats hashing until they grow.
    static constexpr std::size_t kFewKeys = 16;

    bool is_object = false;
    std::string child_key;  // the member being read
    std::vector<std::string> keys;
    std::unordered_set<std::string> many;

    void reset(bool object) {
      is_object = object;
      child_key.clear();
      keys.clear();
      many.clear();
    }
    // False when the key was seen before in this object.
    bool insert(const std::string& key) {
      if (many.empty() && keys.size() < kFewKeys) {
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) return false;
        keys.push_back(key);
        return true;
      }
      if (many.empty()) many.insert(keys.begin(), keys.end());
      return many.insert(key).second;
    }
  };

  bool open(bool is_object) {
    if (depth_ == frames_.size()) frames_.emplace_back();
    frames_[depth_++].reset(is_object);
    return true;
  }
  bool close() {
    --depth_;
    return true;
  }

  // The JSON pointer of the object at `depth`. Array members never matter to a record check,
  // so they get a component no key can equal.
  std::string pointer(std::size_t depth) const {
    std::string out;
    for (std::size_t i = 0; i + 1 < depth; ++i) {
      out += '/';
      if (!frames_[i].is_object) {
        out += '\x01';
        continue;
      }
      for (char c : frames_[i].child_key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
      }
    }
    return out;
  }

  std::vector<Frame> frames_;
  std::size_t depth_ = 0;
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
