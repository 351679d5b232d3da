// A learner's own collections and questions, and offering a question to the bank.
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

// This one 404 serves both a malformed path id and a collection the learner does not own, so the
// two cannot be told apart.
Refusal collection_not_found() { return {404, "COLLECTION_NOT_FOUND", "Koleksi tidak ditemukan."}; }

// A path id that is not a positive number names nothing the learner owns.
std::int64_t path_id(const RequestContext& context, const Refusal& missing) {
  // For example "12" gives 12, while "0", "-3", "12a" and "kartu" each throw the given refusal
  // instead of returning.
  auto id = positive_id(context.params.at("id"));
  if (!id) throw missing;
  return *id;
}

// Missing text fields become empty strings and a missing difficulty becomes 0. Judging those
// values is left to the collection service. Only the option list's shape is checked here.
collections::Question question_from(const json::object& body) {
  collections::Question question;
  question.stem = text_field(body, "stem").value_or("");
  question.explanation = text_field(body, "explanation").value_or("");
  question.family = text_field(body, "family").value_or("");
  question.difficulty = integer_field(body, "difficulty").value_or(0);
  const auto* options = body.if_contains("options");
  // The array must have exactly as many entries as `question.options` holds, each one an object.
  if (!options || !options->is_array() || options->as_array().size() != question.options.size()) {
    throw invalid("Soal harus memiliki tepat lima pilihan jawaban, A sampai E.");
  }
  for (std::size_t i = 0; i < question.options.size(); ++i) {
    const auto& option = options->as_array()[i];
    if (!option.is_object())
      throw invalid("Soal harus memiliki tepat lima pilihan jawaban, A sampai E.");
    question.options[i].body = text_field(option.as_object(), "body").value_or("");
    const auto* correct = option.as_object().if_contains("is_correct");
    // An option counts as correct only for a literal JSON `true`. A string such as "true", or the
    // number 1, reads as false.
    question.options[i].is_correct = correct && correct->is_bool() && correct->as_bool();
  }
  return question;
}

json::object card_json(const collections::StoredCard& card) {
  json::array options;
  for (const auto& option : card.options) {
    options.push_back(json::object{{"id", option.id},
                                   {"label", option.label},
                                   {"body", option.body},
                                   {"is_correct", option.is_correct}});
  }
  // `pengajuan` stays JSON null for a card that has never been offered.
  json::value pengajuan = nullptr;
  if (card.pengajuan) {
    pengajuan = json::object{{"status", card.pengajuan->status},
                             {"topic_name", card.pengajuan->topic_name},
                             {"note", card.pengajuan->note}};
  }
  return {{"id", card.id},
          {"stem", card.stem},
          {"explanation", card.explanation},
          {"difficulty", card.difficulty},
          {"family", card.family},
          {"options", std::move(options)},
          {"pengajuan", std::move(pengajuan)}};
}

Reply list(Services& services, RequestContext& context) {
  json::array koleksi;
  for (const auto& item : services.collections.list(context.signed_in_user().id)) {
    koleksi.push_back(json::object{{"id", item.id},
                                   {"name", item.name},
                                   {"study_mode", item.study_mode},
                                   {"card_count", item.card_count}});
  }
  // The collection limit is sent alongside the list, so a client can tell how many more may be
  // made.
  return Reply::ok(json::object{{"koleksi", std::move(koleksi)},
                                {"batas_koleksi", collections::kMaxCollections}});
}

Reply load(Services& services, RequestContext& context) {
  // `load` is scoped to the signed-in user, so another learner's collection comes back empty and
  // gets the same 404.
  auto collection = services.collections.load(context.signed_in_user().id,
                                              path_id(context, collection_not_found()));
  if (!collection) throw collection_not_found();
  json::array cards;
  for (const auto& card : collection->cards) cards.push_back(card_json(card));
  json::array topics;
  // The topics a card may be offered to depend on the collection's study mode.
  for (const auto& topic : services.collections.offer_topics(collection->study_mode)) {
    topics.push_back(json::object{{"id", topic.id}, {"name", topic.name}});
  }
  return Reply::ok(json::object{{"koleksi", json::object{{"id", collection->id},
                                                         {"name", collection->name},
                                                         {"study_mode", collection->study_mode},
                                                         {"subject_id", collection->subject_id},
                                                         {"cards", std::move(cards)}}},
                                {"tujuan_pengajuan", std::move(topics)}});
}

