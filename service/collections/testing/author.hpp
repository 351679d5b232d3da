// Shortcuts for a learner writing collections in the HTTP suites. Test-only.
#pragma once

#include <boost/json.hpp>
#include <cstdint>
#include <string>

#include "service/learning/testing/learner.hpp"

namespace lumra::service::collections::testing {

using learning::testing::HttpResult;
using learning::testing::Learner;

// A valid question record: option `correct` (0 = A) right, the rest distractors.
inline boost::json::object question(const std::string& stem, int correct = 0,
                                    const std::string& family = "Umum") {
  // Option bodies run from "Pilihan A" to "Pilihan E", and only index `correct` is marked true, so
  // a `correct` outside 0 to 4 gives a record with no correct option, which check_question
  // refuses.
  boost::json::array options;
  for (int i = 0; i < 5; ++i) {
    options.push_back(
        boost::json::object{{"body", std::string("Pilihan ") + static_cast<char>('A' + i)},
                            {"is_correct", i == correct}});
  }
  return {{"stem", stem},
          {"explanation", "Karena begitulah aturannya."},
          {"difficulty", 2},
          {"family", family},
          {"options", std::move(options)}};
}

inline std::int64_t create_collection(Learner& learner, const std::string& name,
                                      const std::string& mode) {
  // Any status other than 201 records a failed expectation and returns 0 in place of an id, so the
  // test goes on without throwing.
  auto reply = learner.post("/soal-saya", {{"name", name}, {"study_mode", mode}});
  EXPECT_EQ(reply.status, 201) << reply.body;
  return reply.status == 201 ? reply.data().as_object().at("id").as_int64() : 0;
}

inline std::int64_t add_question(Learner& learner, std::int64_t collection,
                                 const boost::json::object& record) {
  // Posts to the collection's kartu route; the returned id is that of the new card, or 0 when the
  // status was not 201.
  auto reply = learner.post("/soal-saya/" + std::to_string(collection) + "/kartu", record);
  EXPECT_EQ(reply.status, 201) << reply.body;
  return reply.status == 201 ? reply.data().as_object().at("id").as_int64() : 0;
}

inline boost::json::object load(Learner& learner, std::int64_t collection) {
  auto reply = learner.get("/soal-saya/" + std::to_string(collection));
  EXPECT_EQ(reply.status, 200) << reply.body;
  // A failed load gives an empty object, which cards_of checks before reading koleksi.
  return reply.status == 200 ? reply.data().as_object() : boost::json::object{};
}

// Returns the cards array inside the reply's koleksi object, or an empty array when the load
// failed.
inline boost::json::array cards_of(Learner& learner, std::int64_t collection) {
  auto data = load(learner, collection);
  return data.empty() ? boost::json::array{}
                      : data.at("koleksi").as_object().at("cards").as_array();
}

}  // namespace lumra::service::collections::testing
