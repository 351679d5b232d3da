/*
 * Serves cards by id and keeps bank cards in a map tagged with the content version under which
 * they were read. Each lookup reads the current version and takes hits from the map under a shared
 * lock. The remaining ids are loaded with two queries, and then, under an exclusive lock, the map
 * is cleared when the version has moved on and only bank cards of that version are stored.
 */
#include "service/learning/card_cache.hpp"

#include <mutex>

namespace lumra::service::learning {

namespace {
// `?, ?, …` for an IN list of `count` bound values; only the count shapes the text.
std::string placeholders(std::size_t count) {
  std::string out;
  // For a count of 3 this gives "?, ?, ?"; load returns before calling it with 0.
  for (std::size_t i = 0; i < count; ++i) out += i == 0 ? "?" : ", ?";
  return out;
}
}  // namespace

void CardCache::bank_changed(storage::Database& database) {
  database.execute(
      "UPDATE content_versions SET version = content_versions.version + 1 WHERE name = 'bank'");
}

std::int64_t CardCache::current_version() {
  auto row = db_.query_one("SELECT version FROM content_versions WHERE name = 'bank'");
  // A missing row reads as version 0; version_ starts at -1, so the first lookup always loads.
  return row ? row->integer(0) : 0;
}

std::unordered_map<std::int64_t, CardCache::Loaded> CardCache::load(
    const std::vector<std::int64_t>& ids) {
  std::unordered_map<std::int64_t, Loaded> loaded;
  if (ids.empty()) return loaded;
  std::vector<storage::Value> params(ids.begin(), ids.end());
  std::unordered_map<std::int64_t, CardView> cards;
  for (const auto& row : db_.query(
           "SELECT c.id, c.topic_id, t.name, c.type, c.difficulty, c.family, c.position, c.stem, "
           "COALESCE(c.question_image, ''), t.owner_id FROM cards c JOIN topics t ON t.id = "
           "c.topic_id "
           "WHERE c.id IN (" +
               placeholders(ids.size()) + ")",
           params)) {
    // A null topic owner marks a bank card, the only kind that cards() keeps.
    loaded[row.integer(0)].shared = row.is_null(9);
    cards[row.integer(0)] = {
        row.integer(0), row.integer(1), row.text(2), row.text(3), row.integer(4),
        row.text(5),    row.integer(6), row.text(7), row.text(8), {}};
  }
  // Options arrive sorted by card and ord, so each card's list ends up in ord order.
  for (const auto& row :
       db_.query("SELECT id, card_id, ord, label, body FROM card_options WHERE card_id IN (" +
                     placeholders(ids.size()) + ") ORDER BY card_id, ord",
                 params)) {
    auto card = cards.find(row.integer(1));
    if (card == cards.end()) continue;
    card->second.options.push_back(
        {row.integer(0), row.integer(1), row.integer(2), row.text(3), row.text(4)});
  }
  for (auto& [id, card] : cards)
    loaded[id].card = std::make_shared<const CardView>(std::move(card));
  return loaded;
}

std::vector<SharedCard> CardCache::cards(const std::vector<std::int64_t>& ids) {
  // The version is read before the cards: cards read after it are at least as new as it says.
  const std::int64_t version = current_version();
  std::unordered_map<std::int64_t, SharedCard> found;
  std::vector<std::int64_t> missing;
  {
    std::shared_lock lock(mutex_);
    // When the cached version differs, every id counts as missing and is reloaded.
    const bool current = version_ == version;
    for (std::int64_t id : ids) {
      auto cached = current ? bank_.find(id) : bank_.end();
      if (cached != bank_.end()) {
        found[id] = cached->second;
      } else {
        missing.push_back(id);
      }
    }
  }
  if (!missing.empty()) {
    // Loaded without holding the lock, so other lookups proceed during the queries.
    auto loaded = load(missing);
    std::unique_lock lock(mutex_);
    // Only a newer version clears the map; a lookup that read an older version than the cache
    // holds leaves the map untouched.
    if (version_ < version) {
      bank_.clear();
      version_ = version;
    }
    for (auto& [id, entry] : loaded) {
      // Cards read under an older version than the cache already holds are used once, not kept.
      if (entry.shared && version_ == version) bank_.emplace(id, entry.card);
      found[id] = std::move(entry.card);
    }
  }
  std::vector<SharedCard> out;
  out.reserve(ids.size());
  for (std::int64_t id : ids) {
    auto card = found.find(id);
    // Ids with no card are skipped, so the result can be shorter than ids; a repeated id appears
    // once per occurrence.
    if (card != found.end()) out.push_back(card->second);
  }
  return out;
}

}  // namespace lumra::service::learning
