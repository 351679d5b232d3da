// Taking part in a versus match: join, follow its stages, answer.
#include <memory>
#include <mutex>

#include "service/api/common.hpp"
#include "service/api/routes.hpp"
#include "service/refusal.hpp"
#include "service/server/compression.hpp"
#include "service/versus/recently_used.hpp"

namespace lumra::service::api {

namespace json = boost::json;
using server::Access;
using server::Reply;
using server::RequestContext;
using server::Runs;
using server::http::verb;

namespace {

// Every route reads the code through here, so lower-case codes reach the same match.
std::string code_of(const RequestContext& context) {
  return versus::normalise_code(context.params.at("code"));
}

json::object match_json(const versus::MatchView& match) {
  return {{"code", match.code},
          {"title", match.title},
          {"subject_name", match.subject_name},
          {"topic_name", match.topic_name},
          {"status", match.status},
          {"total_questions", match.total_questions},
          {"question_time_limit_sec", match.question_time_limit_sec},
          {"participant_count", match.participant_count},
          {"current_question_index", match.current_question_index}};
}

// Options carry only id, label and body, so nothing in this reply shows which one is correct. The
// code assumes shown is set whenever a current question is returned.
json::object question_json(const versus::CurrentQuestion& question) {
  const auto& shown = *question.shown;
  json::array options;
  for (const auto& option : shown.options) {
    options.push_back(
        json::object{{"id", option.id}, {"label", option.label}, {"body", option.body}});
  }
  // Null until the learner has answered, then the chosen option's id.
  json::value selected = nullptr;
  if (question.user_selected_option_id) selected = *question.user_selected_option_id;
  return {{"id", shown.id},
          {"order_index", shown.order_index},
          {"difficulty", shown.difficulty},
          {"max_points_pool", shown.max_points_pool},
          {"remaining_points_pool", question.remaining_points_pool},
          {"stem", shown.stem},
          {"options", std::move(options)},
          {"time_remaining_sec", question.time_remaining_sec},
          {"has_answered", question.has_answered},
          {"user_selected_option_id", std::move(selected)}};
}

// The standings' envelope written out directly: a classroom's worth of rows is serialized
// without building a JSON tree for each of them.
std::string leaderboard_envelope(const std::vector<versus::Standing>& standings) {
  // The text follows the usual reply envelope of success, data and message, so clients parse it
  // like any other reply.
  std::string out = R"({"success":true,"data":{"leaderboard":[)";
  // Reserves about 128 bytes per row; for example, 31 rows add 3968 bytes, which avoids repeated
  // growth while appending.
  out.reserve(out.size() + standings.size() * 128);
  for (std::size_t i = 0; i < standings.size(); ++i) {
    const auto& row = standings[i];
    if (i > 0) out += ',';
    out += R"({"user_id":)" + std::to_string(row.user_id);
    out += R"(,"rank":)" + std::to_string(row.rank);
    // The name is the only text field, so it alone goes through JSON serialization to get its
    // quotes and escapes. The numbers are written with to_string.
    out += R"(,"display_name":)" + json::serialize(json::string(row.display_name));
    out += R"(,"total_score":)" + std::to_string(row.total_score);
    out += R"(,"correct_count":)" + std::to_string(row.correct_count);
    out += R"(,"wrong_count":)" + std::to_string(row.wrong_count) + "}";
  }
  out += R"(]},"message":""})";
  return out;
}

// A classroom polls the same standings hundreds of times a second; the answer is serialized
// (and compressed) once per ranking the engine hands out, which is one per version of the match.
class StandingsAnswers {
 public:
  // Reuses the stored body when the engine handed out the very same rows object, compared by
  // pointer rather than by content. A new ranking object always leads to a rebuild.
  std::shared_ptr<const server::SharedBody> body_for(
      const std::string& code, std::shared_ptr<const std::vector<versus::Standing>> rows) {
    {
      std::lock_guard lock(mutex_);
      auto* found = bodies_.find(code);
      if (found && found->first == rows) return found->second;
    }
    // The body is built outside the lock, so a slow serialization doesn't hold up polls for other
    // matches. Two polls that miss together may both build, and the later store wins.
    auto body =
        server::SharedBody::make("application/json; charset=utf-8", leaderboard_envelope(*rows));
    std::lock_guard lock(mutex_);
    // The rows pointer is kept alongside the body. This keeps that vector alive, so its address
    // can't be reused by a later ranking and compare equal by mistake.
    bodies_[code] = {std::move(rows), body};
    return body;
  }

