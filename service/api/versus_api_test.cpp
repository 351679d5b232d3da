// Versus over HTTPS: who may host and who may take part, the records each endpoint answers,
// a current question that never gives the answer away, and the service's own timer moving a
// match on without anyone calling it.
#include <gtest/gtest.h>

#include <thread>

#include "service/learning/testing/learner.hpp"
#include "service/server/testing/gunzip.hpp"

namespace lumra::service::versus {
namespace {

namespace json = boost::json;
using learning::testing::HttpResult;
using learning::testing::integer;
using learning::testing::Learner;
using learning::testing::TestService;
using server::testing::gunzip;

// Whether `key` appears anywhere in the value, at any depth.
bool holds_key(const json::value& value, std::string_view key) {
  // Recurses through objects and arrays, and a key counts whether it names a scalar or a nested
  // container. Scalars end the search with false.
  if (value.is_object()) {
    for (const auto& [name, inner] : value.as_object()) {
      if (name == key || holds_key(inner, key)) return true;
    }
  } else if (value.is_array()) {
    for (const auto& inner : value.as_array()) {
      if (holds_key(inner, key)) return true;
    }
  }
  return false;
}

class VersusApi : public ::testing::Test {
 protected:
  // Takes the first subject by position that is neither personal nor retired, so every match in
  // these tests draws from the same subject.
  std::int64_t subject() {
    return service.services()
        .database
        .query_one(
            "SELECT id FROM subjects WHERE personal = 0 AND retired = 0 ORDER BY position LIMIT 1")
        ->integer(0);
  }
  HttpResult create(Learner& who, json::object body) {
    return who.post("/admin/versus/matches", body);
  }
  // The defaults give two questions of 15 seconds each. On failure the EXPECT records it and an
  // empty code is returned, so callers can assert on that.
  std::string create_match(std::int64_t questions = 2, std::int64_t seconds = 15) {
    auto reply = create(admin, {{"title", "Kuis Kamis"},
                                {"subject_id", subject()},
                                {"total_questions", questions},
                                {"question_time_limit_sec", seconds}});
    EXPECT_EQ(reply.status, 201) << reply.body;
    return reply.status == 201 ? std::string(reply.data().at("code").as_string()) : "";
  }

