// Administrators' review of the questions learners offer to the bank.
#include "service/api/common.hpp"
#include "service/api/routes.hpp"
#include "service/learning/refusal.hpp"

namespace lumra::service::api {

namespace json = boost::json;
using server::Access;
using server::Reply;
using server::RequestContext;
using server::Runs;
using server::http::verb;

namespace {

// The `:id` path segment must pass `positive_id`. Anything else, such as `abc`, is refused as 404
// `OFFER_NOT_FOUND`, the same answer as an unknown numeric id.
std::int64_t offer_id(const RequestContext& context) {
  auto id = positive_id(context.params.at("id"));
  if (!id) throw Refusal(404, "OFFER_NOT_FOUND", "Pengajuan tidak ditemukan.");
  return *id;
}

// Unlike the learning session cards, these options include `is_correct`, so the administrator sees
// which option the learner marked as right. The author is nested as an id and name.
json::object pending_json(const collections::PendingOffer& offer) {
  json::array options;
  for (const auto& option : offer.card.options) {
    options.push_back(json::object{
        {"label", option.label}, {"body", option.body}, {"is_correct", option.is_correct}});
  }
  return {{"id", offer.id},
          {"topic_id", offer.topic_id},
          {"topic_name", offer.topic_name},
          {"catatan", offer.catatan},
          {"created_at", offer.created_at},
          {"author", json::object{{"id", offer.author_id}, {"name", offer.author_name}}},
          {"card", json::object{{"id", offer.card.id},
                                {"stem", offer.card.stem},
                                {"explanation", offer.card.explanation},
                                {"difficulty", offer.card.difficulty},
                                {"family", offer.card.family},
                                {"options", std::move(options)}}}};
}

}  // namespace

// Three routes sit under `/admin/pengajuan`, and all require `Access::admin`. The approve and
// reject routes also run as `Runs::queued_write`.
void add_offer_review_routes(server::Router& router, Services& services) {
  auto& offers = services.offers;
  const std::string base = std::string(kApiPrefix) + "/admin/pengajuan";
  router.add(verb::get, base, {Access::admin}, [&offers](RequestContext&) {
    json::array pending;
    for (const auto& offer : offers.pending()) pending.push_back(pending_json(offer));
    return Reply::ok(json::object{{"pengajuan", std::move(pending)}});
  });
  router.add(
      verb::post, base + "/:id/setujui", {Access::admin, Runs::queued_write},
      [&offers](RequestContext& context) {
        // A missing `note` is passed as an empty string. Whether an empty or blank note is
        // accepted is decided by `approve` and `reject`; the tests expect 422 for a blank
        // rejection note.
        auto card = offers.approve(context.signed_in_user().id, offer_id(context),
                                   text_field(context.body, "note").value_or(""));
        // The reply gives the id of the new bank card created by the approval.
        return Reply::ok(json::object{{"bank_card_id", card}}, "Soal diterima di bank soal.");
      });
  router.add(verb::post, base + "/:id/tolak", {Access::admin, Runs::queued_write},
             [&offers](RequestContext& context) {
               offers.reject(context.signed_in_user().id, offer_id(context),
                             text_field(context.body, "note").value_or(""));
               return Reply::ok(nullptr, "Pengajuan ditolak.");
             });
}

}  // namespace lumra::service::api
