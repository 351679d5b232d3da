// Erasing learners' collections with everything that points at their cards (sessions,
// reviews, schedules, offers). Shared by the collection endpoints and account deletion,
// which must empty an account's collections before the account row can go.
#pragma once

#include <cstdint>

#include "service/storage/database.hpp"

namespace lumra::service::storage {

// One card of a collection and its history; call inside a transaction.
void erase_collection_card(Database& db, std::int64_t card_id);
// One collection (an owned topic); call inside a transaction.
void erase_collection(Database& db, std::int64_t topic_id);
// Every collection the user owns; call inside a transaction.
void erase_collections_of(Database& db, std::int64_t user_id);

}  // namespace lumra::service::storage
