/*
 * Drafts questions by posting the material and an Indonesian instruction to a chat-completions
 * endpoint through libcurl, then turning the reply into checked questions. draft trims the
 * material to a byte limit and builds the request. post_json returns the raw reply only for a
 * completed transfer with status 200. The first choice's message content goes to
 * drafts_from_model_reply, which keeps well-formed, acceptable, distinct questions up to the
 * requested count. If none survive, the fallback drafter takes over with a note; a short but
 * non-empty result carries a remark with both counts.
 */
#include "service/drafting/model_drafter.hpp"

#include <curl/curl.h>

#include <boost/json.hpp>
#include <mutex>
#include <set>

#include "service/drafting/material_text.hpp"

namespace lumra::service::drafting {

namespace json = boost::json;

namespace {

// What the model is shown of long material: enough for twenty questions, within what common
// models take in one request.
constexpr std::size_t kMaxMaterialBytes = 60'000;
constexpr std::size_t kMaxReplyBytes = 2 * 1024 * 1024;

// Appends each chunk to the reply string. When the total would pass kMaxReplyBytes it returns 0
// instead of the chunk size, which makes libcurl abort with a write error, so post_json returns
// nothing.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
  auto* body = static_cast<std::string*>(user);
  if (body->size() + size * count > kMaxReplyBytes) return 0;
  body->append(data, size * count);
  return size * count;
}

// The reply body, or nothing when the endpoint could not be reached or refused.
std::optional<std::string> post_json(const ModelEndpoint& endpoint, const std::string& body) {
  static std::once_flag once;
  // libcurl's global setup runs once per process, even when several threads post at the same time.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) return std::nullopt;
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
  std::string authorization = "Authorization: Bearer " + endpoint.key;
  if (!endpoint.key.empty()) headers = curl_slist_append(headers, authorization.c_str());
  std::string reply;
  long status = 0;
  curl_easy_setopt(curl.get(), CURLOPT_URL, endpoint.url.c_str());
  // Only http and https are allowed and redirects are not followed, so a 3xx reply fails the
  // status check below.
  curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT_MS, 5000L);
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS,
                   static_cast<long>(endpoint.timeout.count() * 1000));
  curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers);
  // libcurl does not copy POSTFIELDS; body stays alive as the caller's reference until perform
  // returns.
  curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, body.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &reply);
  CURLcode code = curl_easy_perform(curl.get());
  curl_slist_free_all(headers);
  if (code != CURLE_OK) return std::nullopt;
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
  if (status != 200) return std::nullopt;
  return reply;
}

// Builds the Indonesian system message. It states the exact count, five options with one correct,
// explanations tied to the material, difficulty 1 to 5, no HTML, and the JSON shape
// drafts_from_model_reply reads. A non-empty focus is appended.
std::string instructions(const DraftRequest& request) {
  std::string text =
      "Anda menyusun soal pilihan ganda berbahasa Indonesia dari materi belajar yang diberikan. "
      "Susun tepat " +
      std::to_string(request.count) +
      " soal yang jawabannya dapat dipastikan dari materi. Setiap soal memiliki lima pilihan "
      "berbeda dengan tepat satu jawaban benar; pengecoh harus masuk akal dan sejenis dengan "
      "jawaban benar. Pembahasan mengutip atau merujuk kalimat materi. Tingkat kesulitan 1 sampai "
      "5. Jangan memakai tag HTML. Balas hanya dengan JSON berbentuk {\"soal\": [{\"stem\": "
      "\"...\", \"explanation\": \"...\", \"difficulty\": 3, \"family\": \"jenis soal singkat\", "
      "\"options\": [{\"body\": \"...\", \"is_correct\": true}, ...]}]}.";
  if (!request.focus.empty()) text += " Utamakan bagian materi tentang: " + request.focus + ".";
  return text;
}

}  // namespace