Reply offer(Services& services, RequestContext& context) {
  collections::OfferInput input;
  // `topic_id` is empty when the field is absent, not a whole number, or not positive. Judging
  // that case is left to `offer`.
  input.topic_id = positive_id(context.body, "topic_id");
  input.catatan = text_field(context.body, "catatan").value_or("");
  const auto* statement = context.body.if_contains("pernyataan_hak");
  // The rights statement counts only as a JSON `true`. Any other value leaves it false.
  input.pernyataan_hak = statement && statement->is_bool() && statement->as_bool();
  auto id = services.offers.offer(
      context.signed_in_user().id,
      path_id(context, {404, "CARD_NOT_FOUND", "Soal tidak ditemukan."}), input);
  return Reply::ok(json::object{{"id", id}}, "Soal diajukan dan menunggu ditinjau admin.", 201);
}

}  // namespace

void add_collection_routes(server::Router& router, Services& services) {
  const std::string base = std::string(kApiPrefix) + "/soal-saya";
  const Refusal card_not_found{404, "CARD_NOT_FOUND", "Soal tidak ditemukan."};
  // Every route in this area needs learner access. Each handler is copied into its callback, and
  // `services` is captured by reference.
  auto route = [&](verb method, const std::string& path, Runs runs, auto handler) {
    router.add(
        method, base + path, {Access::learner, runs},
        [&services, handler](RequestContext& context) { return handler(services, context); });
  };
  // Reads run on the network thread, and every change is a queued write.
  route(verb::get, "", Runs::on_network_thread, list);
  route(verb::post, "", Runs::queued_write, [](Services& services, RequestContext& context) {
    auto id = services.collections.create(context.signed_in_user().id,
                                          text_field(context.body, "name").value_or(""),
                                          text_field(context.body, "study_mode").value_or(""));
    return Reply::ok(json::object{{"id", id}}, "Koleksi dibuat.", 201);
  });
  // GET `/soal-saya/kartu` lands here with id "kartu". `path_id` rejects it, so the request gets
  // 404.
  route(verb::get, "/:id", Runs::on_network_thread, load);
  route(verb::patch, "/:id", Runs::queued_write, [](Services& services, RequestContext& context) {
    services.collections.rename(context.signed_in_user().id,
                                path_id(context, collection_not_found()),
                                text_field(context.body, "name").value_or(""));
    return Reply::ok(nullptr, "Nama koleksi diubah.");
  });
  route(verb::delete_, "/:id", Runs::queued_write, [](Services& services, RequestContext& context) {
    services.collections.remove(context.signed_in_user().id,
                                path_id(context, collection_not_found()));
    return Reply::ok(nullptr, "Koleksi dihapus.");
  });
  route(verb::post, "/:id/kartu", Runs::queued_write,
        [](Services& services, RequestContext& context) {
          auto id = services.collections.add_card(context.signed_in_user().id,
                                                  path_id(context, collection_not_found()),
                                                  question_from(context.body));
          return Reply::ok(json::object{{"id", id}}, "Soal disimpan.", 201);
        });
  // The card refusal is captured by value, because the local `card_not_found` is gone once this
  // function returns.
  route(verb::put, "/kartu/:id", Runs::queued_write,
        [card_not_found](Services& services, RequestContext& context) {
          // PUT replaces the whole question with the one parsed from the body, through the same
          // `question_from` as card creation.
          services.collections.update_card(context.signed_in_user().id,
                                           path_id(context, card_not_found),
                                           question_from(context.body));
          return Reply::ok(nullptr, "Perubahan soal disimpan.");
        });
  route(verb::delete_, "/kartu/:id", Runs::queued_write,
        [card_not_found](Services& services, RequestContext& context) {
          services.collections.remove_card(context.signed_in_user().id,
                                           path_id(context, card_not_found));
          return Reply::ok(nullptr, "Soal dihapus.");
        });
  // Offering a card uses `offer`, which carries its own card-not-found refusal.
  route(verb::post, "/kartu/:id/ajukan", Runs::queued_write, offer);
}

}  // namespace lumra::service::api
