/*
 * Starts study sessions and reads them back. Topic sessions mix due cards with the new ones the
 * day's plan allows, recall sessions take only due cards across a subject, and administrator
 * quality checks walk a topic's cards in position order. Each start picks card ids and hands them
 * to create(), which writes the session row and its ordered card rows in one transaction and
 * returns the cards through the card cache. find, holds and cards_of read sessions back for their
 * owner, and prune_abandoned clears sessions that were never answered.
 */
#include "service/learning/sessions.hpp"

#include <algorithm>
#include <map>

#include "service/learning/refusal.hpp"
#include "service/learning/weakness.hpp"

namespace lumra::service::learning {

StartedSession StudySessions::start_topic(std::int64_t user_id, std::int64_t subject_id,
                                          std::int64_t topic_id) {
  if (!content_.subject(subject_id)) throw subject_not_found();
  auto topic = content_.topic_for(user_id, topic_id);
  if (!topic || topic->subject_id != subject_id) throw topic_not_found();
  std::int64_t now = calendar_.now();
  // A learner's own collection is studied whole: the day's plan limits only the bank.
  std::int64_t allowance = content_.is_collection(topic_id)
                               ? static_cast<std::int64_t>(kSessionCards)
                               : plans_.today(user_id, subject_id).new_allowance();

  // Candidates are the topic's active cards that this learner has never reviewed (no progress row)
  // or that are due by now; due is true only when a progress row exists.
  std::vector<Candidate> candidates;
  for (const auto& row :
       db_.query("SELECT c.id, c.family, c.position, p.due_at FROM cards c "
                 "LEFT JOIN card_progress p ON p.card_id = c.id AND p.user_id = ? "
                 "WHERE c.topic_id = ? AND c.retired = 0 AND (p.card_id IS NULL OR p.due_at <= ?)",
                 {user_id, topic_id, now})) {
    candidates.push_back({row.integer(0), row.text(1), !row.is_null(3),
                          row.optional_integer(3).value_or(0), row.integer(2)});
  }
  // Kept by id because the ordering below yields bare ids, and the pick loop must still tell due
  // cards from new ones.
  std::map<std::int64_t, bool> is_due;
  for (const auto& c : candidates) is_due[c.card_id] = c.due;

  std::vector<std::int64_t> ordered;
  if (topic->study_mode == "latihan") {
    std::map<std::string, FamilyRecord> families;
    for (const auto& row : db_.query("SELECT family, attempts, correct, slow_correct FROM "
                                     "family_stats WHERE user_id = ? AND topic_id = ?",
                                     {user_id, topic_id})) {
      families[row.text(0)] = {row.integer(1), row.integer(2), row.integer(3)};
    }
    // Asks for as many ids as there are candidates; the session size and the new-card allowance
    // are applied by the loop below.
    ordered = pick_by_weakness(candidates, families, candidates.size());
  } else {
    // Due cards first, by earliest due_at and then lowest id; new cards after them, by position.
    // Example: due (t=100, id 7), due (t=100, id 3) and a new card at position 2 order as 3, 7,
    // then the new card.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) {
                       if (a.due != b.due) return a.due;
                       return a.due ? std::tie(a.due_at, a.card_id) < std::tie(b.due_at, b.card_id)
                                    : a.position < b.position;
                     });
    for (const auto& c : candidates) ordered.push_back(c.card_id);
  }
  std::vector<std::int64_t> picked;
  // New cards use up the allowance and due cards never do. Example: allowance 2 and the order due,
  // new, new, new, due picks due, new, new, due; the loop stops at kSessionCards.
  for (std::int64_t id : ordered) {
    if (picked.size() == kSessionCards) break;
    if (!is_due[id]) {
      if (allowance == 0) continue;
      --allowance;
    }
    picked.push_back(id);
  }
  return create({0, user_id, subject_id, topic_id, "topic", topic->study_mode}, picked);
}

StartedSession StudySessions::start_recall(std::int64_t user_id, std::int64_t subject_id) {
  auto subject = content_.subject(subject_id);
  if (!subject) throw subject_not_found();
  std::vector<std::int64_t> picked;
  // Only cards that already have progress, so new cards never appear here; retired cards and cards
  // of retired topics are left out, and the earliest due come first.
  for (const auto& row : db_.query(
           "SELECT p.card_id FROM card_progress p JOIN cards c ON c.id = p.card_id JOIN topics t "
           "ON t.id = c.topic_id "
           "WHERE p.user_id = ? AND p.subject_id = ? AND p.due_at <= ? AND c.retired = 0 AND "
           "t.retired = 0 "
           "ORDER BY p.due_at, p.card_id LIMIT ?",
           {user_id, subject_id, calendar_.now(), static_cast<std::int64_t>(kSessionCards)})) {
    picked.push_back(row.integer(0));
  }
  return create({0, user_id, subject_id, std::nullopt, "recall", subject->study_mode}, picked);
}

