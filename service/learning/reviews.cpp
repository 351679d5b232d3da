/*
 * Records answers to study cards. A learner's review does five things in one transaction. It
 * updates the card's repetition schedule, adds to the practice family statistics, counts the
 * review in today's plan, logs the review and marks the study day. A quality-check review only
 * logs into qa_reviews. Both look up the interaction id first, so a repeated request returns the
 * stored receipt instead of counting twice. Grading turns a memorisation rating or a chosen
 * practice option into the scheduler's rating. Reveal hands out an answer only in memorisation
 * sessions.
 */
#include "service/learning/reviews.hpp"

#include <algorithm>

#include "service/learning/refusal.hpp"
#include "service/learning/scheduler.hpp"
#include "service/learning/weakness.hpp"

namespace lumra::service::learning {

namespace {
// This table is indexed by the rating after clamping it to 0–3.
constexpr std::int64_t kMemorisationXp[] = {1, 3, 5, 6};
constexpr std::int64_t kCorrectPracticeXp = 10;
constexpr std::int64_t kWrongPracticeXp = 2;

// The interaction id was looked up first, so the only uniqueness left to break is one
// answer per card and session.
void insert_once(storage::Database& db, std::string_view sql, const std::vector<storage::Value>& params) {
  try {
    db.execute(sql, params);
  } catch (const storage::ConstraintError&) {
    throw Refusal(409, "CARD_ALREADY_REVIEWED", "Kartu ini sudah dinilai pada sesi ini.");
  }
}
}  // namespace

std::int64_t review_xp(const std::string& study_mode, std::int64_t rating, std::optional<bool> is_correct) {
  // Practice pays 10 when correct and 2 otherwise, whatever the rating, and an empty correctness
  // counts as wrong. Other modes pay by rating, clamped first, so a rating of 5 pays like 3 (6
  // XP).
  if (study_mode == "latihan") return is_correct.value_or(false) ? kCorrectPracticeXp : kWrongPracticeXp;
  return kMemorisationXp[std::clamp<std::int64_t>(rating, 0, 3)];
}

std::optional<Receipt> ReviewDesk::earlier(const char* table, std::int64_t user_id, const ReviewInput& input) {
  std::optional<storage::Row> row;
  // Quality-check rows keep no XP or schedule. That query fills those three columns with 0 so both
  // reads share one column layout.
  if (std::string_view(table) == "reviews") {
    row = db_.query_one(
        "SELECT card_id, session_id, study_mode, rating, is_correct, xp_earned, interval_days, due_at FROM reviews "
        "WHERE user_id = ? AND interaction_id = ?",
        {user_id, input.interaction_id});
  } else {
    row = db_.query_one(
        "SELECT q.card_id, q.session_id, s.study_mode, q.rating, q.is_correct, 0, 0, 0 FROM qa_reviews q "
        "JOIN study_sessions s ON s.id = q.session_id WHERE q.user_id = ? AND q.interaction_id = ?",
        {user_id, input.interaction_id});
  }
  if (!row) return std::nullopt;
  // Reusing an interaction id for another card or session is a conflict, not a replay.
  if (row->integer(0) != input.card_id || row->integer(1) != input.session_id) {
    throw Refusal(409, "INTERACTION_CONFLICT", "ID interaksi ini sudah dipakai untuk jawaban kartu lain.");
  }
  Receipt receipt;
  receipt.interaction_id = input.interaction_id;
  receipt.session_id = row->integer(1);
  receipt.card_id = row->integer(0);
  receipt.study_mode = row->text(2);
  receipt.rating = row->integer(3);
  if (!row->is_null(4)) receipt.is_correct = row->integer(4) != 0;
  // A replayed practice receipt reads the answer from content again.
  if (receipt.study_mode == "latihan") receipt.answer = content_.answer(receipt.card_id);
  receipt.xp_earned = row->integer(5);
  receipt.interval_days = row->integer(6);
  receipt.next_review_at = row->integer(7);
  return receipt;
}

Session ReviewDesk::session_for(std::int64_t user_id, const ReviewInput& input, bool quality_check) {
  auto session = sessions_.find(user_id, input.session_id);
  // A quality-check session is not a learner's session and the other way round.
  if (!session || (session->session_type == "admin_qa") != quality_check) throw session_not_found();
  // Ownership is checked before membership, so a foreign session never shows which cards it holds.
  if (!sessions_.holds(session->id, input.card_id)) throw card_not_in_session();
  return *session;
}

ReviewDesk::Graded ReviewDesk::grade(const Session& session, const ReviewInput& input, std::int64_t difficulty) {
  Graded graded;
  if (session.study_mode == "hafalan") {
    // Memorisation uses the learner's own rating. is_correct stays empty, which later skips the
    // family statistics and stores NULL option and correctness.
    if (input.rating < kRatingLupa || input.rating > kRatingMudah) {
      throw invalid("Penilaian harus 0 (Lupa), 1 (Sulit), 2 (Oke) atau 3 (Mudah).");
    }
    graded.rating = input.rating;
    return graded;
  }
  // The option must belong to this card; an option of another card is refused.
  auto chosen = db_.query_one("SELECT is_correct FROM card_options WHERE id = ? AND card_id = ?",
                              {input.option_id, input.card_id});
  if (!chosen) throw invalid("Pilihan jawaban tidak ditemukan pada kartu ini.");
  graded.is_correct = chosen->integer(0) != 0;
  // Practice answers feed the same schedule: wrong is a lapse, slow-but-right is hard.
  graded.rating = !*graded.is_correct ? kRatingLupa : is_slow(input.time_spent_ms, difficulty) ? kRatingSulit
                                                                                                : kRatingOke;
  graded.answer = content_.answer(input.card_id);
  return graded;
}

Receipt ReviewDesk::review(std::int64_t user_id, const ReviewInput& input) {
  Receipt receipt;
  db_.transaction([&] {
    // A replay returns from the lambda before any write.
    if (auto prior = earlier("reviews", user_id, input)) {
      receipt = *prior;
      return;
    }
    // Session, membership and card in one lookup; the slower path only names the refusal.
    auto found = db_.query_one(
        "SELECT s.subject_id, s.study_mode, c.difficulty, c.family, c.topic_id FROM study_sessions s "
        "JOIN study_session_cards sc ON sc.session_id = s.id AND sc.card_id = ? JOIN cards c ON c.id = sc.card_id "
        "WHERE s.id = ? AND s.user_id = ? AND s.session_type <> 'admin_qa'",
        {input.card_id, input.session_id, user_id});
    // The single join cannot tell which part was missing, so session_for throws the precise
    // refusal. When session_for passes, as for a session card with no cards row, the card refusal
    // stands.
    if (!found) {
      session_for(user_id, input, false);  // throws the fitting refusal
      throw card_not_in_session();
    }
    // Only the fields that grading and the inserts read are filled in.
    Session session;
    session.id = input.session_id;
    session.user_id = user_id;
    session.subject_id = found->integer(0);
    session.study_mode = found->text(1);
    Graded graded = grade(session, input, found->integer(2));

    std::int64_t now = calendar_.now();
    auto progress = db_.query_one(
        "SELECT repetitions, interval_days, ease, lapses, due_at FROM card_progress WHERE user_id = ? AND card_id = ?",
        {user_id, input.card_id});
    // With no progress row the card was never reviewed by this learner, so it counts as a new card
    // in today's plan.
    bool was_new = !progress;
    CardSchedule current;
    if (progress) {
      current = {progress->integer(0), progress->integer(1), progress->integer(2), progress->integer(3),
                 progress->integer(4)};
    }
    CardSchedule next = schedule_review(current, static_cast<int>(graded.rating), now);
    // This upsert is keyed on (user_id, card_id). The first review inserts a row, and later ones
    // overwrite the whole schedule.
    db_.execute(
        "INSERT INTO card_progress (user_id, card_id, subject_id, repetitions, interval_days, ease, lapses, due_at, "
        "last_reviewed_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (user_id, card_id) DO UPDATE SET "
        "repetitions = excluded.repetitions, interval_days = excluded.interval_days, ease = excluded.ease, "
        "lapses = excluded.lapses, due_at = excluded.due_at, last_reviewed_at = excluded.last_reviewed_at",
        {user_id, input.card_id, session.subject_id, next.repetitions, next.interval_days, next.ease, next.lapses,
         next.due_at, now});
    // Only practice answers, where is_correct is set, feed family statistics. slow_correct counts
    // correct answers graded Sulit, meaning the answer was judged slow.
    if (graded.is_correct) {
      bool correct = *graded.is_correct;
      bool slow = correct && graded.rating == kRatingSulit;
      db_.execute(
          "INSERT INTO family_stats (user_id, topic_id, family, attempts, correct, slow_correct) VALUES (?, ?, ?, 1, ?, ?) "
          "ON CONFLICT (user_id, topic_id, family) DO UPDATE SET attempts = family_stats.attempts + 1, "
          "correct = family_stats.correct + excluded.correct, "
          "slow_correct = family_stats.slow_correct + excluded.slow_correct",
          {user_id, found->integer(4), found->text(3), std::int64_t{correct ? 1 : 0}, std::int64_t{slow ? 1 : 0}});
    }
    // The stored xp_earned holds both the answer's XP and any quest XP the review unlocked. For
    // example, a correct practice answer that unlocks quest XP q stores 10 + q.
    std::int64_t xp = review_xp(session.study_mode, graded.rating, graded.is_correct) +
                      plans_.count_review(user_id, session.subject_id, was_new);
    std::int64_t day = calendar_.today();
    // The calendar's local day stamps the review and is the same day written to study_days for the
    // streak.
    insert_once(db_,
        "INSERT INTO reviews (user_id, interaction_id, session_id, card_id, subject_id, study_mode, rating, option_id, "
        "is_correct, time_spent_ms, was_new, xp_earned, interval_days, due_at, day, reviewed_at) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {user_id, input.interaction_id, session.id, input.card_id, session.subject_id, session.study_mode,
         graded.rating, graded.is_correct ? storage::Value(input.option_id) : storage::Value(nullptr),
         graded.is_correct ? storage::Value(std::int64_t{*graded.is_correct ? 1 : 0}) : storage::Value(nullptr),
         input.time_spent_ms, std::int64_t{was_new ? 1 : 0}, xp, next.interval_days, next.due_at, day, now});
    // A duplicate day is ignored, so there is one row per learner and day.
    db_.execute("INSERT INTO study_days (user_id, day) VALUES (?, ?) ON CONFLICT (user_id, day) DO NOTHING",
                {user_id, day});
    receipt = Receipt{input.interaction_id, session.id,  input.card_id, session.study_mode, graded.rating,
                      graded.is_correct,    graded.answer, xp,           next.interval_days, next.due_at};
  });
  return receipt;
}

