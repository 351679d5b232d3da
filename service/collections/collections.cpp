/*
 * Stores each learner's own question collections as topics under one shared personal subject, with
 * each question a card carrying labelled options. The public methods scope every read and write by
 * owner id. Writes that check and then change run inside one database transaction. Ids for new
 * topics and cards come from a counter table rather than the database's own numbering. insert_card
 * and offer_topic_name are also used when approved offers are copied into bank topics.
 */
#include "service/collections/collections.hpp"

#include <map>

#include "service/learning/refusal.hpp"
#include "service/storage/owned_collections.hpp"

namespace lumra::service::collections {

namespace {

// Option labels are given by position, so the first option is A and the fifth is E; a question
// must not carry more options than this array has.
constexpr const char* kLabels[] = {"A", "B", "C", "D", "E"};

Refusal collection_not_found() {
  return {404, "COLLECTION_NOT_FOUND", "Koleksi tidak ditemukan."};
}
Refusal card_not_found() { return {404, "CARD_NOT_FOUND", "Soal tidak ditemukan."}; }

// The next id of the service's own range: one counter row per table, so two writers racing
// for an id change the same row and never take the same id.
std::int64_t next_own_id(storage::Database& db, const std::string& table) {
  // RETURNING next_id - 1 yields the value before the increment: with next_id at 7 the row becomes
  // 8 and 7 is returned. An own_ids row named after the table must already exist, because the
  // optional result is dereferenced unchecked.
  return db.query_one("UPDATE own_ids SET next_id = next_id + 1 WHERE name = ? RETURNING next_id - 1", {table})
      ->integer(0);
}

void write_options(storage::Database& db, std::int64_t card_id, const Question& question) {
  // Option i is stored with label kLabels[i] and ord i + 1, so the second option becomes B with
  // ord 2. The upsert keyed on (card_id, label) lets the same loop both create options and
  // overwrite them on edit.
  for (std::size_t i = 0; i < question.options.size(); ++i) {
    db.execute(
        "INSERT INTO card_options (card_id, label, ord, body, is_correct) VALUES (?, ?, ?, ?, ?) "
        "ON CONFLICT (card_id, label) DO UPDATE SET ord = excluded.ord, body = excluded.body, "
        "is_correct = excluded.is_correct",
        {card_id, std::string(kLabels[i]), static_cast<std::int64_t>(i + 1),
         question.options[i].body, std::int64_t{question.options[i].is_correct ? 1 : 0}});
  }
}

}  // namespace

// The separator is an em dash with a space on each side, giving for example "Biologi — Sel".
std::string offer_topic_name(const std::string& subject, const std::string& topic) {
  return subject + " — " + topic;
}

std::int64_t insert_card(storage::Database& db, std::int64_t topic_id, const std::string& origin,
                         std::int64_t author_id, const Question& question) {
  std::int64_t id = next_own_id(db, "cards");
  // The new card goes after the topic's last position, and an empty topic starts at 1 because
  // COALESCE turns the missing MAX into 0.
  std::int64_t position =
      db.query_one("SELECT COALESCE(MAX(position), 0) + 1 FROM cards WHERE topic_id = ?",
                   {topic_id})
          ->integer(0);
  // The key is origin plus id, such as "koleksi/42", so it is unique as long as the id is. Every
  // new card starts unretired at revision 0 with no images.
  db.execute(
      "INSERT INTO cards (id, topic_id, key, type, difficulty, family, position, stem, "
      "question_image, explanation, "
      "explanation_image, retired, origin, author_id, revision) VALUES (?, ?, ?, 'pilihan_ganda', "
      "?, ?, ?, ?, NULL, ?, "
      "NULL, 0, ?, ?, 0)",
      {id, topic_id, origin + "/" + std::to_string(id), question.difficulty, question.family,
       position, question.stem, question.explanation, origin, author_id});
  // Options are written after the card row, so they can refer to the card id just inserted.
  write_options(db, id, question);
  return id;
}

std::int64_t Collections::personal_subject() {
  // Made on first use, after the seed, so the catalogue's own subjects keep their ids.
  db_.execute(
      "INSERT INTO subjects (key, name, description, study_mode, position, retired, personal) "
      "VALUES ('soal-saya', 'Soal Saya', 'Koleksi soal buatan pengguna.', 'hafalan', 1000, 0, 1) "
      "ON CONFLICT (key) DO NOTHING");
  // The insert above does nothing if the subject already exists, so this lookup returns the same
  // id on every call.
  return db_.query_one("SELECT id FROM subjects WHERE key = 'soal-saya'")->integer(0);
}

std::vector<CollectionSummary> Collections::list(std::int64_t user_id) {
  std::vector<CollectionSummary> out;
  // The retired filter sits in the join condition rather than a WHERE clause. This keeps a
  // collection with no live cards in the list with a count of 0.
  for (const auto& row :
       db_.query("SELECT t.id, t.name, t.study_mode, COUNT(c.id) FROM topics t "
                 "LEFT JOIN cards c ON c.topic_id = t.id AND c.retired = 0 WHERE t.owner_id = ? "
                 "GROUP BY t.id, t.name, t.study_mode ORDER BY t.id",
                 {user_id})) {
    out.push_back({row.integer(0), row.text(1), row.text(2), row.integer(3)});
  }
  return out;
}

std::int64_t Collections::create(std::int64_t user_id, const std::string& name,
                                 const std::string& study_mode) {
  // The name is checked before any database work, so a bad name is refused without opening a
  // transaction.
  std::string kept = checked_name(name);
  if (study_mode != "hafalan" && study_mode != "latihan") {
    throw invalid("Cara belajar harus hafalan atau latihan.");
  }
  std::int64_t id = 0;
  // The count check and the insert share one transaction, so the limit is tested against the same
  // state the new topic is added to.
  db_.transaction([&] {
    std::int64_t owned =
        db_.query_one("SELECT COUNT(*) FROM topics WHERE owner_id = ?", {user_id})->integer(0);
    // At kMaxCollections owned topics the request is refused. Only topics with this owner_id are
    // counted, so bank topics never count toward the limit.
    if (owned >= kMaxCollections) {
      throw Refusal(
          409, "COLLECTION_LIMIT",
          "Anda sudah memiliki " + std::to_string(kMaxCollections) +
              " koleksi, batas maksimalnya. Hapus koleksi yang tidak dipakai untuk membuat "
              "yang baru.");
    }
    std::int64_t subject = personal_subject();
    // The collection's key is "koleksi/" plus this id, and its position is always 0.
    id = next_own_id(db_, "topics");
    db_.execute(
        "INSERT INTO topics (id, subject_id, key, name, description, study_mode, position, "
        "retired, owner_id) "
        "VALUES (?, ?, ?, ?, '', ?, 0, 0, ?)",
        {id, subject, "koleksi/" + std::to_string(id), kept, study_mode, user_id});
  });
  return id;
}

// Returns nullopt both for a missing collection and for one owned by someone else. Callers use it
// as the ownership check, so the two cases are never told apart.
std::optional<std::string> Collections::mode_of(std::int64_t user_id, std::int64_t collection_id) {
  auto row = db_.query_one("SELECT study_mode FROM topics WHERE id = ? AND owner_id = ?",
                           {collection_id, user_id});
  if (!row) return std::nullopt;
  return row->text(0);
}

std::optional<Collection> Collections::load(std::int64_t user_id, std::int64_t collection_id) {
  auto head = db_.query_one(
      "SELECT id, name, study_mode, subject_id FROM topics WHERE id = ? AND owner_id = ?",
      {collection_id, user_id});
  if (!head) return std::nullopt;
  Collection collection{head->integer(0), head->text(1), head->text(2), head->integer(3), {}};
  // Maps each card id to its slot in collection.cards, so the option and offer rows below can be
  // attached to the right card.
  std::map<std::int64_t, std::size_t> index;
  for (const auto& row : db_.query("SELECT id, stem, explanation, difficulty, family FROM cards "
                                   "WHERE topic_id = ? AND retired = 0 "
                                   "ORDER BY position, id",
                                   {collection_id})) {
    index[row.integer(0)] = collection.cards.size();
    collection.cards.push_back(
        {row.integer(0), row.text(1), row.text(2), row.integer(3), row.text(4), {}, {}});
  }
  // This query does not filter retired cards. Options of retired cards are dropped by the index
  // lookup that follows.
  for (const auto& row : db_.query("SELECT o.id, o.card_id, o.label, o.body, o.is_correct FROM "
                                   "card_options o JOIN cards c ON c.id = o.card_id "
                                   "WHERE c.topic_id = ? ORDER BY o.card_id, o.ord",
                                   {collection_id})) {
    auto found = index.find(row.integer(1));
    if (found == index.end()) continue;
    collection.cards[found->second].options.push_back(
        {row.integer(0), row.text(2), row.text(3), row.integer(4) != 0});
  }
  // The latest offer of each question.
  for (const auto& row : db_.query(
           "SELECT o.card_id, o.status, s.name, t.name, o.note FROM card_offers o "
           "JOIN topics t ON t.id = o.topic_id JOIN subjects s ON s.id = t.subject_id "
           "WHERE o.id IN (SELECT MAX(x.id) FROM card_offers x JOIN cards c ON c.id = x.card_id "
           "WHERE c.topic_id = ? GROUP BY x.card_id)",
           {collection_id})) {
    auto found = index.find(row.integer(0));
    if (found == index.end()) continue;
    // A card with no offer row keeps pengajuan empty. Otherwise pengajuan reflects only the offer
    // with the highest id, whatever its status.
    collection.cards[found->second].pengajuan =
        OfferStatus{row.text(1), offer_topic_name(row.text(2), row.text(3)), row.text(4)};
  }
  return collection;
}

std::vector<OfferTopic> Collections::offer_topics(const std::string& study_mode) {
  std::vector<OfferTopic> out;
  // Only bank topics qualify here: no owner, not retired, under a non-personal, unretired subject,
  // and with the same study mode as the collection.
  for (const auto& row :
       db_.query("SELECT t.id, s.name, t.name FROM topics t JOIN subjects s ON s.id = t.subject_id "
                 "WHERE t.owner_id IS NULL AND t.retired = 0 AND s.retired = 0 AND s.personal = 0 "
                 "AND t.study_mode = ? "
                 "ORDER BY s.position, s.id, t.position, t.id",
                 {study_mode})) {
    out.push_back({row.integer(0), offer_topic_name(row.text(1), row.text(2))});
  }
  return out;
}

void Collections::rename(std::int64_t user_id, std::int64_t collection_id,
                         const std::string& name) {
  std::string kept = checked_name(name);
  // An affected-row count of 0 means no topic matched both the id and the owner.
  if (db_.execute("UPDATE topics SET name = ? WHERE id = ? AND owner_id = ?",
                  {kept, collection_id, user_id}) == 0) {
    throw collection_not_found();
  }
}

void Collections::remove(std::int64_t user_id, std::int64_t collection_id) {
  // The ownership check and the erase run in one transaction, so the collection cannot change
  // hands or vanish between them.
  db_.transaction([&] {
    if (!mode_of(user_id, collection_id)) throw collection_not_found();
    storage::erase_collection(db_, collection_id);
  });
}

std::int64_t Collections::add_card(std::int64_t user_id, std::int64_t collection_id,
                                   Question question) {
  // The question is checked against the collection's mode before the transaction, so invalid input
  // does no database writes. Ownership is then checked again inside the transaction, because the
  // collection may be removed in between.
  auto mode = mode_of(user_id, collection_id);
  if (!mode) throw collection_not_found();
  check_question(question, *mode);
  std::int64_t id = 0;
  db_.transaction([&] {
    if (!mode_of(user_id, collection_id)) throw collection_not_found();
    // The count includes retired card rows as well as live ones.
    auto count =
        db_.query_one("SELECT COUNT(*) FROM cards WHERE topic_id = ?", {collection_id})->integer(0);
    if (count >= kMaxCardsPerCollection) {
      throw Refusal(409, "CARD_LIMIT",
                              "Koleksi ini sudah berisi " + std::to_string(kMaxCardsPerCollection) +
                                  " soal, batas maksimalnya.");
    }
    id = insert_card(db_, collection_id, "koleksi", user_id, question);
  });
  return id;
}

OwnedCard Collections::owned_card(std::int64_t user_id, std::int64_t card_id) {
  // Only cards whose origin is 'koleksi' inside a topic the learner owns match. Bank copies made
  // from approved offers carry origin 'pengajuan' and so are never returned here.
  auto row = db_.query_one(
      "SELECT c.id, t.id, t.study_mode, c.revision FROM cards c JOIN topics t ON t.id = c.topic_id "
      "WHERE c.id = ? AND c.origin = 'koleksi' AND t.owner_id = ?",
      {card_id, user_id});
  if (!row) throw card_not_found();
  return {row->integer(0), row->integer(1), row->text(2), row->integer(3)};
}

void Collections::update_card(std::int64_t user_id, std::int64_t card_id, Question question) {
  // Validation uses the mode read outside the transaction. The call inside repeats only the
  // ownership check.
  check_question(question, owned_card(user_id, card_id).study_mode);
  db_.transaction([&] {
    owned_card(user_id, card_id);
    // The revision moves on, so a question approved before may be offered again.
    db_.execute(
        "UPDATE cards SET stem = ?, explanation = ?, difficulty = ?, family = ?, revision = "
        "cards.revision + 1 "
        "WHERE id = ?",
        {question.stem, question.explanation, question.difficulty, question.family, card_id});
    write_options(db_, card_id, question);
  });
}

void Collections::remove_card(std::int64_t user_id, std::int64_t card_id) {
  db_.transaction([&] {
    // Ownership is confirmed inside the same transaction as the erase. A card that is missing or
    // belongs to another learner therefore throws before anything is deleted.
    owned_card(user_id, card_id);
    storage::erase_collection_card(db_, card_id);
  });
}

}  // namespace lumra::service::collections