StartedSession StudySessions::start_quality_check(std::int64_t user_id, std::int64_t topic_id,
                                                  std::int64_t card_count, bool force_new,
                                                  const std::string& start_request_id) {
  // A repeated start with the same request id returns the first session and its cards instead of
  // creating another; an id reused for another topic is refused with 409.
  auto existing =
      db_.query_one("SELECT id FROM study_sessions WHERE user_id = ? AND start_request_id = ?",
                    {user_id, start_request_id});
  if (existing) {
    auto session = find(user_id, existing->integer(0));
    if (!session || session->topic_id != topic_id) {
      throw Refusal(409, "START_REQUEST_CONFLICT", "ID permintaan sudah dipakai untuk topik lain.");
    }
    return {*session, cards_of(session->id)};
  }
  auto topic = content_.topic(topic_id);
  if (!topic) throw topic_not_found();
  std::int64_t after = 0;
  // Unless force_new is set, picking continues after the highest position any of this user's
  // quality-check sessions on the topic reached. Example: earlier sessions ended at position 30
  // and card_count is 10, so the next takes positions 31 to 40.
  if (!force_new) {
    auto last = db_.query_one(
        "SELECT MAX(c.position) FROM study_sessions s JOIN study_session_cards sc ON sc.session_id "
        "= s.id "
        "JOIN cards c ON c.id = sc.card_id WHERE s.user_id = ? AND s.topic_id = ? AND "
        "s.session_type = 'admin_qa'",
        {user_id, topic_id});
    after = last && !last->is_null(0) ? last->integer(0) : 0;
  }
  auto pick = [&](std::int64_t from) {
    std::vector<std::int64_t> ids;
    for (const auto& row : db_.query("SELECT id FROM cards WHERE topic_id = ? AND retired = 0 AND "
                                     "position > ? ORDER BY position LIMIT ?",
                                     {topic_id, from, card_count})) {
      ids.push_back(row.integer(0));
    }
    return ids;
  };
  auto picked = pick(after);
  if (picked.empty() && after > 0) picked = pick(0);  // went through the topic: start over
  // A constraint error here means an identical start committed first; the retry finds that session
  // through the lookup at the top.
  try {
    return create({0, user_id, topic->subject_id, topic_id, "admin_qa", topic->study_mode}, picked,
                  start_request_id);
  } catch (const storage::ConstraintError&) {
    // The same start arrived twice at once and the other one won: answer with its session.
    return start_quality_check(user_id, topic_id, card_count, force_new, start_request_id);
  }
}

StartedSession StudySessions::create(Session session, const std::vector<std::int64_t>& card_ids,
                                     const std::optional<std::string>& start_request_id) {
  // The session row and all its card rows commit together, so a session never holds only some of
  // its cards; an empty pick still creates a session without cards.
  db_.transaction([&] {
    session.id = db_.query_one(
                        "INSERT INTO study_sessions (user_id, subject_id, topic_id, session_type, "
                        "study_mode, "
                        "start_request_id, created_at) VALUES (?, ?, ?, ?, ?, ?, ?) RETURNING id",
                        {session.user_id, session.subject_id, storage::nullable(session.topic_id),
                         session.session_type, session.study_mode,
                         storage::nullable(start_request_id), calendar_.now()})
                     ->integer(0);
    if (card_ids.empty()) return;
    // One statement for all cards: a start is the heaviest write a learner makes.
    std::string sql = "INSERT INTO study_session_cards (session_id, card_id, position) VALUES ";
    std::vector<storage::Value> params;
    params.reserve(card_ids.size() * 3);
    // Positions count from 1 in the order given. Example: ids [12, 5] build "(?, ?, ?), (?, ?, ?)"
    // with the parameters session, 12, 1, session, 5, 2.
    std::int64_t position = 0;
    for (std::int64_t card_id : card_ids) {
      sql += position == 0 ? "(?, ?, ?)" : ", (?, ?, ?)";
      params.insert(params.end(), {session.id, card_id, ++position});
    }
    db_.execute(sql, params);
  });
  return {session, cards_.cards(card_ids)};
}

// Cards come back in the order they were stored at the start, position 1 first.
std::vector<SharedCard> StudySessions::cards_of(std::int64_t session_id) {
  std::vector<std::int64_t> ids;
  for (const auto& row :
       db_.query("SELECT card_id FROM study_session_cards WHERE session_id = ? ORDER BY position",
                 {session_id})) {
    ids.push_back(row.integer(0));
  }
  return cards_.cards(ids);
}

std::optional<Session> StudySessions::find(std::int64_t user_id, std::int64_t session_id) {
  // Because user_id is matched too, another learner's session looks the same as a missing one.
  auto row = db_.query_one(
      "SELECT id, user_id, subject_id, topic_id, session_type, study_mode FROM study_sessions "
      "WHERE id = ? AND user_id = ?",
      {session_id, user_id});
  if (!row) return std::nullopt;
  return Session{row->integer(0),          row->integer(1), row->integer(2),
                 row->optional_integer(3), row->text(4),    row->text(5)};
}

bool StudySessions::holds(std::int64_t session_id, std::int64_t card_id) {
  return db_
      .query_one("SELECT 1 FROM study_session_cards WHERE session_id = ? AND card_id = ?",
                 {session_id, card_id})
      .has_value();
}

std::int64_t StudySessions::prune_abandoned(std::int64_t now) {
  // In batches, so that a large backlog never holds the writers' lock for long.
  constexpr std::int64_t kBatch = 500;
  std::int64_t erased = 0;
  for (;;) {
    // Removes sessions older than kAbandonedSessionSeconds that have no review, quality checks
    // excepted, at most 500 per statement. Example: 1200 such sessions go as 500, 500, 200 and the
    // method returns 1200; exactly 1000 need a third, empty pass.
    std::int64_t batch = db_.execute(
        "DELETE FROM study_sessions WHERE id IN (SELECT s.id FROM study_sessions s "
        "WHERE s.created_at < ? AND s.session_type <> 'admin_qa' "
        "AND NOT EXISTS (SELECT 1 FROM reviews r WHERE r.session_id = s.id) LIMIT ?)",
        {now - kAbandonedSessionSeconds, kBatch});
    erased += batch;
    if (batch < kBatch) return erased;
  }
}

}  // namespace lumra::service::learning
