/*
 * Takes a learner's own question through review into a bank topic, using rows in card_offers whose
 * status moves from pending to approved or rejected. offer checks ownership, the rights
 * declaration, the note length and the target topic, then adds a pending row. pending lists those
 * rows with their questions for reviewers. approve copies the question into the target topic
 * through insert_card and records the copy's id. reject requires a reason. Both review calls
 * refuse an offer that is no longer pending.
 */
#include "service/collections/offers.hpp"

#include <map>

#include "service/account/account_rules.hpp"
#include "service/learning/refusal.hpp"

namespace lumra::service::collections {

namespace {

Refusal offer_not_found() {
  return {404, "OFFER_NOT_FOUND", "Pengajuan tidak ditemukan."};
}

// Length is measured in UTF-8 characters rather than bytes, and the text is returned unchanged
// when it fits.
std::string checked_note(const std::string& text, const std::string& what, std::size_t limit) {
  if (account::utf8_length(text) > limit) {
    throw invalid(what + " paling banyak " + std::to_string(limit) + " karakter.");
  }
  return text;
}

// The question as it stands, read for copying into the bank.
Question question_of(storage::Database& db, std::int64_t card_id) {
  // The card is assumed to exist, since an offer row refers to it; the optional is dereferenced
  // without a check.
  auto card = db.query_one("SELECT stem, explanation, difficulty, family FROM cards WHERE id = ?",
                           {card_id});
  Question question{card->text(0), card->text(1), card->integer(2), card->text(3), {}};
  std::size_t i = 0;
  for (const auto& row : db.query(
           "SELECT body, is_correct FROM card_options WHERE card_id = ? ORDER BY ord", {card_id})) {
    // Options fill the question's slots in ord order, and rows beyond the available slots are
    // ignored.
    if (i < question.options.size()) question.options[i++] = {row.text(0), row.integer(1) != 0};
  }
  return question;
}

}  // namespace

std::int64_t Offers::offer(std::int64_t user_id, std::int64_t card_id, const OfferInput& input) {
  // Ownership is checked first, so a learner offering someone else's card gets 404 before any
  // input validation message.
  auto card = collections_.owned_card(user_id, card_id);
  if (!input.pernyataan_hak) {
    throw invalid(
        "Centang pernyataan bahwa soal ini buatan Anda sendiri atau Anda berhak membagikannya.");
  }
  if (!input.topic_id) throw invalid("Pilih topik bank soal tujuan.");
  std::string catatan = checked_note(input.catatan, "Sumber soal", kMaxCatatanLength);
  bool allowed = false;
  // The target must be one of the bank topics open to the card's study mode; any other id is
  // refused as invalid input.
  for (const auto& topic : collections_.offer_topics(card.study_mode))
    allowed = allowed || topic.id == *input.topic_id;
  if (!allowed) throw invalid("Topik tujuan tidak dapat menerima soal ini.");

  std::int64_t id = 0;
  db_.transaction([&] {
    // The card is re-read inside the transaction, so the revision recorded with the offer is the
    // one current at insert time.
    auto current = collections_.owned_card(user_id, card_id);
    auto latest = db_.query_one(
        "SELECT status, card_revision FROM card_offers WHERE card_id = ? ORDER BY id DESC LIMIT 1",
        {card_id});
    if (latest && latest->text(0) == "pending") {
      throw Refusal(409, "OFFER_PENDING", "Soal ini masih menunggu tinjauan admin.");
    }
    // Only the latest offer decides. Rejected, or approved at an older revision, lets the card be
    // offered again. For example, approved at revision 2 and then edited to revision 3 is
    // accepted.
    if (latest && latest->text(0) == "approved" && latest->integer(1) == current.revision) {
      throw Refusal(
          409, "OFFER_APPROVED",
          "Soal ini sudah diterima di bank soal. Ubah soalnya dulu bila ingin mengajukannya lagi.");
    }
    try {
      id = db_.query_one(
                  "INSERT INTO card_offers (card_id, user_id, topic_id, catatan, card_revision, "
                  "status, note, "
                  "created_at) VALUES (?, ?, ?, ?, ?, 'pending', '', ?) RETURNING id",
                  {card_id, user_id, *input.topic_id, catatan, current.revision, clock_.unix_now()})
               ->integer(0);
    } catch (const storage::ConstraintError&) {
      // The same question offered twice at once: the other send holds the open offer.
      throw Refusal(409, "OFFER_PENDING", "Soal ini masih menunggu tinjauan admin.");
    }
  });
  return id;
}

std::vector<PendingOffer> Offers::pending() {
  std::vector<PendingOffer> out;
  // Maps each card id to its entry in out, so the option rows below can be attached to the right
  // pending offer.
  std::map<std::int64_t, std::size_t> by_card;
  for (const auto& row : db_.query("SELECT o.id, o.topic_id, s.name, t.name, o.catatan, "
                                   "o.created_at, o.user_id, u.name, c.id, c.stem, "
                                   "c.explanation, c.difficulty, c.family FROM card_offers o JOIN "
                                   "topics t ON t.id = o.topic_id "
                                   "JOIN subjects s ON s.id = t.subject_id JOIN users u ON u.id = "
                                   "o.user_id JOIN cards c ON c.id = o.card_id "
                                   "WHERE o.status = 'pending' ORDER BY o.id")) {
    by_card[row.integer(8)] = out.size();
    out.push_back(
        {row.integer(0), row.integer(1), offer_topic_name(row.text(2), row.text(3)), row.text(4),
         row.integer(5), row.integer(6), row.text(7),
         StoredCard{
             row.integer(8), row.text(9), row.text(10), row.integer(11), row.text(12), {}, {}}});
  }
  // Options are fetched only for cards that have a pending offer, ordered by ord within each card.
  for (const auto& row :
       db_.query("SELECT p.id, p.card_id, p.label, p.body, p.is_correct FROM card_options p "
                 "JOIN card_offers o ON o.card_id = p.card_id AND o.status = 'pending' ORDER BY "
                 "p.card_id, p.ord")) {
    auto found = by_card.find(row.integer(1));
    if (found == by_card.end()) continue;
    out[found->second].card.options.push_back(
        {row.integer(0), row.text(2), row.text(3), row.integer(4) != 0});
  }
  return out;
}

std::int64_t Offers::approve(std::int64_t reviewer_id, std::int64_t offer_id,
                             const std::string& note) {
  std::string kept = checked_note(note, "Catatan tinjauan", kMaxReviewNoteLength);
  std::int64_t bank_card = 0;
  db_.transaction([&] {
    auto offer = db_.query_one(
        "SELECT card_id, user_id, topic_id, status FROM card_offers WHERE id = ?", {offer_id});
    if (!offer) throw offer_not_found();
    if (offer->text(3) != "pending") {
      throw Refusal(409, "OFFER_REVIEWED", "Pengajuan ini sudah ditinjau.");
    }
    // The question is read as it stands at approval, not at the revision recorded when it was
    // offered.
    Question question = question_of(db_, offer->integer(0));
    // A bank practice topic tracks families; a memorisation question has none of its own.
    auto mode =
        db_.query_one("SELECT study_mode FROM topics WHERE id = ?", {offer->integer(2)})->text(0);
    if (mode == "latihan" && question.family.empty()) question.family = "Umum";
    // The bank copy gets origin 'pengajuan' with the offering learner as author, so it never shows
    // up as that learner's own collection card.
    bank_card = insert_card(db_, offer->integer(2), "pengajuan", offer->integer(1), question);
    db_.execute(
        "UPDATE card_offers SET status = 'approved', note = ?, reviewer_id = ?, bank_card_id = ?, "
        "reviewed_at = ? "
        "WHERE id = ?",
        {kept, reviewer_id, bank_card, clock_.unix_now(), offer_id});
  });
  return bank_card;
}

void Offers::reject(std::int64_t reviewer_id, std::int64_t offer_id, const std::string& note) {
  std::string kept = checked_note(note, "Catatan tinjauan", kMaxReviewNoteLength);
  // A note made only of spaces, tabs or line breaks counts as empty. The length check runs first,
  // so an overlong note is refused for its length.
  if (kept.find_first_not_of(" \t\r\n") == std::string::npos) {
    throw invalid("Tulis alasan penolakan agar pengaju tahu apa yang perlu diperbaiki.");
  }
  db_.transaction([&] {
    auto offer = db_.query_one("SELECT status FROM card_offers WHERE id = ?", {offer_id});
    if (!offer) throw offer_not_found();
    // Approved and rejected offers both count as reviewed, so an offer can be decided only once.
    if (offer->text(0) != "pending")
      throw Refusal(409, "OFFER_REVIEWED", "Pengajuan ini sudah ditinjau.");
    db_.execute(
        "UPDATE card_offers SET status = 'rejected', note = ?, reviewer_id = ?, reviewed_at = ? "
        "WHERE id = ?",
        {kept, reviewer_id, clock_.unix_now(), offer_id});
  });
}

}  // namespace lumra::service::collections
