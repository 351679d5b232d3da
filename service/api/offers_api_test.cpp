// Offering a learner's question to the bank over HTTPS: the offer's rules, one open offer
// per question, an administrator's rejection and approval, and the bank's copy standing
// apart from the learner's later edits.
#include <gtest/gtest.h>

#include "service/collections/testing/author.hpp"

namespace lumra::service::collections {
namespace {

namespace json = boost::json;
using learning::testing::HttpResult;
using learning::testing::integer;
using learning::testing::Learner;
using learning::testing::TestService;
using testing::add_question;
using testing::cards_of;
using testing::create_collection;
using testing::load;
using testing::question;

// Members are initialised in declaration order. `collection` is created by `budi`, and `card` is
// one question added to it, so each test starts with a single practice-mode question. `admin` is
// the account the tests expect to pass the `/admin` routes.
class OffersApi : public ::testing::Test {
 protected:
  TestService service;
  Learner budi{service, "budi@example.com"};
  Learner admin{service, "admin@example.com", true};
  std::int64_t collection = create_collection(budi, "Deret angka", "latihan");
  std::int64_t card =
      add_question(budi, collection, question("$1, 2, 4, 8, \\dots$ berikutnya?", 1, "Deret"));

  // Posts the given body as an offer of the fixture's question.
  HttpResult offer(const json::object& body) {
    return budi.post("/soal-saya/kartu/" + std::to_string(card) + "/ajukan", body);
  }
  // Returns the offer state shown on the first card of `budi`'s collection. It is null while the
  // question has never been offered.
  json::value pengajuan() { return cards_of(budi, collection).at(0).at("pengajuan"); }
  // Expects exactly one pending offer and returns its id. When none is listed it returns 0, so the
  // failure shows through the `EXPECT`s instead of an out-of-range access.
  std::int64_t open_offer_id() {
    auto list = admin.get("/admin/pengajuan");
    EXPECT_EQ(list.status, 200) << list.body;
    auto pending = list.data().at("pengajuan").as_array();
    EXPECT_EQ(pending.size(), 1u);
    return pending.empty() ? 0 : integer(pending[0].at("id"));
  }
  // Counts the bank cards of a topic straight from the database, leaving out retired cards.
  std::int64_t cards_in(std::int64_t topic) {
    return service.services()
        .database
        .query_one("SELECT COUNT(*) FROM cards WHERE topic_id = ? AND retired = 0", {topic})
        ->integer(0);
  }
};

// Every offer target listed for a practice collection must be a shared bank topic: stored as
// `latihan` with a null `owner_id`, and with a non-empty name.
TEST_F(OffersApi, OfferTopicsAreBankTopicsOfTheSameMode) {
  auto topics = load(budi, collection).at("tujuan_pengajuan").as_array();
  ASSERT_FALSE(topics.empty());
  for (const auto& topic : topics) {
    auto mode = service.services().database.query_one(
        "SELECT study_mode, owner_id FROM topics WHERE id = ?", {integer(topic.at("id"))});
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->text(0), "latihan");
    EXPECT_TRUE(mode->is_null(1));
    EXPECT_FALSE(topic.at("name").as_string().empty());
  }
}

// Each case breaks one rule and must give 422 with a message. The rules are: the statement must be
// the boolean `true`, a topic is required, the topic must be of the collection's mode, the
// learner's own collection id is not a topic, the topic must exist, and `catatan` must be at most
// 500 characters.
TEST_F(OffersApi, RefusedOffersLeaveNoOffer) {
  std::int64_t topic =
      integer(load(budi, collection).at("tujuan_pengajuan").as_array()[0].at("id"));
  std::int64_t other_collection = create_collection(budi, "Kosakata", "hafalan");
  std::int64_t memorisation_topic =
      integer(load(budi, other_collection).at("tujuan_pengajuan").as_array()[0].at("id"));
  struct Case {
    const char* name;
    json::object body;
    unsigned status;
  };
  const Case cases[] = {
      {"statement missing", {{"topic_id", topic}, {"catatan", "buatan sendiri"}}, 422},
      {"statement false", {{"topic_id", topic}, {"catatan", ""}, {"pernyataan_hak", false}}, 422},
      {"statement as text",
       {{"topic_id", topic}, {"catatan", ""}, {"pernyataan_hak", "true"}},
       422},
      {"no topic", {{"catatan", ""}, {"pernyataan_hak", true}}, 422},
      {"topic of another mode", {{"topic_id", memorisation_topic}, {"pernyataan_hak", true}}, 422},
      {"own collection as topic", {{"topic_id", collection}, {"pernyataan_hak", true}}, 422},
      {"unknown topic", {{"topic_id", 987654}, {"pernyataan_hak", true}}, 422},
      {"source too long",
       {{"topic_id", topic}, {"catatan", std::string(501, 's')}, {"pernyataan_hak", true}},
       422},
  };
  for (const auto& c : cases) {
    auto reply = offer(c.body);
    EXPECT_EQ(reply.status, c.status) << c.name << ": " << reply.body;
    EXPECT_FALSE(reply.message().empty()) << c.name;
  }
  // After all the refusals, no offer is recorded on the question or in the administrators' list.
  EXPECT_TRUE(pengajuan().is_null());
  EXPECT_TRUE(admin.get("/admin/pengajuan").data().at("pengajuan").as_array().empty());
  // A card id that does not exist is answered 404, not 422.
  auto missing = budi.post("/soal-saya/kartu/99999999/ajukan",
                           {{"topic_id", topic}, {"pernyataan_hak", true}});
  EXPECT_EQ(missing.status, 404);
}

// Walks one question through its life. It is offered (201, pending), refused while still open
// (409), rejected with a reason, offered again under a new id, and approved into the bank. After
// that, an unchanged re-offer is refused, the learner edits the question, and the edited version
// may be offered again.
TEST_F(OffersApi, RejectReofferApproveAndTheBankCopyStandsApart) {
  auto topics = load(budi, collection).at("tujuan_pengajuan").as_array();
  std::int64_t topic = integer(topics[0].at("id"));
  std::string topic_name(topics[0].at("name").as_string());
  std::int64_t bank_cards_before = cards_in(topic);
  json::object body{{"topic_id", topic}, {"catatan", "Buatan sendiri"}, {"pernyataan_hak", true}};

  auto first = offer(body);
  ASSERT_EQ(first.status, 201) << first.body;
  EXPECT_EQ(pengajuan().at("status"), "pending");
  EXPECT_EQ(pengajuan().at("topic_name"), topic_name.c_str());
  EXPECT_EQ(pengajuan().at("note"), "");
  EXPECT_EQ(offer(body).status, 409) << "one open offer per question";

  // Only administrators see and decide offers.
  EXPECT_EQ(budi.get("/admin/pengajuan").status, 403);
  std::int64_t offer_id = open_offer_id();
  auto pending = admin.get("/admin/pengajuan").data().at("pengajuan").as_array()[0].as_object();
  EXPECT_EQ(pending.at("catatan"), "Buatan sendiri");
  EXPECT_EQ(pending.at("card").at("stem"), "$1, 2, 4, 8, \\dots$ berikutnya?");
  EXPECT_EQ(pending.at("card").at("options").as_array().size(), 5u);
  EXPECT_EQ(pending.at("author").at("id"), budi.id);
  const std::string decide = "/admin/pengajuan/" + std::to_string(offer_id);
  EXPECT_EQ(budi.post(decide + "/setujui", {}).status, 403);
  // A note of spaces only counts as no reason, so the rejection is refused.
  EXPECT_EQ(admin.post(decide + "/tolak", {{"note", "  "}}).status, 422) << "a rejection says why";

  ASSERT_EQ(admin.post(decide + "/tolak", {{"note", "Pembahasan kurang jelas."}}).status, 200);
  EXPECT_EQ(pengajuan().at("status"), "rejected");
  EXPECT_EQ(pengajuan().at("note"), "Pembahasan kurang jelas.");
  EXPECT_EQ(admin.post(decide + "/setujui", {}).status, 409) << "already decided";
  // The rejection added nothing to the bank topic.
  EXPECT_EQ(cards_in(topic), bank_cards_before);

  ASSERT_EQ(offer(body).status, 201) << "a rejected question may be offered again";
  EXPECT_EQ(pengajuan().at("status"), "pending");
  std::int64_t second = open_offer_id();
  // Offering again creates a new offer rather than reopening the rejected one.
  EXPECT_NE(second, offer_id);
  auto approved = admin.post("/admin/pengajuan/" + std::to_string(second) + "/setujui", {});
  ASSERT_EQ(approved.status, 200) << approved.body;
  std::int64_t bank_card = integer(approved.data().at("bank_card_id"));
  EXPECT_EQ(pengajuan().at("status"), "approved");
  EXPECT_EQ(pengajuan().at("topic_name"), topic_name.c_str());
  EXPECT_EQ(cards_in(topic), bank_cards_before + 1);
  auto& db = service.services().database;
  // The bank copy sits in the chosen topic, keeps the stem and family, and names `budi` as author.
  auto copy = db.query_one(
      "SELECT topic_id, stem, family, author_id, retired FROM cards WHERE id = ?", {bank_card});
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->integer(0), topic);
  EXPECT_EQ(copy->text(1), "$1, 2, 4, 8, \\dots$ berikutnya?");
  EXPECT_EQ(copy->text(2), "Deret");
  EXPECT_EQ(copy->integer(3), budi.id) << "the learner is credited";
  EXPECT_EQ(db.query_one("SELECT label FROM card_options WHERE card_id = ? AND is_correct = 1",
                         {bank_card})
                ->text(0),
            "B");
  EXPECT_EQ(offer(body).status, 409) << "an unchanged approved question is not offered twice";

