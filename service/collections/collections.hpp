// Learners' own question collections: each is a topic owned by one learner under the
// personal subject, so the study engine runs it like any topic. Every call takes the
// learner's id, and another learner's collection or question is simply not found.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "service/collections/question.hpp"
#include "service/storage/database.hpp"

namespace lumra::service::collections {

struct CollectionSummary {
  std::int64_t id = 0;
  std::string name;
  std::string study_mode;
  std::int64_t card_count = 0;
};

struct OfferStatus {
  std::string status;  // pending, approved or rejected
  std::string topic_name;
  std::string note;
};

struct StoredOption {
  std::int64_t id = 0;
  std::string label;
  std::string body;
  bool is_correct = false;
};

struct StoredCard {
  std::int64_t id = 0;
  std::string stem;
  std::string explanation;
  std::int64_t difficulty = 0;
  std::string family;
  std::vector<StoredOption> options;
  std::optional<OfferStatus> pengajuan;
};

struct OfferTopic {
  std::int64_t id = 0;
  std::string name;
};

struct Collection {
  std::int64_t id = 0;
  std::string name;
  std::string study_mode;
  std::int64_t subject_id = 0;
  std::vector<StoredCard> cards;
};

struct OwnedCard {
  std::int64_t card_id = 0;
  std::int64_t collection_id = 0;
  std::string study_mode;
  std::int64_t revision = 0;
};

class Collections {
 public:
  explicit Collections(storage::Database& database) : db_(database) {}

  std::vector<CollectionSummary> list(std::int64_t user_id);
  // Throws Refusal at the limit or for a bad name or mode; returns the new id.
  std::int64_t create(std::int64_t user_id, const std::string& name, const std::string& study_mode);
  std::optional<Collection> load(std::int64_t user_id, std::int64_t collection_id);
  // Bank topics of the collection's mode, which its questions may be offered to.
  std::vector<OfferTopic> offer_topics(const std::string& study_mode);
  // The calls below throw Refusal (404) for a collection or card the learner
  // does not own.
  void rename(std::int64_t user_id, std::int64_t collection_id, const std::string& name);
  void remove(std::int64_t user_id, std::int64_t collection_id);
  std::int64_t add_card(std::int64_t user_id, std::int64_t collection_id, Question question);
  void update_card(std::int64_t user_id, std::int64_t card_id, Question question);
  void remove_card(std::int64_t user_id, std::int64_t card_id);
  OwnedCard owned_card(std::int64_t user_id, std::int64_t card_id);

 private:
  std::int64_t personal_subject();
  std::optional<std::string> mode_of(std::int64_t user_id, std::int64_t collection_id);

  storage::Database& db_;
};

// Inserts a card with its five options into a topic and returns its id; for the offers'
// approved copies as well as the learners' own questions. Call inside a transaction.
std::int64_t insert_card(storage::Database& db, std::int64_t topic_id, const std::string& origin,
                         std::int64_t author_id, const Question& question);
// The collection's offer topic name as shown: "Subject — Topic".
std::string offer_topic_name(const std::string& subject, const std::string& topic);

}  // namespace lumra::service::collections
