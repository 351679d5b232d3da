/*
 * Reads one seed version's JSON files and upserts their subjects, topics, cards and each card's
 * five options by key, all inside one database transaction, so a malformed field throws
 * storage::Error and leaves nothing applied. load_seed picks the highest version, skips it when
 * seed_versions already records it or a later one, parses index.json and feeds each listed subject
 * file to a Loader. The Loader writes cards that bring their own id at once and defers the rest
 * until finish(). retire_missing() then flags seed rows the version no longer names and realigns
 * card_progress subjects, and the version is recorded before the transaction ends.
 */
#include "service/learning/seed_loader.hpp"

#include <algorithm>
#include <boost/json.hpp>
#include <deque>
#include <map>
#include <optional>
#include <set>

#include "service/learning/card_cache.hpp"

namespace lumra::service::learning {

namespace json = boost::json;
using storage::Value;

namespace {

// Every validation failure goes through here; the message names the file, key or section being
// read, then the problem.
[[noreturn]] void malformed(const std::string& where, const std::string& what) {
  throw storage::Error("seed " + where + ": " + what);
}

std::string text_of(const json::object& object, std::string_view key, const std::string& where) {
  const auto* value = object.if_contains(key);
  if (!value || !value->is_string()) malformed(where, "missing text field " + std::string(key));
  return std::string(value->as_string());
}

// An absent key becomes SQL NULL; a key that is present but not a string, a JSON null included, is
// refused by text_of.
Value optional_text(const json::object& object, std::string_view key, const std::string& where) {
  if (!object.contains(key)) return nullptr;
  return text_of(object, key, where);
}

// Only values Boost.JSON holds as int64 pass, so 3.0 or a number above the int64 range is refused
// as missing.
std::int64_t integer_of(const json::object& object, std::string_view key, const std::string& where) {
  const auto* value = object.if_contains(key);
  if (!value || !value->is_int64()) malformed(where, "missing integer field " + std::string(key));
  return value->as_int64();
}

const json::array& array_of(const json::object& object, std::string_view key, const std::string& where) {
  const auto* value = object.if_contains(key);
  if (!value || !value->is_array()) malformed(where, "missing list " + std::string(key));
  return value->as_array();
}

// Only these two modes are accepted; any other text, including a different letter case, is
// refused.
std::string study_mode_of(const json::object& object, const std::string& where) {
  std::string mode = text_of(object, "study_mode", where);
  if (mode != "hafalan" && mode != "latihan") malformed(where, "unknown study_mode " + mode);
  return mode;
}

// Holds the state of one load: the parsed files, the deferred cards and every key written, which
// retire_missing() compares against the database.
class Loader {
 public:
  explicit Loader(storage::Database& db) : db_(db) {}

  // Keeps the file: cards that the database numbers are written only after every card that
  // brings its own id (see finish()).
  void subject_file(json::value parsed, int version, const std::string& name) {
    // The parsed file is moved into files_ first, so the card objects deferred below keep pointing
    // at memory that lives as long as the Loader.
    const json::object& file = files_.emplace_back(std::move(parsed)).as_object();
    if (integer_of(file, "version", name) != version) malformed(name, "version differs from index.json");
    const auto* subject_value = file.if_contains("subject");
    if (!subject_value || !subject_value->is_object()) malformed(name, "missing subject");
    const auto& subject = subject_value->as_object();
    std::string key = text_of(subject, "key", name);
    // Upsert by key: an existing subject keeps its id and is revived if it was retired, and the
    // SELECT afterwards returns that id either way.
    std::int64_t subject_id = upsert_id(
        "INSERT INTO subjects (key, name, description, study_mode, position, retired) VALUES (?, ?, ?, ?, ?, 0) "
        "ON CONFLICT (key) DO UPDATE SET name = excluded.name, description = excluded.description, "
        "study_mode = excluded.study_mode, position = excluded.position, retired = 0",
        "SELECT id FROM subjects WHERE key = ?", key,
        {key, text_of(subject, "name", key), text_of(subject, "description", key), study_mode_of(subject, key),
         integer_of(subject, "position", key)});
    subjects_.insert(key);
    for (const auto& topic_value : array_of(file, "topics", name)) {
      if (!topic_value.is_object()) malformed(name, "topic is not an object");
      topic(topic_value.as_object(), subject_id);
    }
  }