 private:
  std::mutex mutex_;
  // By match code, as many as the engine keeps built standings for.
  versus::RecentlyUsed<std::string, std::pair<std::shared_ptr<const std::vector<versus::Standing>>,
                                              std::shared_ptr<const server::SharedBody>>>
      bodies_{256};
};

}  // namespace

void add_versus_routes(server::Router& router, Services& services) {
  const std::string base = std::string(kApiPrefix) + "/versus/matches/:code";
  // Wraps each handler so it receives the versus engine. Every route here is for signed-in
  // learners; join and answer are queued writes, and the reads run on the network thread.
  auto route = [&](verb method, const std::string& path, Runs runs, auto handler) {
    router.add(method, base + path, {Access::learner, runs},
               [&services, handler](RequestContext& context) {
                 return handler(services.versus, context);
               });
  };
  route(verb::post, "/join", Runs::queued_write,
        [](versus::Matches& matches, RequestContext& context) {
          const auto& user = context.signed_in_user();
          matches.join(code_of(context), user.id, user.name);
          return Reply::ok(nullptr, "Bergabung ke pertandingan.");
        });
  route(verb::get, "", Runs::on_network_thread,
        [](versus::Matches& matches, RequestContext& context) {
          return Reply::ok(match_json(matches.match(code_of(context))));
        });
  route(verb::get, "/current-question", Runs::on_network_thread,
        [](versus::Matches& matches, RequestContext& context) {
          return Reply::ok(question_json(
              matches.current_question(code_of(context), context.signed_in_user().id)));
        });
  route(verb::get, "/round-review", Runs::on_network_thread,
        [](versus::Matches& matches, RequestContext& context) {
          auto review = matches.round_review(code_of(context), context.signed_in_user().id);
          return Reply::ok(
              json::object{{"stem", review.stem},
                           {"explanation", review.explanation},
                           {"intermission_remaining_sec", review.intermission_remaining_sec}});
        });
  // One cache, shared by every copy of the leaderboard handler through the shared pointer, so it
  // outlives this function.
  auto standings = std::make_shared<StandingsAnswers>();
  route(verb::get, "/leaderboard", Runs::on_network_thread,
        [standings](versus::Matches& matches, RequestContext& context) {
          std::string code = code_of(context);
          // Sends the prepared body as it is, and the tests show it gzipped when the client
          // accepts gzip.
          return Reply::shared(standings->body_for(code, matches.leaderboard(code)));
        });
  route(verb::post, "/answer", Runs::queued_write,
        [](versus::Matches& matches, RequestContext& context) {
          versus::AnswerInput input;
          input.match_question_id = integer_field(context.body, "match_question_id");
          input.selected_option_id = integer_field(context.body, "selected_option_id");
          input.response_time_ms = integer_field(context.body, "response_time_ms");
          auto result = matches.answer(code_of(context), context.signed_in_user().id, input);
          // answer_order is sent as null when the engine gives none.
          json::value order = nullptr;
          if (result.answer_order) order = *result.answer_order;
          return Reply::ok(json::object{{"is_correct", result.is_correct},
                                        {"answer_order", std::move(order)},
                                        {"points_awarded", result.points_awarded},
                                        {"total_score", result.total_score}},
                           result.is_correct ? "Jawaban benar." : "Jawaban salah.");
        });
}

}  // namespace lumra::service::api