Receipt ReviewDesk::review_quality_check(std::int64_t user_id, const ReviewInput& input) {
  Receipt receipt;
  db_.transaction([&] {
    if (auto prior = earlier("qa_reviews", user_id, input)) {
      receipt = *prior;
      return;
    }
    // The quality check takes the slower lookup, covering ownership, the admin_qa type and
    // membership. It then reads the card's difficulty, which grading needs.
    Session session = session_for(user_id, input, true);
    auto card = db_.query_one("SELECT difficulty FROM cards WHERE id = ?", {input.card_id});
    if (!card) throw card_not_in_session();
    Graded graded = grade(session, input, card->integer(0));
    insert_once(db_,
        "INSERT INTO qa_reviews (user_id, interaction_id, session_id, card_id, rating, option_id, is_correct, "
        "time_spent_ms, reviewed_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {user_id, input.interaction_id, session.id, input.card_id, graded.rating,
         graded.is_correct ? storage::Value(input.option_id) : storage::Value(nullptr),
         graded.is_correct ? storage::Value(std::int64_t{*graded.is_correct ? 1 : 0}) : storage::Value(nullptr),
         input.time_spent_ms, calendar_.now()});
    // The receipt carries no XP, interval or due time, because the learner's progress and plan
    // were never touched.
    receipt = Receipt{input.interaction_id, session.id, input.card_id, session.study_mode, graded.rating,
                      graded.is_correct,    graded.answer, 0,           0,                  0};
  });
  return receipt;
}

Answer ReviewDesk::reveal(std::int64_t user_id, std::int64_t session_id, std::int64_t card_id, bool quality_check) {
  ReviewInput input;
  input.session_id = session_id;
  input.card_id = card_id;
  Session session = session_for(user_id, input, quality_check);
  // In practice the answer arrives with the receipt once an option is chosen, and revealing it
  // before that is refused.
  if (session.study_mode != "hafalan") {
    throw Refusal(409, "REVEAL_NOT_ALLOWED",
                  "Jawaban hanya dapat dibuka pada sesi hafalan; pada latihan, pilih jawaban terlebih dahulu.");
  }
  auto answer = content_.answer(card_id);
  // A session card with no answer is reported like a card that is not in the session.
  if (!answer) throw card_not_in_session();
  return *answer;
}

}  // namespace lumra::service::learning