  // A new card without an id of its own takes one past the highest seeded id. Were such cards
  // written in between, one could take an id that a card later in the files brings as its own.
  void finish() {
    // Example: the files bring card ids up to 50 plus one card without an id; written here it gets
    // 51, whereas written while the seeded ids only reached 10 it would take 11, the id a later
    // card might bring.
    for (const auto& [card_json, topic_id] : numbered_later_) card(*card_json, topic_id);
  }

  // Whatever this version no longer holds is retired, not deleted.
  void retire_missing() {
    // Runs after finish(), so the deferred cards are already in cards_ and are not retired.
    retire("subjects", subjects_);
    retire("topics", topics_);
    retire("cards", cards_);
    // A card that moved to another subject takes its learners' schedules along.
    db_.execute(
        "UPDATE card_progress SET subject_id = (SELECT t.subject_id FROM cards c JOIN topics t ON t.id = c.topic_id "
        "WHERE c.id = card_progress.card_id) WHERE subject_id <> (SELECT t.subject_id FROM cards c JOIN topics t "
        "ON t.id = c.topic_id WHERE c.id = card_progress.card_id)");
  }

 private:
  void topic(const json::object& topic, std::int64_t subject_id) {
    std::string key = text_of(topic, "key", "topic");
    // The offered id matters only for a new key, since the conflict update leaves id unchanged; it
    // is one past the highest seeded topic id at this moment.
    std::int64_t topic_id = upsert_id(
        "INSERT INTO topics (id, subject_id, key, name, description, study_mode, position, retired) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, 0) ON CONFLICT (key) DO UPDATE SET subject_id = excluded.subject_id, "
        "name = excluded.name, description = excluded.description, study_mode = excluded.study_mode, "
        "position = excluded.position, retired = 0",
        "SELECT id FROM topics WHERE key = ?", key,
        {next_seeded_id("topics"), subject_id, key, text_of(topic, "name", key), text_of(topic, "description", key), study_mode_of(topic, key),
         integer_of(topic, "position", key)});
    // A repeated key throws after its upsert already ran; the surrounding transaction undoes that
    // write.
    if (!topics_.insert(key).second) malformed(key, "topic key repeated");
    for (const auto& card_value : array_of(topic, "cards", key)) {
      if (!card_value.is_object()) malformed(key, "card is not an object");
      // Cards with their own id are written now; the rest wait for finish() as a pointer into
      // files_.
      if (card_value.as_object().contains("id")) {
        card(card_value.as_object(), topic_id);
      } else {
        numbered_later_.emplace_back(&card_value.as_object(), topic_id);
      }
    }
  }

