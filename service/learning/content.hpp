// Reading the question bank: subjects, topics with a learner's counts, and the answer
// of a card (which only the reveal and review ever hand out).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "service/storage/database.hpp"

namespace lumra::service::learning {

struct Subject {
  std::int64_t id = 0;
  std::string name;
  std::string description;
  std::string study_mode;
};

struct Topic {
  std::int64_t id = 0;
  std::int64_t subject_id = 0;
  std::string name;
  std::string description;
  std::string study_mode;
  std::int64_t position = 0;
};

struct TopicCounts {
  Topic topic;
  std::int64_t total_cards = 0;
  std::int64_t new_count = 0;
  std::int64_t learning_count = 0;  // studied, interval under 21 days
  std::int64_t mastered_count = 0;  // interval of 21 days or more
  std::int64_t review_count = 0;    // studied and due now
};

struct Answer {
  std::int64_t card_id = 0;
  std::int64_t correct_option_id = 0;
  std::string explanation;
  std::string explanation_image;  // empty when the card has none
};

class Content {
 public:
  explicit Content(storage::Database& database) : db_(database) {}

  std::vector<Subject> subjects();
  std::optional<Subject> subject(std::int64_t id);
  // A topic of the bank; learners' collections are not among them.
  std::optional<Topic> topic(std::int64_t id);
  // A topic of the bank or one of the learner's own collections.
  std::optional<Topic> topic_for(std::int64_t user_id, std::int64_t id);
  bool is_collection(std::int64_t topic_id);
  std::vector<TopicCounts> topics_with_counts(std::int64_t user_id, std::int64_t subject_id, std::int64_t now);
  std::optional<Answer> answer(std::int64_t card_id);

 private:
  storage::Database& db_;
};

}  // namespace lumra::service::learning