  TestService service;
  // Only this learner is built with the extra true argument, and only it may host in the tests
  // below.
  Learner admin{service, "admin@example.com", true};
  Learner ani{service, "ani@example.com"};
  Learner budi{service, "budi@example.com"};
};

TEST_F(VersusApi, HostingIsForAdministratorsOnly) {
  std::string code = create_match();
  ASSERT_FALSE(code.empty());
  // A client with no sign-in: unauthenticated calls get 401, while the signed-in non-administrator
  // gets 403.
  auto visitor = service.client();
  const std::string paths[] = {"/admin/versus/matches", "/admin/versus/matches/" + code + "/start",
                               "/admin/versus/matches/" + code + "/end"};
  // The same valid creation body is sent to all three admin paths, so any refusal can only come
  // from the caller's access, not from the body.
  for (const auto& path : paths) {
    json::object body{{"title", "Kuis"},
                      {"subject_id", subject()},
                      {"total_questions", 1},
                      {"question_time_limit_sec", 10}};
    EXPECT_EQ(ani.post(path, body).status, 403) << path;
    // The bare client, unlike the learner helpers, is given the path with its API prefix.
    EXPECT_EQ(visitor.post("/api/v1" + path, "{}").status, 401) << path;
  }
  // Both the refused start calls and the refused end calls left the match in the lobby.
  EXPECT_EQ(ani.get("/versus/matches/" + code).data().at("status"), "lobby")
      << "refused calls changed nothing";

  struct Invalid {
    const char* name;
    json::object body;
  };
  // Each body differs from a valid one in exactly one respect. Together these cases put the
  // accepted ranges at no more than 30 questions and between 5 and 120 seconds; the lower end
  // matches the 5-second match in the timer test.
  const Invalid invalid[] = {
      {"no title",
       {{"subject_id", subject()}, {"total_questions", 1}, {"question_time_limit_sec", 10}}},
      {"no subject", {{"title", "Kuis"}, {"total_questions", 1}, {"question_time_limit_sec", 10}}},
      {"31 questions",
       {{"title", "Kuis"},
        {"subject_id", subject()},
        {"total_questions", 31},
        {"question_time_limit_sec", 10}}},
      {"4 seconds",
       {{"title", "Kuis"},
        {"subject_id", subject()},
        {"total_questions", 1},
        {"question_time_limit_sec", 4}}},
      {"121 seconds",
       {{"title", "Kuis"},
        {"subject_id", subject()},
        {"total_questions", 1},
        {"question_time_limit_sec", 121}}},
      {"a topic that is not an id",
       {{"title", "Kuis"},
        {"subject_id", subject()},
        {"topic_id", "lima"},
        {"total_questions", 1},
        {"question_time_limit_sec", 10}}},
  };
  for (const auto& c : invalid) {
    auto reply = create(admin, c.body);
    EXPECT_EQ(reply.status, 422) << c.name << ": " << reply.body;
    EXPECT_EQ(reply.code(), "VALIDATION_ERROR") << c.name;
    EXPECT_FALSE(reply.message().empty()) << c.name;
  }
  // An unknown code is 404. The real match starts once, and a second start is a conflict, 409.
  EXPECT_EQ(admin.post("/admin/versus/matches/VS-000000/start", {}).status, 404);
  ASSERT_EQ(admin.post("/admin/versus/matches/" + code + "/start", {}).status, 200);
  EXPECT_EQ(admin.post("/admin/versus/matches/" + code + "/start", {}).status, 409)
      << "started once";
  // Ending a running match early moves it straight to finished.
  ASSERT_EQ(admin.post("/admin/versus/matches/" + code + "/end", {}).status, 200);
  EXPECT_EQ(ani.get("/versus/matches/" + code).data().at("status"), "finished");
}

TEST_F(VersusApi, VisitorsAndUnknownCodesAreTurnedAway) {
  std::string code = create_match();
  auto visitor = service.client();
  // An empty suffix is the match record itself. Only join and answer are posts, as in the route
  // table.
  for (const char* path :
       {"/join", "", "/current-question", "/round-review", "/leaderboard", "/answer"}) {
    std::string url = "/api/v1/versus/matches/" + code + path;
    auto reply = std::string(path) == "/join" || std::string(path) == "/answer"
                     ? visitor.post(url, "{}")
                     : visitor.get(url);
    EXPECT_EQ(reply.status, 401) << path;
  }
  // For a code that doesn't exist, a signed-in learner gets 404 with the engine's code and
  // message, both on join and on reading the match.
  auto unknown = ani.post("/versus/matches/VS-999999/join", {});
  EXPECT_EQ(unknown.status, 404);
  EXPECT_EQ(unknown.code(), "MATCH_NOT_FOUND");
  EXPECT_EQ(unknown.message(), "Pertandingan tidak ditemukan.");
  EXPECT_EQ(ani.get("/versus/matches/VS-999999").status, 404);
  // Reading a running match's question needs a seat in it.
  ASSERT_EQ(admin.post("/admin/versus/matches/" + code + "/start", {}).status, 200);
  // The second learner never joined, so even though signed in it is refused with 403 once the
  // match runs.
  EXPECT_EQ(budi.get("/versus/matches/" + code + "/current-question").status, 403);
}

TEST_F(VersusApi, ParticipantsSeeEveryFieldAndNeverTheAnswer) {
  std::string code = create_match(2, 15);
  std::string lower = code;
  // The code is lowered byte by byte through unsigned char, which keeps tolower defined for every
  // byte value. Joining still succeeds because codes are normalised before lookup.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  ASSERT_EQ(ani.post("/versus/matches/" + lower + "/join", {}).status, 200)
      << "codes are matched in capitals";
  ASSERT_EQ(budi.post("/versus/matches/" + code + "/join", {}).status, 200);
  const std::string base = "/versus/matches/" + code;

  auto match = ani.get(base).data().as_object();
  for (const char* field :
       {"code", "title", "subject_name", "topic_name", "status", "total_questions",
        "question_time_limit_sec", "participant_count", "current_question_index"}) {
    EXPECT_TRUE(match.contains(field)) << field;
  }
  EXPECT_EQ(match.at("code"), code.c_str());
  EXPECT_EQ(match.at("title"), "Kuis Kamis");
  // Both learners joined, one with the lowered code, and they count as two distinct participants.
  EXPECT_EQ(match.at("participant_count"), 2);
  // Before start there is no open question, so this endpoint answers 409.
  EXPECT_EQ(ani.get(base + "/current-question").status, 409) << "nothing open in the lobby";

  ASSERT_EQ(admin.post("/admin/versus/matches/" + code + "/start", {}).status, 200);
  auto fetched = ani.get(base + "/current-question");
  ASSERT_EQ(fetched.status, 200) << fetched.body;
  auto question = fetched.data().as_object();
  for (const char* field :
       {"id", "order_index", "difficulty", "max_points_pool", "remaining_points_pool", "stem",
        "options", "time_remaining_sec", "has_answered", "user_selected_option_id"}) {
    EXPECT_TRUE(question.contains(field)) << field;
  }
  // Right after start the test clock hasn't moved, so the full 15-second limit remains.
  EXPECT_EQ(question.at("time_remaining_sec"), 15);
  EXPECT_EQ(question.at("options").as_array().size(), 5u);
  // The search runs at every depth of the whole reply, not just the data object, so a leak
  // anywhere in the envelope fails the test.
  for (const char* hidden : {"is_correct", "correct_option_id", "explanation", "card_id"}) {
    EXPECT_FALSE(holds_key(fetched.json(), hidden))
        << hidden << " must not be sent: " << fetched.body;
  }
  std::int64_t question_id = integer(question.at("id"));
  // The correct option is read straight from the database, since the reply carries no marker of
  // it.
  std::int64_t right =
      service.services()
          .database
          .query_one(
              "SELECT o.id FROM card_options o JOIN versus_questions q ON q.card_id = "
              "o.card_id WHERE q.id = ? AND o.is_correct = 1",
              {question_id})
          ->integer(0);

  // These two seconds on the test clock are the elapsed time the service measures for the answer
  // below.
  service.clock().advance(std::chrono::seconds(2));
  // The client claims 99999999 ms, about 27.8 hours, to show that the stored figure is capped at
  // the time limit.
  auto answered = ani.post(base + "/answer", {{"match_question_id", question_id},
                                              {"selected_option_id", right},
                                              {"response_time_ms", 99999999}});
  ASSERT_EQ(answered.status, 200) << answered.body;
  auto result = answered.data().as_object();
  EXPECT_EQ(result.at("is_correct"), true);
  EXPECT_EQ(result.at("answer_order"), 1);
  std::int64_t difficulty = integer(question.at("difficulty"));
  // The expected points are computed with pay_correct_answer for a pool of ten times the
  // difficulty and answer order 1; for example, difficulty 3 gives a pool of 30.
  EXPECT_EQ(integer(result.at("points_awarded")),
            pay_correct_answer(difficulty, difficulty * 10, 1).points);
  // This is the first answer of the match, so the total equals this single award.
  EXPECT_EQ(result.at("total_score"), result.at("points_awarded"));
  auto stored = service.services().database.query_one(
      "SELECT response_time_ms, elapsed_ms FROM versus_answers WHERE question_id = ?",
      {question_id});
  // 15000 is the 15-second limit in milliseconds, far below the 99999999 the client sent.
  EXPECT_EQ(stored->integer(0), 15000) << "the client's figure is bounded by the time limit";
  EXPECT_EQ(stored->integer(1), 2000) << "the service's own measure";
  // A second answer to the same question is refused with 409 and ALREADY_ANSWERED, and the first
  // choice stands.
  auto twice = ani.post(base + "/answer",
                        {{"match_question_id", question_id}, {"selected_option_id", right}});
  EXPECT_EQ(twice.status, 409);
  EXPECT_EQ(twice.code(), "ALREADY_ANSWERED");
  auto after = ani.get(base + "/current-question").data();
  EXPECT_EQ(after.at("has_answered"), true);
  EXPECT_EQ(integer(after.at("user_selected_option_id")), right);
  // The other learner hasn't answered, so its choice is null rather than absent.
  EXPECT_EQ(budi.get(base + "/current-question").data().at("user_selected_option_id"), nullptr);

  auto board = ani.get(base + "/leaderboard").data().at("leaderboard").as_array();
  ASSERT_EQ(board.size(), 2u);
  EXPECT_EQ(integer(board[0].at("user_id")), ani.id);
  EXPECT_EQ(board[0].at("rank"), 1);
  EXPECT_EQ(board[1].at("rank"), 2);
  // The second row, whose learner answered nothing, still carries every field.
  for (const char* field :
       {"user_id", "rank", "display_name", "total_score", "correct_count", "wrong_count"}) {
    EXPECT_TRUE(board[1].as_object().contains(field)) << field;
  }
  EXPECT_EQ(board[0].at("display_name"), "Budi Santoso");

  // Thirteen more seconds makes 15 in all, which is the time limit. advance_due is then called
  // directly, so the test doesn't wait on the background timer.
  service.clock().advance(std::chrono::seconds(13));
  service.services().versus.advance_due();
  auto review = budi.get(base + "/round-review");
  ASSERT_EQ(review.status, 200) << review.body;
  EXPECT_FALSE(review.data().at("stem").as_string().empty());
  EXPECT_FALSE(review.data().at("explanation").as_string().empty());
  // The intermission starts at its full 10 seconds because no time has passed since the question
  // closed.
  EXPECT_EQ(review.data().at("intermission_remaining_sec"), 10);
  EXPECT_EQ(ani.get(base).data().at("status"), "round_review");
}

// A classroom's standings go out compressed to a client that accepts gzip, whole to one that
// does not, and the very next poll after an answer shows it either way.
TEST_F(VersusApi, AClassroomsStandingsGoOutCompressedWhenAcceptedAndStayCurrent) {
  std::string code = create_match(2, 15);
  auto& services = service.services();
  // Thirty learners join through the engine directly, without HTTP, to fill a classroom cheaply.
  // With the first learner added below, the board has 31 rows.
  for (int i = 1; i <= 30; ++i) {
    auto user = services.users.create(
        {"Peserta " + std::to_string(i), "peserta" + std::to_string(i) + "@example.com",
         std::nullopt, std::nullopt},
        service.clock().unix_now());
    services.versus.join(code, user.id, user.name);
  }
  ASSERT_EQ(ani.post("/versus/matches/" + code + "/join", {}).status, 200);
  const std::string path = "/api/v1/versus/matches/" + code + "/leaderboard";
  auto client = service.client();
  // The raw client needs a bearer header, which every poll appends after its own headers.
  const std::string token = service::testing::bearer(services.access_tokens.issue(ani.id));
  auto poll = [&](std::vector<std::string> headers) {
    headers.push_back(token);
    auto reply = client.get(path, headers);
    EXPECT_EQ(reply.status, 200) << reply.body;
    return reply;
  };

  // With no Accept-Encoding header at all, the reply is the plain body, which serves as the
  // reference for every case below.
  auto whole = poll({});
  EXPECT_FALSE(whole.header("content-encoding"));
  ASSERT_EQ(whole.data().at("leaderboard").as_array().size(), 31u);
  struct Case {
    const char* accept_encoding;
    bool compressed;
  };
  // gzip is chosen even when listed after a preferred br. q=0 refuses it and identity asks for no
  // encoding. Every reply carries Vary, so caches keep the variants apart.
  const Case cases[] = {{"Accept-Encoding: gzip", true},
                        {"Accept-Encoding: br, gzip;q=0.8", true},
                        {"Accept-Encoding: gzip;q=0", false},
                        {"Accept-Encoding: identity", false}};
  for (const auto& c : cases) {
    auto reply = poll({c.accept_encoding});
    EXPECT_EQ(reply.header("vary"), "Accept-Encoding") << c.accept_encoding;
    if (c.compressed) {
      EXPECT_EQ(reply.header("content-encoding"), "gzip") << c.accept_encoding;
      // The 31-row board must shrink to under a third of its plain size and unzip back to exactly
      // the plain bytes.
      EXPECT_LT(reply.body.size(), whole.body.size() / 3) << c.accept_encoding;
      EXPECT_EQ(gunzip(reply.body), whole.body) << c.accept_encoding;
    } else {
      EXPECT_FALSE(reply.header("content-encoding")) << c.accept_encoding;
      EXPECT_EQ(reply.body, whole.body) << c.accept_encoding;
    }
  }

  ASSERT_EQ(admin.post("/admin/versus/matches/" + code + "/start", {}).status, 200);
  std::int64_t question_id =
      integer(ani.get("/versus/matches/" + code + "/current-question").data().at("id"));
  std::int64_t right = services.database
                           .query_one(
                               "SELECT o.id FROM card_options o JOIN versus_questions q ON "
                               "q.card_id = o.card_id WHERE q.id = ? AND o.is_correct = 1",
                               {question_id})
                           ->integer(0);
  service.clock().advance(std::chrono::seconds(1));
  auto answered = ani.post("/versus/matches/" + code + "/answer",
                           {{"match_question_id", question_id}, {"selected_option_id", right}});
  ASSERT_EQ(answered.status, 200) << answered.body;
  // Both variants are read right after the answer, and each must show the answer's score and
  // count. So neither may be a copy built before the answer.
  for (bool compressed : {true, false}) {
    auto reply = poll(compressed ? std::vector<std::string>{"Accept-Encoding: gzip"}
                                 : std::vector<std::string>{});
    // The compressed body must be unzipped before parsing; the plain one parses as it is.
    auto rows = json::parse(compressed ? gunzip(reply.body) : reply.body)
                    .at("data")
                    .at("leaderboard")
                    .as_array();
    ASSERT_EQ(rows.size(), 31u);
    EXPECT_EQ(integer(rows[0].at("user_id")), ani.id) << "compressed: " << compressed;
    EXPECT_EQ(rows[0].at("total_score"), answered.data().at("total_score"));
    EXPECT_EQ(rows[0].at("correct_count"), 1);
    EXPECT_EQ(rows[1].at("rank"), 2);
  }
}

// Nobody polls and no test calls the engine: the service's own timer closes the question.
TEST_F(VersusApi, TheServicesOwnTimerMovesTheMatchOn) {
  // One question of 5 seconds: once it closes and the review ends there is no next question, so
  // the match finishes.
  std::string code = create_match(1, 5);
  ASSERT_EQ(admin.post("/admin/versus/matches/" + code + "/start", {}).status, 200);
  // Only the test clock jumps here. The match clock started by the service has to notice it on its
  // own.
  service.clock().advance(std::chrono::seconds(5));
  auto status = [&] { return std::string(service.services().versus.match(code).status); };
  // Checks at most 60 times with 50 ms between checks, three seconds of real time, and stops as
  // soon as the status leaves in_progress.
  for (int i = 0; i < 60 && status() == "in_progress"; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(status(), "round_review");
  // Ten seconds is the review intermission seen in the earlier test. After it, a one-question
  // match has nothing left to ask.
  service.clock().advance(std::chrono::seconds(10));
  for (int i = 0; i < 60 && status() == "round_review"; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(status(), "finished");
}

}  // namespace
}  // namespace lumra::service::versus