  void card(const json::object& card, std::int64_t topic_id) {
    std::string key = text_of(card, "key", "card");
    std::int64_t difficulty = integer_of(card, "difficulty", key);
    if (difficulty < 1 || difficulty > 5) malformed(key, "difficulty outside 1..5");
    std::string explanation = text_of(card, "explanation", key);
    if (explanation.empty()) malformed(key, "empty explanation");
    // A card may bring its own id: the practice articles name those questions by it, so it
    // must be the same in every database.
    std::optional<std::int64_t> given_id;
    if (card.contains("id")) {
      given_id = integer_of(card, "id", key);
      if (*given_id <= 0) malformed(key, "id must be positive");
    }
    // Without an id of its own a new card takes the next seeded id (an existing one keeps its
    // id: the upsert goes by key). The service's own rows (learners' questions) have a range of
    // their own far above, which the database's own numbering would run into.
    std::vector<storage::Value> values{given_id ? *given_id : next_seeded_id("cards")};
    // The id comes first to match the INSERT's column order, and the other ten values follow in
    // that order.
    for (auto& value : std::vector<storage::Value>{
             topic_id, key, text_of(card, "type", key), difficulty, text_of(card, "family", key),
             integer_of(card, "position", key), text_of(card, "stem", key), optional_text(card, "question_image", key),
             explanation, optional_text(card, "explanation_image", key)}) {
      values.push_back(std::move(value));
    }
    std::int64_t card_id = upsert_id(
        "INSERT INTO cards (id, topic_id, key, type, difficulty, family, position, stem, question_image, "
        "explanation, explanation_image, retired) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0) ON CONFLICT (key) "
        "DO UPDATE SET topic_id = excluded.topic_id, type = excluded.type, difficulty = excluded.difficulty, "
        "family = excluded.family, position = excluded.position, stem = excluded.stem, "
        "question_image = excluded.question_image, explanation = excluded.explanation, "
        "explanation_image = excluded.explanation_image, retired = 0",
        "SELECT id FROM cards WHERE key = ?", key, values);
    // A key already stored under another id cannot be moved by this upsert, which never changes
    // id, so the load is refused.
    if (given_id && card_id != *given_id) {
      malformed(key, "stored under id " + std::to_string(card_id) + ", not the id the seed gives");
    }
    if (!cards_.insert(key).second) malformed(key, "card key repeated");

    const auto& options = array_of(card, "options", key);
    static const char* kLabels[] = {"A", "B", "C", "D", "E"};
    // Exactly five options, labelled A to E in order; ord stores 1 to 5, and the upsert on
    // (card_id, label) rewrites an existing card's options in place.
    if (options.size() != 5) malformed(key, "a card needs five options");
    int correct = 0;
    for (std::size_t i = 0; i < options.size(); ++i) {
      if (!options[i].is_object()) malformed(key, "option is not an object");
      const auto& option = options[i].as_object();
      if (text_of(option, "label", key) != kLabels[i]) malformed(key, "option labels must be A to E in order");
      const auto* is_correct = option.if_contains("is_correct");
      if (!is_correct || !is_correct->is_bool()) malformed(key, "option without is_correct");
      correct += is_correct->as_bool() ? 1 : 0;
      db_.execute(
          "INSERT INTO card_options (card_id, label, ord, body, is_correct) VALUES (?, ?, ?, ?, ?) "
          "ON CONFLICT (card_id, label) DO UPDATE SET ord = excluded.ord, body = excluded.body, "
          "is_correct = excluded.is_correct",
          {card_id, std::string(kLabels[i]), static_cast<std::int64_t>(i + 1), text_of(option, "body", key),
           std::int64_t{is_correct->as_bool() ? 1 : 0}});
    }
    // Checked after all five rows are written; a card with zero or two correct options throws and
    // the transaction discards those rows.
    if (correct != 1) malformed(key, "a card needs exactly one correct option");
  }

  // Runs the upsert, then reads the id back by key, because an upsert that updated an existing row
  // yields no id of its own.
  std::int64_t upsert_id(std::string_view upsert, std::string_view select, const std::string& key,
                         const std::vector<Value>& params) {
    db_.execute(upsert, params);
    auto row = db_.query_one(select, {key});
    if (!row) malformed(key, "row vanished after upsert");
    return row->integer(0);
  }

  // One past the highest id a seed gave (rows of learners' collections are not the seed's).
  std::int64_t next_seeded_id(const std::string& table) {
    static const std::map<std::string, std::string> seeded = {{"topics", "owner_id IS NULL"},
                                                              {"cards", "origin = 'seed'"}};
    // Seed rows only: topics without an owner, cards with origin 'seed'. COALESCE makes an empty
    // set start at 1; with seeded card ids 1 to 40 and 120, the next is 121.
    return db_.query_one("SELECT COALESCE(MAX(id), 0) + 1 FROM " + table + " WHERE " + seeded.at(table))->integer(0);
  }