std::vector<collections::Question> drafts_from_model_reply(const std::string& content,
                                                           const DraftRequest& request) {
  std::vector<collections::Question> drafts;
  // Parsing runs from the first '{' to the last '}', which drops prose or a code fence around the
  // object; text without braces gives no drafts.
  auto first = content.find('{');
  auto last = content.rfind('}');
  if (first == std::string::npos || last == std::string::npos || last < first) return drafts;
  boost::system::error_code ec;
  json::value parsed = json::parse(std::string_view(content).substr(first, last - first + 1), ec);
  if (ec || !parsed.is_object()) return drafts;
  const auto* list = parsed.as_object().if_contains("soal");
  if (!list || !list->is_array()) return drafts;
  std::set<std::string> stems;
  for (const auto& item : list->as_array()) {
    if (drafts.size() == request.count) break;
    if (!item.is_object()) continue;
    const auto& object = item.as_object();
    auto text = [&](const json::object& from, const char* key) -> std::string {
      const auto* value = from.if_contains(key);
      return value && value->is_string() ? std::string(value->as_string()) : std::string();
    };
    collections::Question question;
    question.stem = text(object, "stem");
    question.explanation = text(object, "explanation");
    question.family = text(object, "family");
    // A missing family becomes "Umum", and a missing or non-integer difficulty becomes 3, so 2.0
    // also gives 3.
    if (question.family.empty()) question.family = "Umum";
    const auto* difficulty = object.if_contains("difficulty");
    question.difficulty = difficulty && difficulty->is_int64() ? difficulty->as_int64() : 3;
    const auto* options = object.if_contains("options");
    // A question needs exactly five options, each an object; an option is correct only when
    // is_correct is the boolean true.
    if (!options || !options->is_array() || options->as_array().size() != 5) continue;
    bool shaped = true;
    for (std::size_t i = 0; i < 5; ++i) {
      const auto& option = options->as_array()[i];
      if (!option.is_object()) {
        shaped = false;
        break;
      }
      question.options[i].body = text(option.as_object(), "body");
      const auto* correct = option.as_object().if_contains("is_correct");
      question.options[i].is_correct = correct && correct->is_bool() && correct->as_bool();
    }
    if (!shaped || !acceptable_draft(question, request.study_mode)) continue;
    // Stems are compared lowercased and only after the rules pass, so a rejected question does not
    // block a later one with the same stem.
    if (!stems.insert(lowered(question.stem)).second) continue;
    drafts.push_back(std::move(question));
  }
  return drafts;
}

// fallback must not be null, because draft calls it without a check.
ModelDrafter::ModelDrafter(ModelEndpoint endpoint, std::unique_ptr<Drafter> fallback)
    : endpoint_(std::move(endpoint)), fallback_(std::move(fallback)) {}

DraftResult ModelDrafter::draft(const std::string& material, const DraftRequest& request) {
  std::string shown =
      material.size() > kMaxMaterialBytes ? material.substr(0, kMaxMaterialBytes) : material;
  // Cutting inside a multi-byte character would make the JSON invalid.
  while (!shown.empty() && (static_cast<unsigned char>(shown.back()) & 0xC0) == 0x80)
    shown.pop_back();
  // Example: if the cut leaves two bytes of a three-byte character, the loop pops the continuation
  // byte and this line pops the lead byte.
  if (!shown.empty() && static_cast<unsigned char>(shown.back()) >= 0xC0) shown.pop_back();
  // The model sees the possibly shortened text, while the fallback below still gets the full
  // material.
  json::object body{
      {"model", endpoint_.model},
      {"temperature", 0.2},
      {"messages", json::array{json::object{{"role", "system"}, {"content", instructions(request)}},
                               json::object{{"role", "user"}, {"content", shown}}}}};
  DraftResult result;
  if (auto reply = post_json(endpoint_, json::serialize(body))) {
    boost::system::error_code ec;
    json::value parsed = json::parse(*reply, ec);
    const json::value* content = nullptr;
    if (!ec && parsed.is_object()) {
      // Only the first choice's message content is read; any other shape leaves content null and
      // leads to the fallback.
      const auto* choices = parsed.as_object().if_contains("choices");
      if (choices && choices->is_array() && !choices->as_array().empty() &&
          choices->as_array()[0].is_object()) {
        const auto* message = choices->as_array()[0].as_object().if_contains("message");
        if (message && message->is_object()) content = message->as_object().if_contains("content");
      }
    }
    if (content && content->is_string()) {
      result.drafts = drafts_from_model_reply(std::string(content->as_string()), request);
    }
  }
  if (result.drafts.empty()) {
    DraftResult fallback = fallback_->draft(material, request);
    std::string note =
        "Layanan AI sedang tidak tersedia; draf disusun langsung dari kalimat materi.";
    fallback.remark = fallback.remark.empty() ? note : note + " " + fallback.remark;
    return fallback;
  }
  // A result with fewer drafts than requested is still returned, with a remark giving both counts.
  if (result.drafts.size() < request.count) {
    result.remark = "AI hanya menyusun " + std::to_string(result.drafts.size()) +
                    " soal yang memenuhi "
                    "syarat dari " +
                    std::to_string(request.count) + " yang diminta.";
  }
  return result;
}

}  // namespace lumra::service::drafting
