// Cards as a session hands them out, kept in memory. A bank card's text does not change
// between seeds, and every learner's session reads the same few hundred of them, so they are
// read from the database once per content version instead of at every start. A learner's own
// collection cards are read every time: one learner reads them, and edits them at will.
//
// The version is one row (`content_versions`), raised by whatever changes the bank in place in
// the same transaction. It is read at every lookup, so an instance sharing the database sees
// another's seed at its next start; one primary-key read costs far less than the joins it spares.
#pragma once

#include <cstdint>
#include <memory>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "service/storage/database.hpp"

namespace lumra::service::learning {

struct OptionView {
  std::int64_t id = 0;
  std::int64_t card_id = 0;
  std::int64_t order = 0;
  std::string label;
  std::string body;
};

// A card as a session hands it out: everything but the answer.
struct CardView {
  std::int64_t id = 0;
  std::int64_t topic_id = 0;
  std::string topic_name;
  std::string type;
  std::int64_t difficulty = 0;
  std::string family;
  std::int64_t position = 0;
  std::string stem;
  std::string question_image;
  std::vector<OptionView> options;
};

// Cards are never changed once read, so sessions share them instead of copying their texts.
using SharedCard = std::shared_ptr<const CardView>;

class CardCache {
 public:
  explicit CardCache(storage::Database& database) : db_(database) {}

  // The cards of `ids` that exist, in the order given.
  std::vector<SharedCard> cards(const std::vector<std::int64_t>& ids);

  // Raises the bank's content version; call inside the transaction that changes the bank.
  static void bank_changed(storage::Database& database);

 private:
  struct Loaded {
    SharedCard card;
    bool shared = false;  // a bank card, the same for every learner
  };
  std::int64_t current_version();
  std::unordered_map<std::int64_t, Loaded> load(const std::vector<std::int64_t>& ids);

  storage::Database& db_;
  std::shared_mutex mutex_;
  std::int64_t version_ = -1;
  std::unordered_map<std::int64_t, SharedCard> bank_;
};

}  // namespace lumra::service::learning