  void retire(const std::string& table, const std::set<std::string>& kept) {
    // Only what a seed brought in: learners' collections, their questions and the approved
    // copies of offers are the service's own rows.
    static const std::map<std::string, std::string> seeded = {
        {"subjects", "personal = 0"}, {"topics", "owner_id IS NULL"}, {"cards", "origin = 'seed'"}};
    // Table names and conditions are fixed above; only keys come from the data, and they are bound.
    for (const auto& row :
         db_.query("SELECT id, key FROM " + table + " WHERE retired = 0 AND " + seeded.at(table))) {
      // Sets retired = 1 on each active seed row whose key this load never wrote. Rows are never
      // deleted, and a later version that names the key again sets retired back to 0 through its
      // upsert.
      if (!kept.count(row.text(1))) db_.execute("UPDATE " + table + " SET retired = 1 WHERE id = ?", {row.integer(0)});
    }
  }

  storage::Database& db_;
  std::deque<json::value> files_;  // stable addresses for numbered_later_
  // Cards without an id, each with its topic id, in file order; finish() writes them.
  std::vector<std::pair<const json::object*, std::int64_t>> numbered_later_;
  // Every key this load wrote, one set per table, for retire().
  std::set<std::string> subjects_, topics_, cards_;
};

}  // namespace

SeedResult load_seed(storage::Database& database, const std::vector<SeedVersion>& versions, const Clock& clock) {
  SeedResult result;
  // Only the highest version is loaded; any versions between the recorded one and it are never
  // read.
  auto latest = std::max_element(versions.begin(), versions.end(),
                                 [](const SeedVersion& a, const SeedVersion& b) { return a.version < b.version; });
  auto recorded = database.query_one("SELECT MAX(version) FROM seed_versions");
  // MAX over an empty table is NULL, read as 0, so any version above 0 applies on a fresh
  // database.
  int applied = recorded && !recorded->is_null(0) ? static_cast<int>(recorded->integer(0)) : 0;
  // With no versions at all, or nothing newer than the recorded one, the recorded version is
  // reported and applied stays false.
  if (latest == versions.end() || latest->version <= applied) {
    result.version = applied;
    return result;
  }

  const SeedVersion& seed = *latest;
  auto index_text = seed.files.find("index.json");
  if (index_text == seed.files.end()) malformed("v" + std::to_string(seed.version), "no index.json");
  json::value index;
  try {
    index = json::parse(index_text->second);
  } catch (const std::exception& error) {
    // Parse errors become storage::Error like every other seed problem, so callers catch a single
    // type.
    malformed("index.json", error.what());
  }
  if (!index.is_object()) malformed("index.json", "not an object");
  if (integer_of(index.as_object(), "version", "index.json") != seed.version) {
    malformed("index.json", "version differs from its folder");
  }

  // Everything up to the version row is one transaction; a throw anywhere rolls back every upsert,
  // every retirement and the recorded version.
  database.transaction([&] {
    Loader loader(database);
    // Subject files load in index order; files present in the folder but not listed are ignored.
    for (const auto& name_value : array_of(index.as_object(), "subjects", "index.json")) {
      if (!name_value.is_string()) malformed("index.json", "subject file name is not text");
      std::string name(name_value.as_string());
      auto text = seed.files.find(name);
      if (text == seed.files.end()) malformed(name, "listed in index.json but missing");
      json::value file;
      try {
        file = json::parse(text->second);
      } catch (const std::exception& error) {
        malformed(name, error.what());
      }
      if (!file.is_object()) malformed(name, "not an object");
      loader.subject_file(std::move(file), seed.version, name);
    }
    loader.finish();
    loader.retire_missing();
    // Because the version is recorded inside the transaction, a failed load is tried again in full
    // on the next call.
    database.execute("INSERT INTO seed_versions (version, applied_at) VALUES (?, ?)",
                     {std::int64_t{seed.version}, clock.unix_now()});
    CardCache::bank_changed(database);
  });
  result.version = seed.version;
  result.applied = true;
  return result;
}

}  // namespace lumra::service::learning
