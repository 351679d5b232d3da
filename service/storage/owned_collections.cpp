#include "service/storage/owned_collections.hpp"

#include <array>
#include <string>

namespace lumra::service::storage {

namespace {

// Rows keyed by card, in an order the foreign keys allow. `{cards}` is a subquery naming
// the cards to erase; it is fixed text here, only ids are bound.
constexpr std::array<const char*, 7> kCardRows = {
    "DELETE FROM reviews WHERE card_id IN ({cards})",
    "DELETE FROM qa_reviews WHERE card_id IN ({cards})",
    "DELETE FROM study_session_cards WHERE card_id IN ({cards})",
    "DELETE FROM card_progress WHERE card_id IN ({cards})",
    "DELETE FROM card_offers WHERE card_id IN ({cards})",
    "DELETE FROM card_options WHERE card_id IN ({cards})",
    "DELETE FROM cards WHERE id IN ({cards})",
};

void erase_cards(Database& db, const std::string& cards, std::int64_t id) {
  for (std::string sql : kCardRows) {
    sql.replace(sql.find("{cards}"), 7, cards);
    db.execute(sql, {id});
  }
}

}  // namespace

void erase_collection_card(Database& db, std::int64_t card_id) {
  erase_cards(db, "SELECT c.id FROM cards c WHERE c.id = ? AND c.origin = 'koleksi'", card_id);
}

void erase_collection(Database& db, std::int64_t topic_id) {
  // Sessions of the collection first: their remaining rows go with them by cascade.
  db.execute("DELETE FROM study_sessions WHERE topic_id = ?", {topic_id});
  erase_cards(db, "SELECT c.id FROM cards c WHERE c.topic_id = ?", topic_id);
  db.execute("DELETE FROM family_stats WHERE topic_id = ?", {topic_id});
  db.execute("DELETE FROM topics WHERE id = ? AND owner_id IS NOT NULL", {topic_id});
}

void erase_collections_of(Database& db, std::int64_t user_id) {
  for (const auto& row : db.query("SELECT id FROM topics WHERE owner_id = ?", {user_id})) {
    erase_collection(db, row.integer(0));
  }
}

}  // namespace lumra::service::storage
