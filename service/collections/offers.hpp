// Offers of a learner's question to a bank topic, and the administrators' review: an
// approval copies the question into the bank topic as a new card credited to the learner,
// so later edits of the learner's own question leave the bank's copy as it was.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "service/clock.hpp"
#include "service/collections/collections.hpp"
#include "service/storage/database.hpp"

namespace lumra::service::collections {

struct OfferInput {
  std::optional<std::int64_t> topic_id;
  std::string catatan;
  bool pernyataan_hak = false;
};

struct PendingOffer {
  std::int64_t id = 0;
  std::int64_t topic_id = 0;
  std::string topic_name;
  std::string catatan;
  std::int64_t created_at = 0;
  std::int64_t author_id = 0;
  std::string author_name;
  StoredCard card;
};

class Offers {
 public:
  Offers(storage::Database& database, const Clock& clock, Collections& collections)
      : db_(database), clock_(clock), collections_(collections) {}

  // Throws Refusal: 404 for a question the learner does not own, 422 for a
  // missing statement or topic, 409 while an offer is open or the approved question is
  // unchanged since.
  std::int64_t offer(std::int64_t user_id, std::int64_t card_id, const OfferInput& input);

  std::vector<PendingOffer> pending();
  // Returns the bank card's id.
  std::int64_t approve(std::int64_t reviewer_id, std::int64_t offer_id, const std::string& note);
  void reject(std::int64_t reviewer_id, std::int64_t offer_id, const std::string& note);

 private:
  storage::Database& db_;
  const Clock& clock_;
  Collections& collections_;
};

}  // namespace lumra::service::collections
