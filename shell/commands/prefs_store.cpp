#include "shell/commands/prefs_store.hpp"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include "platform/core/files.hpp"

namespace lumra::shell {

namespace json = boost::json;

namespace {

constexpr std::string_view kNotSaved = "Preferensi belum dapat disimpan.";

}  // namespace

PrefsStore::PrefsStore(std::filesystem::path data_folder) : folder_(std::move(data_folder)) {}

const json::object& PrefsStore::loaded() {
  if (contents_) return *contents_;
  contents_.emplace();
  auto bytes = platform::read_file(file());
  // Missing or unreadable: nothing saved yet that can be had; start empty.
  if (!bytes) return *contents_;
  boost::system::error_code error;
  json::value parsed = json::parse(platform::to_string(*bytes), error);
  if (!error && parsed.is_object()) {
    contents_ = std::move(parsed.as_object());
    return *contents_;
  }
  // Damaged: start empty and keep the file aside for whoever wants to look at it. If it
  // cannot be moved (a read-only folder), it stays where it is; only a successful save
  // replaces it.
  (void)platform::replace_file(file(), folder_ / kDamagedPrefsFileName);
  return *contents_;
}

Status PrefsStore::write(const json::object& contents) {
  const std::filesystem::path staging = folder_ / (std::string(kPrefsFileName) + ".tmp");
  // A leftover staging file keeps its old mode when truncated; a new one gets 0600.
  if (!platform::remove_file(staging)) return fail(std::string(kNotSaved));
  if (!platform::write_file(staging, platform::as_bytes(json::serialize(contents)), 0600)) {
    (void)platform::remove_file(staging);
    return fail(std::string(kNotSaved));
  }
  if (!platform::replace_file(staging, file())) {
    (void)platform::remove_file(staging);
    return fail(std::string(kNotSaved));
  }
  return ok_status();
}

Status PrefsStore::commit(json::object changed) {
  if (auto written = write(changed); !written) return written;
  contents_ = std::move(changed);
  return ok_status();
}

std::optional<json::value> PrefsStore::get(std::string_view key) {
  std::lock_guard lock(mutex_);
  const json::value* value = loaded().if_contains(key);
  if (!value) return std::nullopt;
  return *value;
}

Status PrefsStore::set(std::string_view key, json::value value) {
  std::lock_guard lock(mutex_);
  json::object changed = loaded();
  changed[key] = std::move(value);
  return commit(std::move(changed));
}

Result<bool> PrefsStore::remove(std::string_view key) {
  std::lock_guard lock(mutex_);
  if (!loaded().contains(key)) return false;
  json::object changed = loaded();
  changed.erase(key);
  if (auto written = commit(std::move(changed)); !written) return fail(written.error());
  return true;
}

bool PrefsStore::has(std::string_view key) {
  std::lock_guard lock(mutex_);
  return loaded().contains(key);
}

std::vector<std::string> PrefsStore::keys() {
  std::lock_guard lock(mutex_);
  std::vector<std::string> keys;
  for (const auto& [key, value] : loaded()) keys.emplace_back(key);
  return keys;
}

json::array PrefsStore::values() {
  std::lock_guard lock(mutex_);
  json::array values;
  for (const auto& [key, value] : loaded()) values.push_back(value);
  return values;
}

json::array PrefsStore::entries() {
  std::lock_guard lock(mutex_);
  json::array entries;
  for (const auto& [key, value] : loaded())
    entries.push_back(json::array{json::string(key), value});
  return entries;
}

std::size_t PrefsStore::length() {
  std::lock_guard lock(mutex_);
  return loaded().size();
}

Status PrefsStore::clear() {
  std::lock_guard lock(mutex_);
  (void)loaded();  // a damaged file goes aside before the empty object replaces it
  return commit(json::object{});
}

Status PrefsStore::save() {
  std::lock_guard lock(mutex_);
  return write(loaded());
}

}  // namespace lumra::shell