  // The learner's edit changes the learner's question only.
  auto edited = question("Soal yang sudah diubah", 4, "Deret");
  // The edit changes the stem and the question's correct-option argument. The checks that follow
  // show the bank copy still has the old stem and correct label `B`.
  ASSERT_EQ(budi.put("/soal-saya/kartu/" + std::to_string(card), edited).status, 200);
  EXPECT_EQ(db.query_one("SELECT stem FROM cards WHERE id = ?", {bank_card})->text(0),
            "$1, 2, 4, 8, \\dots$ berikutnya?");
  EXPECT_EQ(db.query_one("SELECT label FROM card_options WHERE card_id = ? AND is_correct = 1",
                         {bank_card})
                ->text(0),
            "B");
  EXPECT_EQ(offer(body).status, 201) << "an edited question may be offered again";

  // Another learner studying the bank topic can be served the approved copy.
  Learner ani{service, "ani@example.com"};
  // Finds the bank topic's subject so that `ani`'s topic list can be read.
  std::int64_t subject =
      db.query_one("SELECT subject_id FROM topics WHERE id = ?", {topic})->integer(0);
  bool found = false;
  for (const auto& t : ani.topics(subject)) {
    // `found` is true only when the bank topic's `total_cards` equals the count before approval
    // plus one.
    if (integer(t.at("id")) == topic) found = integer(t.at("total_cards")) == bank_cards_before + 1;
  }
  EXPECT_TRUE(found);
}

// Both decision routes answer 404 for an unknown numeric id, and also for a non-numeric id.
TEST_F(OffersApi, UnknownOfferIsNotFound) {
  EXPECT_EQ(admin.post("/admin/pengajuan/424242/setujui", {}).status, 404);
  EXPECT_EQ(admin.post("/admin/pengajuan/424242/tolak", {{"note", "x"}}).status, 404);
  EXPECT_EQ(admin.post("/admin/pengajuan/abc/setujui", {}).status, 404);
}

}  // namespace
}  // namespace lumra::service::collections
