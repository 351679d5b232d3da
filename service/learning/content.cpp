/*
 * Reads subjects, topics, per-topic study counts and card answers straight from the database, with
 * one query per call and rows mapped through two helpers. Bank lookups exclude retired rows and
 * topics that a learner owns; topic_for also admits the caller's own topics.
 */
#include "service/learning/content.hpp"

#include "service/learning/scheduler.hpp"

namespace lumra::service::learning {

namespace {
Subject subject_from(const storage::Row& row) {
  return {row.integer(0), row.text(1), row.text(2), row.text(3)};
}
// Both helpers expect their columns in the order of the SELECTs below; topics_with_counts puts its
// counts after the same six topic columns, so topic_from serves it too.
Topic topic_from(const storage::Row& row) {
  return {row.integer(0), row.integer(1), row.text(2), row.text(3), row.text(4), row.integer(5)};
}
}  // namespace

// Returns only subjects that are neither retired nor personal, ordered by position and then id.
std::vector<Subject> Content::subjects() {
  std::vector<Subject> out;
  for (const auto& row :
       db_.query("SELECT id, name, description, study_mode FROM subjects WHERE retired = 0 AND personal = 0 "
                 "ORDER BY position, id")) {
    out.push_back(subject_from(row));
  }
  return out;
}

std::optional<Subject> Content::subject(std::int64_t id) {
  // Filters only on retired, so a personal subject is still returned by id.
  auto row = db_.query_one("SELECT id, name, description, study_mode FROM subjects WHERE id = ? AND retired = 0", {id});
  if (!row) return std::nullopt;
  return subject_from(*row);
}

std::optional<Topic> Content::topic(std::int64_t id) {
  auto row = db_.query_one(
      "SELECT t.id, t.subject_id, t.name, t.description, t.study_mode, t.position FROM topics t "
      "JOIN subjects s ON s.id = t.subject_id WHERE t.id = ? AND t.retired = 0 AND s.retired = 0 "
      "AND t.owner_id IS NULL",
      {id});
  if (!row) return std::nullopt;
  return topic_from(*row);
}

// Also returns one of user_id's own topics; another learner's topic reads as absent.
std::optional<Topic> Content::topic_for(std::int64_t user_id, std::int64_t id) {
  auto row = db_.query_one(
      "SELECT t.id, t.subject_id, t.name, t.description, t.study_mode, t.position FROM topics t "
      "JOIN subjects s ON s.id = t.subject_id WHERE t.id = ? AND t.retired = 0 AND s.retired = 0 "
      "AND (t.owner_id IS NULL OR t.owner_id = ?)",
      {id, user_id});
  if (!row) return std::nullopt;
  return topic_from(*row);
}

bool Content::is_collection(std::int64_t topic_id) {
  // Checks only whether the topic has an owner; a retired topic still counts.
  return db_.query_one("SELECT 1 FROM topics WHERE id = ? AND owner_id IS NOT NULL", {topic_id}).has_value();
}

std::vector<TopicCounts> Content::topics_with_counts(std::int64_t user_id, std::int64_t subject_id,
                                                     std::int64_t now) {
  // One pass over the subject's cards joined to the learner's schedules.
  auto rows = db_.query(
      "SELECT t.id, t.subject_id, t.name, t.description, t.study_mode, t.position, COUNT(c.id), "
      "COALESCE(SUM(CASE WHEN c.id IS NOT NULL AND p.card_id IS NULL THEN 1 ELSE 0 END), 0), "
      "COALESCE(SUM(CASE WHEN p.card_id IS NOT NULL AND p.interval_days < ? THEN 1 ELSE 0 END), 0), "
      "COALESCE(SUM(CASE WHEN p.interval_days >= ? THEN 1 ELSE 0 END), 0), "
      "COALESCE(SUM(CASE WHEN p.due_at <= ? THEN 1 ELSE 0 END), 0) "
      "FROM topics t LEFT JOIN cards c ON c.topic_id = t.id AND c.retired = 0 "
      "LEFT JOIN card_progress p ON p.card_id = c.id AND p.user_id = ? "
      "WHERE t.subject_id = ? AND t.retired = 0 AND t.owner_id IS NULL GROUP BY t.id ORDER BY t.position, t.id",
      {kMasteredIntervalDays, kMasteredIntervalDays, now, user_id, subject_id});
  std::vector<TopicCounts> out;
  for (const auto& row : rows) {
    out.push_back({topic_from(row), row.integer(6), row.integer(7), row.integer(8), row.integer(9), row.integer(10)});
  }
  return out;
}

std::optional<Answer> Content::answer(std::int64_t card_id) {
  // Only a card with an option marked correct yields an answer; otherwise the result is empty.
  auto row = db_.query_one(
      "SELECT c.id, o.id, c.explanation, COALESCE(c.explanation_image, '') FROM cards c "
      "JOIN card_options o ON o.card_id = c.id AND o.is_correct = 1 WHERE c.id = ?",
      {card_id});
  if (!row) return std::nullopt;
  return Answer{row->integer(0), row->integer(1), row->text(2), row->text(3)};
}

}  // namespace lumra::service::learning
