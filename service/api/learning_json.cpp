/*
 * Turns learning-endpoint request bodies into learning inputs and turns learning results into
 * Boost.JSON objects for the client. The two readers share `required_id`, so every missing or
 * unusable id becomes an `invalid` refusal with its own message, and the first failing check
 * decides that message. The writers build on one another: `dashboard_json` extends `subject_json`,
 * and `plan_json` wraps two `part_json` objects. Missing optional data is written in one of two
 * ways. A session's `topic_id` and the plan's `pending_*` keys are written as JSON null, while a
 * receipt's schedule, correctness and answer keys are left out entirely.
 */
#include "service/api/learning_json.hpp"

#include <algorithm>

#include "service/api/common.hpp"
#include "service/learning/scheduler.hpp"
#include "service/refusal.hpp"
#include "service/time_format.hpp"

namespace lumra::service::api {

// Everything written here is a record of the learning areas.
using namespace learning;

namespace {
// One day in milliseconds: 24 × 3600 × 1000 = 86,400,000. This is the cap on `time_spent_ms`.
constexpr std::int64_t kLongestAnswerMs = 24LL * 3600 * 1000;

// Returns the id only when `positive_id` yields one; otherwise it throws `invalid(message)`.
// Callers therefore get a usable id or a refusal, never an empty optional.
std::int64_t required_id(const boost::json::object& body, std::string_view key,
                         const char* message) {
  auto id = positive_id(body, key);
  if (!id) throw invalid(message);
  return *id;
}
}  // namespace

// Checks run in this order: session, card, interaction id, rating, option, time. An absent rating,
// option or time defaults to 0. A present key must pass `integer_field`, and option and time must
// also be at least 0. Rating gets no range check here.
learning::ReviewInput review_input(const boost::json::object& body) {
  learning::ReviewInput input;
  input.session_id = required_id(body, "session_id", "Sesi belajar tidak valid.");
  input.card_id = required_id(body, "card_id", "Kartu tidak valid.");
  const auto* interaction = body.if_contains("interaction_id");
  // The interaction id must be a JSON string that passes `is_uuid`. A number or a non-UUID text is
  // refused before any integer field is read.
  if (!interaction || !interaction->is_string() || !is_uuid(interaction->as_string())) {
    throw invalid("ID interaksi harus berupa UUID.");
  }
  input.interaction_id = std::string(interaction->as_string());
  // Only an absent key falls back to 0. A key that is present always goes through `integer_field`,
  // whatever its value.
  auto rating =
      body.contains("rating") ? integer_field(body, "rating") : std::optional<std::int64_t>(0);
  auto option = body.contains("option_id") ? integer_field(body, "option_id")
                                           : std::optional<std::int64_t>(0);
  auto time = body.contains("time_spent_ms") ? integer_field(body, "time_spent_ms")
                                             : std::optional<std::int64_t>(0);
  if (!rating) throw invalid("Penilaian harus berupa bilangan bulat.");
  if (!option || *option < 0) throw invalid("Pilihan jawaban tidak valid.");
  if (!time || *time < 0) throw invalid("Lama menjawab tidak valid.");
  input.rating = *rating;
  input.option_id = *option;
  // A tab left open overnight is not a slow answer worth a day.
  input.time_spent_ms = std::min(*time, kLongestAnswerMs);
  return input;
}

// Returns the pair as (session_id, card_id). The session id is checked first, so a body missing
// both is refused with the session message.
std::pair<std::int64_t, std::int64_t> reveal_input(const boost::json::object& body) {
  return {required_id(body, "session_id", "Sesi belajar tidak valid."),
          required_id(body, "card_id", "Kartu tidak valid.")};
}

namespace json = boost::json;

json::object subject_json(const Subject& subject) {
  return {{"id", subject.id},
          {"name", subject.name},
          {"description", subject.description},
          {"study_mode", subject.study_mode}};
}

// Each subject entry is `subject_json` plus two keys, `cards_due` and `total_xp`. Each activity
// entry carries only the card stem, the rating and the XP.
json::object dashboard_json(const DashboardView& view) {
  json::array subjects;
  for (const auto& summary : view.subjects) {
    auto subject = subject_json(summary.subject);
    subject["cards_due"] = summary.cards_due;
    subject["total_xp"] = summary.total_xp;
    subjects.push_back(std::move(subject));
  }
  json::array activity;
  for (const auto& entry : view.recent_activity) {
    activity.push_back(
        json::object{{"card_stem", entry.card_stem}, {"rating", entry.rating}, {"xp", entry.xp}});
  }
  return {{"subjects", std::move(subjects)},
          {"recent_activity", std::move(activity)},
          {"current_streak", view.current_streak},
          {"total_xp", view.total_xp}};
}

json::object topic_json(const TopicCounts& counts) {
  return {{"id", counts.topic.id},
          {"subject_id", counts.topic.subject_id},
          {"name", counts.topic.name},
          {"description", counts.topic.description},
          {"study_mode", counts.topic.study_mode},
          {"position", counts.topic.position},
          {"total_cards", counts.total_cards},
          {"new_count", counts.new_count},
          {"learning_count", counts.learning_count},
          {"mastered_count", counts.mastered_count},
          {"review_count", counts.review_count}};
}

namespace {
// The completion flags use the effective values and require them to be above zero. With an
// effective target of 0, `target_complete` is false even if `target_met()` holds; the same goes
// for the challenge flag with an effective max of 0.
json::object part_json(const PlanPart& part) {
  return {{"available_at_plan", part.available_at_plan},
          {"completed", part.completed},
          {"target", part.target},
          {"max", part.max},
          {"effective_target", part.effective_target()},
          {"effective_max", part.effective_max()},
          {"target_complete", part.effective_target() > 0 && part.target_met()},
          {"challenge_complete", part.effective_max() > 0 && part.max_met()}};
}
}  // namespace

// The two `available_now` counts are supplied by the caller and are not read from the plan. The
// four `pending_*` keys are always present and are null unless `plan.pending` is set, so clients
// test for null rather than for a missing key.
json::object plan_json(const DayPlan& plan, std::int64_t recall_available_now,
                       std::int64_t new_available_now) {
  json::object pace{{"mode", plan.pace.mode},
                    {"new_target", plan.pace.new_target},
                    {"recall_target", plan.pace.recall_target},
                    {"new_max", challenge_max(plan.pace.new_target)},
                    {"recall_max", challenge_max(plan.pace.recall_target)},
                    {"pending_mode", nullptr},
                    {"pending_new_target", nullptr},
                    {"pending_recall_target", nullptr},
                    {"pending_effective_date", nullptr}};
  if (plan.pending) {
    pace["pending_mode"] = plan.pending->pace.mode;
    pace["pending_new_target"] = plan.pending->pace.new_target;
    pace["pending_recall_target"] = plan.pending->pace.recall_target;
    pace["pending_effective_date"] = iso_date(plan.pending->effective_day);
  }
  auto fresh = part_json(plan.fresh);
  fresh["available_now"] = new_available_now;
  auto recall = part_json(plan.recall);
  recall["available_now"] = recall_available_now;
  // Recall done beyond the effective maximum, never below zero. Completed 25 with an effective max
  // of 20 gives 5; completed 10 gives 0.
  recall["extra"] = std::max<std::int64_t>(0, plan.recall.completed - plan.recall.effective_max());
  QuestState quests = plan.quests();
  return {{"date", iso_date(plan.day)},
          {"pace", std::move(pace)},
          {"new", std::move(fresh)},
          {"recall", std::move(recall)},
          {"daily_quest_complete", quests.daily_complete},
          {"challenge_available", quests.challenge_available},
          {"challenge_quest_complete", quests.challenge_complete},
          {"daily_quest_xp", kDailyQuestXp},
          {"challenge_quest_xp", kChallengeQuestXp}};
}

// Cards are held through pointers and dereferenced here. Each option is written with id, card id,
// order, label and body only, so nothing in a session reveals the correct option.
json::object session_json(const StartedSession& started) {
  json::array cards;
  for (const auto& shared : started.cards) {
    const CardView& card = *shared;
    json::array options;
    for (const auto& option : card.options) {
      options.push_back(json::object{{"id", option.id},
                                     {"card_id", option.card_id},
                                     {"order", option.order},
                                     {"label", option.label},
                                     {"body", option.body}});
    }
    cards.push_back(json::object{{"id", card.id},
                                 {"topic_id", card.topic_id},
                                 {"topic_name", card.topic_name},
                                 {"type", card.type},
                                 {"difficulty", card.difficulty},
                                 {"family", card.family},
                                 {"position", card.position},
                                 {"stem", card.stem},
                                 {"question_image", card.question_image},
                                 {"options", std::move(options)}});
  }
  const Session& session = started.session;
  return {{"session_id", session.id},
          {"session_type", session.session_type},
          {"study_mode", session.study_mode},
          {"subject_id", session.subject_id},
          {"topic_id", session.topic_id ? json::value(*session.topic_id) : json::value(nullptr)},
          {"cards", std::move(cards)}};
}

json::object answer_json(const Answer& answer) {
  return {{"card_id", answer.card_id},
          {"correct_option_id", answer.correct_option_id},
          {"explanation", answer.explanation},
          {"explanation_image", answer.explanation_image}};
}

// The six base keys are always written. The schedule pair is added only when `next_review_at > 0`,
// `is_correct` only when it is set, and the three answer keys only when the receipt carries an
// answer.
json::object receipt_json(const Receipt& receipt) {
  json::object out{{"interaction_id", receipt.interaction_id},
                   {"session_id", receipt.session_id},
                   {"card_id", receipt.card_id},
                   {"study_mode", receipt.study_mode},
                   {"rating", receipt.rating},
                   {"xp_earned", receipt.xp_earned}};
  // For example, a receipt with `next_review_at` of 0 gets neither `interval_days` nor
  // `next_review_at`.
  if (receipt.next_review_at > 0) {
    out["interval_days"] = receipt.interval_days;
    out["next_review_at"] = iso8601_utc(receipt.next_review_at);
  }
  if (receipt.is_correct) out["is_correct"] = *receipt.is_correct;
  if (receipt.answer) {
    out["correct_option_id"] = receipt.answer->correct_option_id;
    out["explanation"] = receipt.answer->explanation;
    out["explanation_image"] = receipt.answer->explanation_image;
  }
  return out;
}

}  // namespace lumra::service::api
