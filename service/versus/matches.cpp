/*
 * Runs the versus match engine on the database: validating and creating matches with random codes,
 * host start and end, joins, the participant reads and answer scoring, and moving stages on when
 * their deadline passes. Every write runs in a `db_` transaction. Every stage change and answer,
 * and each join that adds a row, counts the match's version on. Reads first fetch the version or
 * the current question index from the match row and pass it to `cached`, which rebuilds a shared
 * result only when that key has moved. `advance_due` is driven by the match clock; its updates
 * also require the status and index they read, so only one instance's update of a stage takes
 * effect.
 */
#include "service/versus/matches.hpp"

#include <algorithm>
#include <cctype>

#include "service/auth/crypto.hpp"
#include "service/refusal.hpp"

namespace lumra::service::versus {

namespace {

// Each refusal is built fresh for every throw: HTTP status, a machine-readable code and the
// message shown to the learner.
Refusal match_not_found() { return {404, "MATCH_NOT_FOUND", "Pertandingan tidak ditemukan."}; }
Refusal not_a_participant() {
  return {403, "NOT_A_PARTICIPANT", "Anda belum bergabung dalam pertandingan ini."};
}
Refusal match_finished() { return {409, "MATCH_FINISHED", "Pertandingan sudah selesai."}; }
Refusal question_closed() {
  return {409, "QUESTION_CLOSED", "Waktu menjawab soal ini sudah habis."};
}

// The match row as the engine needs it.
struct MatchRow {
  std::int64_t id = 0;
  std::string status;
  std::int64_t index = 0;
  std::int64_t total_questions = 0;
  std::int64_t time_limit_sec = 0;
  // Milliseconds since the epoch at which the current stage ends; `end` and the final stage change
  // set it to NULL.
  std::optional<std::int64_t> stage_ends_ms;
  // Only `find_match_for` fills this; `find_match` and `match_row` leave it false.
  bool participant = false;  // the asking user has joined (when a user was given)
};

// Column order is what `match_row` reads by position; `find_match_for` appends the participant
// count as column 6.
constexpr const char* kMatchColumns =
    "m.id, m.status, m.current_question_index, m.total_questions, m.question_time_limit_sec, "
    "m.stage_ends_ms";

MatchRow match_row(const storage::Row& row) {
  return {row.integer(0), row.text(1),    row.integer(2),
          row.integer(3), row.integer(4), row.optional_integer(5)};
}

MatchRow find_match(storage::Database& db, const std::string& code) {
  auto row = db.query_one(
      std::string("SELECT ") + kMatchColumns + " FROM versus_matches m WHERE m.code = ?", {code});
  if (!row) throw match_not_found();
  return match_row(*row);
}

// The match, and whether `user_id` takes part in it, in one read.
MatchRow find_match_for(storage::Database& db, const std::string& code, std::int64_t user_id) {
  // `user_id` is bound before `code` because the subquery's placeholder comes first in the SQL
  // text.
  auto row =
      db.query_one(std::string("SELECT ") + kMatchColumns +
                       ", (SELECT COUNT(*) FROM versus_participants p WHERE p.match_id = m.id AND "
                       "p.user_id = ?) FROM versus_matches m WHERE m.code = ?",
                   {user_id, code});
  if (!row) throw match_not_found();
  MatchRow match = match_row(*row);
  match.participant = row->integer(6) > 0;
  return match;
}

Refusal question_not_open() {
  return {409, "QUESTION_NOT_OPEN", "Tidak ada soal yang sedang berjalan."};
}
Refusal review_not_open() { return {409, "REVIEW_NOT_OPEN", "Pembahasan soal belum tersedia."}; }

// What the match and standings polls read first: which match, and which version of it is current.
struct MatchVersion {
  std::int64_t id = 0;
  std::int64_t version = 0;
};

// A single-table read done on every match and standings poll, before the cache is consulted.
MatchVersion find_version(storage::Database& db, const std::string& code) {
  auto row = db.query_one("SELECT id, version FROM versus_matches WHERE code = ?", {code});
  if (!row) throw match_not_found();
  return {row->integer(0), row->integer(1)};
}

// Counts the match's version on: whatever was built for the old one no longer holds.
constexpr const char* kNextVersion = "version = version + 1";

// Whole seconds left until `deadline_ms`, rounded up so a second still running counts.
std::int64_t seconds_until(std::optional<std::int64_t> deadline_ms, std::int64_t now_ms) {
  // A missing or passed deadline gives 0. Example: deadline 10500, now 9000 gives (1500 + 999) /
  // 1000 = 2, so 1.5 seconds left shows as 2.
  if (!deadline_ms || *deadline_ms <= now_ms) return 0;
  return (*deadline_ms - now_ms + 999) / 1000;
}

// Counts UTF-8 code points by skipping continuation bytes (10xxxxxx), so a two-byte "é" counts
// once and the title limit is in characters, not bytes.
std::size_t characters(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// Strips spaces, tabs, CR and LF from both ends; text made only of these becomes empty.
std::string trimmed(const std::string& text) {
  auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Six digits from the strong random source: codes are handed out in class, so the next one
// must not be guessable from the last.
std::string random_code() {
  for (;;) {
    auto bytes = crypto::random_bytes(4);
    std::uint32_t value = 0;
    // Joins the four bytes most significant first into one 32-bit value.
    for (unsigned char byte : bytes) value = (value << 8) | byte;
    // Rejecting the top sliver keeps every code equally likely.
    if (value >= 4294000000u) continue;
    std::string digits = std::to_string(value % 1000000);
    // Zero-pads to six digits, e.g. 4207 becomes "VS-004207".
    return "VS-" + std::string(6 - digits.size(), '0') + digits;
  }
}

}  // namespace

std::string normalise_code(std::string code) {
  code = trimmed(code);
  // Upper-cases byte by byte; the cast to unsigned char keeps bytes above 127 valid input for
  // `toupper`.
  for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return code;
}

// Read from the injected clock, so whatever drives that clock drives every deadline below.
std::int64_t Matches::now_ms() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(clock_.now().time_since_epoch())
      .count();
}

std::string Matches::create(const NewMatch& input, std::optional<std::int64_t> created_by) {
  std::string title = trimmed(input.title);
  // Length is checked after trimming, so surrounding whitespace does not count towards the 120
  // characters.
  if (title.empty() || characters(title) > kMaxTitleLength) {
    throw invalid("Judul pertandingan wajib diisi, paling banyak 120 karakter.");
  }
  if (!input.subject_id) throw invalid("Mata pelajaran wajib dipilih.");
  // An absent count is refused the same way as one out of range.
  if (!input.total_questions || *input.total_questions < kMinQuestions ||
      *input.total_questions > kMaxQuestions) {
    throw invalid("Jumlah soal harus 1 sampai 30.");
  }
  if (!input.question_time_limit_sec || *input.question_time_limit_sec < kMinTimeLimitSec ||
      *input.question_time_limit_sec > kMaxTimeLimitSec) {
    throw invalid("Waktu per soal harus 5 sampai 120 detik.");
  }
  // Only the bank: learners' own collections live under the personal subject and in topics
  // with an owner, and their cards never leave them.
  if (!db_.query_one("SELECT id FROM subjects WHERE id = ? AND retired = 0 AND personal = 0",
                     {*input.subject_id})) {
    throw invalid("Mata pelajaran tidak ditemukan.");
  }
  if (input.topic_id && !db_.query_one("SELECT id FROM topics WHERE id = ? AND subject_id = ? AND "
                                       "owner_id IS NULL AND retired = 0",
                                       {*input.topic_id, *input.subject_id})) {
    throw invalid("Topik tidak ditemukan pada mata pelajaran ini.");
  }
  // A match's question carries no picture, so a card whose question is a picture (the spatial
  // practice) cannot be asked in one.
  const std::string bank =
      "SELECT c.id, c.difficulty FROM cards c JOIN topics t ON t.id = c.topic_id WHERE "
      "c.retired = 0 AND t.retired = 0 AND t.owner_id IS NULL AND c.origin <> 'koleksi' AND "
      "c.question_image IS NULL AND t.subject_id = ?";
  // Parameters must follow the placeholder order: subject id, the optional topic id, then the
  // limit appended below.
  std::vector<storage::Value> params{*input.subject_id};
  std::string draw = bank;
  if (input.topic_id) {
    draw += " AND t.id = ?";
    params.emplace_back(*input.topic_id);
  }
  // `RANDOM()` shuffles the eligible cards and the limit keeps the requested number, so no card
  // repeats within a match.
  draw += " ORDER BY RANDOM() LIMIT ?";
  params.emplace_back(*input.total_questions);

  // Each attempt draws a new code and reruns the whole transaction, card draw included, so a code
  // collision also reshuffles the questions.
  for (int attempt = 0; attempt < 20; ++attempt) {
    std::string code = random_code();
    try {
      db_.transaction([&] {
        auto cards = db_.query(draw, params);
        // Too few cards gives a refusal that is not a `ConstraintError`, so it leaves the loop
        // instead of being retried.
        if (static_cast<std::int64_t>(cards.size()) < *input.total_questions) {
          throw invalid("Bank soal hanya memiliki " + std::to_string(cards.size()) +
                        " soal untuk pilihan ini.");
        }
        // `created_at` is in Unix seconds, while stage deadlines are kept in milliseconds.
        auto id = db_.query_one(
                         "INSERT INTO versus_matches (code, title, subject_id, topic_id, "
                         "total_questions, "
                         "question_time_limit_sec, status, current_question_index, created_by, "
                         "created_at) VALUES "
                         "(?, ?, ?, ?, ?, ?, 'lobby', 0, ?, ?) RETURNING id",
                         {code, title, *input.subject_id, storage::nullable(input.topic_id),
                          *input.total_questions, *input.question_time_limit_sec,
                          storage::nullable(created_by), clock_.unix_now()})
                      ->integer(0);
        // `order_index` follows the shuffled order; each question's pool starts full, with maximum
        // and remaining both taken from `points_pool` of the card's difficulty.
        for (std::size_t i = 0; i < cards.size(); ++i) {
          std::int64_t pool = points_pool(cards[i].integer(1));
          db_.execute(
              "INSERT INTO versus_questions (match_id, order_index, card_id, difficulty, "
              "max_points_pool, "
              "remaining_points_pool) VALUES (?, ?, ?, ?, ?, ?)",
              {id, static_cast<std::int64_t>(i), cards[i].integer(0), cards[i].integer(1), pool,
               pool});
        }
      });
      return code;
    } catch (const storage::ConstraintError&) {
      // Another match took this code first; draw another.
    }
  }
  // Reached only after 20 codes in a row were already taken.
  throw storage::Error("no free match code");
}

void Matches::start(const std::string& code) {
  db_.transaction([&] {
    MatchRow match = find_match(db_, code);
    if (match.status == "finished") throw match_finished();
    // Any status other than lobby or finished, i.e. a question or a review in play, is refused as
    // already started.
    if (match.status != "lobby") throw Refusal(409, "MATCH_STARTED", "Pertandingan sudah dimulai.");
    std::int64_t now = now_ms();
    // Example: a 30-second limit started at now = 1000000 closes at 1030000; the match stage and
    // question 0 share that deadline.
    std::int64_t closes = now + match.time_limit_sec * 1000;
    db_.execute(
        std::string("UPDATE versus_matches SET status = 'in_progress', current_question_index = 0, "
                    "stage_ends_ms = ?, ") +
            kNextVersion + " WHERE id = ? AND status = 'lobby'",
        {closes, match.id});
    // Question 0 is opened here; later questions get their times from `advance_due`.
    db_.execute(
        "UPDATE versus_questions SET opened_at_ms = ?, closes_at_ms = ? WHERE match_id = ? AND "
        "order_index = 0",
        {now, closes, match.id});
  });
}

// Ends a match from any stage but finished, including the lobby; the NULL deadline and finished
// status keep `advance_due` from ever picking it up again.
void Matches::end(const std::string& code) {
  db_.transaction([&] {
    MatchRow match = find_match(db_, code);
    if (match.status == "finished") throw match_finished();
    db_.execute(
        std::string("UPDATE versus_matches SET status = 'finished', stage_ends_ms = NULL, ") +
            kNextVersion + " WHERE id = ?",
        {match.id});
  });
}

void Matches::join(const std::string& code, std::int64_t user_id, const std::string& name) {
  std::string display_name = trimmed(name);
  // A name that is empty after trimming is stored as "Peserta".
  if (display_name.empty()) display_name = "Peserta";
  db_.transaction([&] {
    MatchRow match = find_match(db_, code);
    if (match.status == "finished") throw match_finished();
    // Joining again (every screen opened sends a join) changes nothing, not even the version.
    if (db_.execute("INSERT INTO versus_participants (match_id, user_id, display_name, "
                    "total_score, correct_count, wrong_count, joined_at_ms) VALUES (?, ?, ?, 0, 0, "
                    "0, ?) ON CONFLICT (match_id, user_id) DO NOTHING",
                    {match.id, user_id, display_name, now_ms()}) == 1) {
      // Reached only when the insert added a row; a conflicting insert affects none.
      db_.execute(std::string("UPDATE versus_matches SET ") + kNextVersion + " WHERE id = ?",
                  {match.id});
    }
  });
}

template <typename T, typename Build>
std::shared_ptr<const T> Matches::cached(Built<T> MatchCache::*slot, std::int64_t match_id,
                                         std::int64_t key, Build build) {
  {
    // The lock covers only lookup and store; `build` runs unlocked so a slow query does not hold
    // up other matches, and two callers may build the same value at once, each getting a valid
    // result.
    std::lock_guard lock(cache_mutex_);
    if (MatchCache* found = cache_.find(match_id)) {
      const auto& held = found->*slot;
      if (held.key == key && held.value) return held.value;
    }
  }
  // Built from rows read after the key was: at least as new as that key, never older.
  auto value = std::make_shared<const T>(build());
  std::lock_guard lock(cache_mutex_);
  // Indexing creates an empty entry when the match was never cached or has been evicted.
  auto& held = cache_[match_id].*slot;
  // Keeps a newer entry from being replaced by a slower build for an older key: a view built for
  // version 7 that finishes after one for version 8 is returned to its caller but not stored. The
  // initial key of -1 loses to any real key.
  if (key >= held.key) held = {key, value};
  return value;
}

MatchView Matches::match(const std::string& code) {
  auto current = find_version(db_, code);
  // Keyed by version, so any join, answer or stage change makes the next poll rebuild the view.
  return *cached(&MatchCache::view, current.id, current.version, [&] {
    auto row = db_.query_one(
        "SELECT m.code, m.title, s.name, COALESCE(t.name, ''), m.status, m.total_questions, "
        "m.question_time_limit_sec, "
        "(SELECT COUNT(*) FROM versus_participants p WHERE p.match_id = m.id), "
        "m.current_question_index "
        "FROM versus_matches m JOIN subjects s ON s.id = m.subject_id LEFT JOIN topics t ON t.id = "
        "m.topic_id "
        "WHERE m.id = ?",
        {current.id});
    // The match row vanishing between the version read and this read is reported as not found.
    if (!row) throw match_not_found();
    return MatchView{row->text(0),    row->text(1),    row->text(2),
                     row->text(3),    row->text(4),    row->integer(5),
                     row->integer(6), row->integer(7), row->integer(8)};
  });
}

CurrentQuestion Matches::current_question(const std::string& code, std::int64_t user_id) {
  // The match, whether this user takes part, what is left of the question's pool, when it
  // closes and what this user chose, in one read; what every participant sees of the question
  // is built once for it and shared.
  auto row = db_.query_one(
      "SELECT m.id, m.status, m.current_question_index, "
      "(SELECT COUNT(*) FROM versus_participants p WHERE p.match_id = m.id AND p.user_id = ?), "
      "q.remaining_points_pool, q.closes_at_ms, "
      "(SELECT a.option_id FROM versus_answers a WHERE a.question_id = q.id AND a.user_id = ?) "
      "FROM versus_matches m LEFT JOIN versus_questions q ON q.match_id = m.id AND "
      "q.order_index = m.current_question_index WHERE m.code = ?",
      {user_id, user_id, code});
  if (!row) throw match_not_found();
  // Participation is checked before status, so a non-participant gets 403 even when no question is
  // open.
  if (row->integer(3) == 0) throw not_a_participant();
  // A NULL pool means the LEFT JOIN found no question at the current index; lobby, review and
  // finished matches also land here.
  if (row->text(1) != "in_progress" || row->is_null(4)) throw question_not_open();
  const std::int64_t match_id = row->integer(0), index = row->integer(2);
  CurrentQuestion question;
  // A question's index names it for the whole match: what is shown of it never changes.
  question.shown = cached(&MatchCache::question, match_id, index, [&] {
    auto found = db_.query_one(
        "SELECT q.id, q.order_index, q.difficulty, q.max_points_pool, c.stem, q.card_id FROM "
        "versus_questions q JOIN cards c ON c.id = q.card_id WHERE q.match_id = ? AND "
        "q.order_index = ?",
        {match_id, index});
    if (!found) throw question_not_open();
    QuestionShown shown{found->integer(0), found->integer(1), found->integer(2),
                        found->integer(3), found->text(4),    {}};
    for (const auto& option :
         db_.query("SELECT id, label, body FROM card_options WHERE card_id = ? ORDER BY ord",
                   {found->integer(5)})) {
      shown.options.push_back({option.integer(0), option.text(1), option.text(2)});
    }
    return shown;
  });
  question.remaining_points_pool = row->integer(4);
  // Time left is computed on every call from the question's own `closes_at_ms`, not from the
  // cached part.
  question.time_remaining_sec = seconds_until(row->optional_integer(5), now_ms());
  question.user_selected_option_id = row->optional_integer(6);
  question.has_answered = question.user_selected_option_id.has_value();
  return question;
}

RoundReview Matches::round_review(const std::string& code, std::int64_t user_id) {
  // Participation and status come from one read, so the refusals reflect the same moment.
  MatchRow match = find_match_for(db_, code, user_id);
  if (!match.participant) throw not_a_participant();
  if (match.status != "round_review") throw review_not_open();
  // Like the question, its review is the same for the whole match.
  auto review = cached(&MatchCache::review, match.id, match.index, [&] {
    auto row = db_.query_one(
        "SELECT c.stem, c.explanation FROM versus_questions q JOIN cards c ON c.id = q.card_id "
        "WHERE q.match_id = ? AND q.order_index = ?",
        {match.id, match.index});
    if (!row) throw review_not_open();
    // The remaining time is left 0 in the cached value; each call below supplies its own from the
    // match's stage deadline.
    return RoundReview{row->text(0), row->text(1), 0};
  });
  return {review->stem, review->explanation, seconds_until(match.stage_ends_ms, now_ms())};
}

std::shared_ptr<const std::vector<Standing>> Matches::leaderboard(const std::string& code) {
  auto current = find_version(db_, code);
  // Keyed by version, so every scored answer and join produces fresh standings.
  return cached(&MatchCache::standings, current.id, current.version, [&] {
    std::vector<Standing> rows;
    for (const auto& row : db_.query("SELECT user_id, display_name, total_score, correct_count, "
                                     "wrong_count FROM versus_participants WHERE match_id = ?",
                                     {current.id})) {
      rows.push_back(
          {row.integer(0), row.text(1), row.integer(2), row.integer(3), row.integer(4), 0});
    }
    // Rows reach `rank_standings` with their last field at 0, and are cached only after it has
    // run.
    rank_standings(rows);
    return rows;
  });
}

AnswerResult Matches::answer(const std::string& code, std::int64_t user_id,
                             const AnswerInput& input) {
  // Both ids are required; the response time may be left out.
  if (!input.match_question_id || !input.selected_option_id) {
    throw invalid("Soal dan pilihan jawaban wajib dikirim.");
  }
  AnswerResult result;
  try {
    db_.transaction([&] {
      result = {};
      std::int64_t now = now_ms();
      MatchRow match = find_match_for(db_, code, user_id);
      if (!match.participant) throw not_a_participant();
      // Lobby, review and finished all count as the question being closed.
      if (match.status != "in_progress") throw question_closed();
      auto question = db_.query_one(
          "SELECT id, card_id, difficulty, remaining_points_pool, correct_answers, opened_at_ms, "
          "closes_at_ms FROM "
          "versus_questions WHERE match_id = ? AND order_index = ?",
          {match.id, match.index});
      // An id from a question no longer in play, such as a stale screen after the next question
      // opened, is refused as closed.
      if (!question || question->integer(0) != *input.match_question_id) throw question_closed();
      // The service's own clock decides lateness, whatever the client says it took.
      if (question->is_null(6) || now >= question->integer(6)) throw question_closed();
      if (db_.query_one("SELECT 1 FROM versus_answers WHERE question_id = ? AND user_id = ?",
                        {question->integer(0), user_id})) {
        throw Refusal(409, "ALREADY_ANSWERED", "Anda sudah menjawab soal ini.");
      }
      auto option =
          db_.query_one("SELECT is_correct FROM card_options WHERE id = ? AND card_id = ?",
                        {*input.selected_option_id, question->integer(1)});
      // The option must belong to this question's card, so an option id from another card is
      // refused.
      if (!option) throw invalid("Pilihan jawaban tidak valid.");

      // Elapsed time comes from the question's opening; a missing `opened_at_ms` gives 0, and
      // `max` keeps it from going negative.
      std::int64_t elapsed =
          std::max<std::int64_t>(0, now - question->optional_integer(5).value_or(now));
      // The client's figure, or the measured one when absent, is held to the question's limit:
      // with 20 seconds, a claimed 25000 ms is stored as 20000.
      std::int64_t reported = std::clamp<std::int64_t>(input.response_time_ms.value_or(elapsed), 0,
                                                       match.time_limit_sec * 1000);
      result.is_correct = option->integer(0) == 1;
      if (result.is_correct) {
        // The question row orders the correct answers: every correct answer changes it, so two
        // arriving together are taken one after the other.
        std::int64_t order = question->integer(4) + 1;
        // The payout depends on difficulty, what is left of the pool and this answer's place among
        // the correct ones; the pool left over is written back for the next.
        Payout payout = pay_correct_answer(question->integer(2), question->integer(3), order);
        db_.execute(
            "UPDATE versus_questions SET correct_answers = ?, remaining_points_pool = ? WHERE id = "
            "?",
            {order, payout.remaining_pool, question->integer(0)});
        result.answer_order = order;
        result.points_awarded = payout.points;
      }
      // A wrong answer is stored with a NULL order and 0 points.
      db_.execute(
          "INSERT INTO versus_answers (question_id, user_id, option_id, is_correct, answer_order, "
          "points_awarded, "
          "elapsed_ms, response_time_ms, answered_at_ms) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
          {question->integer(0), user_id, *input.selected_option_id,
           std::int64_t{result.is_correct ? 1 : 0}, storage::nullable(result.answer_order),
           result.points_awarded, elapsed, reported, now});
      // The version moves on for every answer, right or wrong, which invalidates the cached
      // standings and view.
      db_.execute(std::string("UPDATE versus_matches SET ") + kNextVersion + " WHERE id = ?",
                  {match.id});
      std::int64_t correct = result.is_correct ? 1 : 0;
      // Adds the points and one to either the correct or the wrong count, and returns the
      // participant's new total.
      result.total_score = db_.query_one(
                                  "UPDATE versus_participants SET total_score = "
                                  "versus_participants.total_score + ?, correct_count = "
                                  "versus_participants.correct_count + ?, wrong_count = "
                                  "versus_participants.wrong_count + ? WHERE "
                                  "match_id = ? AND user_id = ? RETURNING total_score",
                                  {result.points_awarded, correct, 1 - correct, match.id, user_id})
                               ->integer(0);
    });
  } catch (const storage::ConstraintError&) {
    // The same participant's second answer raced the first one in.
    throw Refusal(409, "ALREADY_ANSWERED", "Anda sudah menjawab soal ini.");
  }
  // Only fields set in the committed transaction are returned.
  return result;
}

std::optional<std::int64_t> Matches::advance_due() {
  std::int64_t now = now_ms();
  // The due list is read outside any transaction; each match is checked again inside its own.
  auto due = db_.query(
      "SELECT id FROM versus_matches WHERE status IN ('in_progress', 'round_review') AND "
      "stage_ends_ms <= ?",
      {now});
  for (const auto& row : due) {
    std::int64_t id = row.integer(0);
    bool moved = true;
    // A service that was down catches up stage by stage; each stage starts when the previous
    // one was due, so the schedule the participants saw holds.
    while (moved) {
      moved = false;
      db_.transaction([&] {
        // Reset inside the body so a return before any update leaves the loop stopping.
        moved = false;
        auto current = db_.query_one(
            std::string("SELECT ") + kMatchColumns + " FROM versus_matches m WHERE m.id = ?", {id});
        if (!current) return;
        MatchRow match = match_row(*current);
        // Another instance may already have moved this match on, or its next deadline may still
        // lie ahead; either way nothing is done.
        if (!match.stage_ends_ms || *match.stage_ends_ms > now) return;
        // The next stage is timed from this deadline, not from now. Example: with a 20-second
        // limit, a review due at 105000 handled at 130000 opens the next question at 105000 with
        // closes at 125000, which is already past, so the loop moves that question to its review
        // at once.
        std::int64_t ends = *match.stage_ends_ms;
        if (match.status == "in_progress") {
          // The update also requires the status and index just read, so it affects one row only
          // for the instance that gets there first.
          moved = db_.execute(
                      std::string("UPDATE versus_matches SET status = 'round_review', "
                                  "stage_ends_ms = ?, ") +
                          kNextVersion +
                          " WHERE id = ? AND status = 'in_progress' AND current_question_index = ?",
                      {ends + kIntermissionSec * 1000, id, match.index}) == 1;
        } else if (match.status == "round_review" && match.index + 1 < match.total_questions) {
          std::int64_t closes = ends + match.time_limit_sec * 1000;
          moved =
              db_.execute(
                  std::string("UPDATE versus_matches SET status = 'in_progress', "
                              "current_question_index = ?, stage_ends_ms = ?, ") +
                      kNextVersion +
                      " WHERE id = ? AND status = 'round_review' AND current_question_index = ?",
                  {match.index + 1, closes, id, match.index}) == 1;
          // Only the instance whose update took effect stamps the question's open and close times.
          if (moved) {
            db_.execute(
                "UPDATE versus_questions SET opened_at_ms = ?, closes_at_ms = ? WHERE match_id = ? "
                "AND order_index = ?",
                {ends, closes, id, match.index + 1});
          }
        } else if (match.status == "round_review") {
          moved =
              db_.execute(
                  std::string("UPDATE versus_matches SET status = 'finished', "
                              "stage_ends_ms = NULL, ") +
                      kNextVersion +
                      " WHERE id = ? AND status = 'round_review' AND current_question_index = ?",
                  {id, match.index}) == 1;
        }
      });
    }
  }
  // `MIN` always yields a row, NULL when no match is in play, which `optional_integer` turns into
  // no deadline.
  auto next = db_.query_one(
      "SELECT MIN(stage_ends_ms) FROM versus_matches WHERE status IN ('in_progress', "
      "'round_review')");
  return next ? next->optional_integer(0) : std::nullopt;
}

}  // namespace lumra::service::versus
