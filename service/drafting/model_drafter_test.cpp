// The language-model drafter against a local stand-in for a chat-completions endpoint: its
// questions are kept only when they meet the question rules, and without an answer the
// built-in drafter takes over.
#include "service/drafting/model_drafter.hpp"

#include <gtest/gtest.h>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/json.hpp>
#include <thread>

#include "service/drafting/builtin_drafter.hpp"

namespace lumra::service::drafting {
namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
namespace json = boost::json;

// Builds one question in the reply's JSON shape: options "Pilihan A" to "Pilihan E", the first
// correct_count marked correct, and tag appended to every body.
json::object model_question(const std::string& stem, int correct_count = 1,
                            const std::string& tag = "") {
  json::array options;
  for (int i = 0; i < 5; ++i) {
    options.push_back(
        json::object{{"body", "Pilihan " + std::string(1, static_cast<char>('A' + i)) + tag},
                     {"is_correct", i < correct_count}});
  }
  return {{"stem", stem},
          {"explanation", "Sesuai materi."},
          {"difficulty", 2},
          {"family", "Fakta"},
          {"options", std::move(options)}};
}

// Answers every POST with one canned chat completion and remembers the last request.
class FakeModel {
 public:
  // Binding to port 0 lets the system choose a free port, which url() reads back; one thread then
  // serves.
  explicit FakeModel(std::string content) : content_(std::move(content)) {
    acceptor_.bind({asio::ip::make_address("127.0.0.1"), 0});
    acceptor_.listen();
    thread_ = std::thread([this] { serve(); });
  }
  ~FakeModel() {
    boost::system::error_code ignored;
    acceptor_.close(ignored);
    thread_.join();
  }
  std::string url() const {
    return "http://127.0.0.1:" + std::to_string(acceptor_.local_endpoint().port()) +
           "/v1/chat/completions";
  }
  // Written by the server thread and read only after draft has returned, once the response has
  // been sent.
  std::string authorization, body;

 private:
  // Handles exactly one connection. It reads a request, records its Authorization header and body,
  // and answers with content_ as choices[0].message.content; read and write errors are ignored.
  void serve() {
    boost::system::error_code ec;
    asio::ip::tcp::socket socket(io_);
    acceptor_.accept(socket, ec);
    if (ec) return;
    boost::beast::flat_buffer buffer;
    http::request<http::string_body> request;
    http::read(socket, buffer, request, ec);
    authorization = std::string(request[http::field::authorization]);
    body = request.body();
    // 11 means HTTP/1.1; prepare_payload sets the Content-Length.
    http::response<http::string_body> response{http::status::ok, 11};
    response.set(http::field::content_type, "application/json");
    json::object reply{
        {"choices", json::array{json::object{
                        {"message", json::object{{"role", "assistant"}, {"content", content_}}}}}}};
    response.body() = json::serialize(reply);
    response.prepare_payload();
    http::write(socket, response, ec);
  }

  std::string content_;
  asio::io_context io_;
  // Declared after io_, which it needs when constructed.
  asio::ip::tcp::acceptor acceptor_{io_, asio::ip::tcp::v4()};
  std::thread thread_;
};

const std::string kMaterial =
    "Fotosintesis adalah proses tumbuhan membuat makanan dari cahaya. Respirasi adalah proses "
    "pelepasan energi dari makanan. Transpirasi adalah penguapan air melalui daun. Osmosis adalah "
    "perpindahan air melalui selaput semipermeabel. Difusi adalah perpindahan zat dari konsentrasi "
    "tinggi ke rendah. Klorofil adalah zat hijau daun yang menyerap cahaya.";

TEST(ModelDrafter, KeepsOnlyTheQuestionsThatMeetTheRules) {
  // Of these five, the test expects two to survive; the one with two correct options, the one with
  // an HTML tag and the repeated stem are dropped.
  json::array list{model_question("Apa itu fotosintesis?"), model_question("Dua kunci?", 2),
                   model_question("Dengan tag?", 1, "<b>x</b>"),
                   model_question("Apa itu fotosintesis?"), model_question("Apa itu respirasi?")};
  // Prose and a code fence around the JSON exercise the brace search in drafts_from_model_reply.
  std::string content =
      "Berikut soalnya:\n```json\n" + json::serialize(json::object{{"soal", list}}) + "\n```";
  FakeModel model(content);
  ModelDrafter drafter({model.url(), "model-uji", "kunci-rahasia", std::chrono::seconds(10)},
                       std::make_unique<BuiltinDrafter>());
  // Five questions are asked for, so the remark must name the two that were kept.
  auto result = drafter.draft(kMaterial, {5, "fotosintesis", "hafalan"});
  ASSERT_EQ(result.drafts.size(), 2u);
  EXPECT_EQ(result.drafts[0].stem, "Apa itu fotosintesis?");
  EXPECT_EQ(result.drafts[1].stem, "Apa itu respirasi?");
  EXPECT_TRUE(result.drafts[0].family.empty());  // a hafalan collection has no families
  EXPECT_NE(result.remark.find("2 soal"), std::string::npos) << result.remark;
  EXPECT_EQ(model.authorization, "Bearer kunci-rahasia");
  // The request recorded by the server must name the model and carry the material in its messages.
  auto sent = json::parse(model.body).as_object();
  EXPECT_EQ(sent.at("model").as_string(), "model-uji");
  EXPECT_NE(json::serialize(sent.at("messages")).find("Fotosintesis adalah proses"),
            std::string::npos);
}

TEST(ModelDrafter, WithoutAUsableAnswerTheBuiltInDrafterWrites) {
  // A reply without any JSON object yields no drafts, so the built-in drafter answers with the
  // unavailability note.
  FakeModel nonsense("Maaf, saya tidak bisa.");
  ModelDrafter drafter({nonsense.url(), "m", "", std::chrono::seconds(10)},
                       std::make_unique<BuiltinDrafter>());
  auto result = drafter.draft(kMaterial, {5, "", "latihan"});
  EXPECT_FALSE(result.drafts.empty());
  EXPECT_NE(result.remark.find("AI sedang tidak tersedia"), std::string::npos) << result.remark;

  // Nothing listens on this port any more.
  std::string gone;
  {
    // This one connection lets the blocking accept in serve return, so the thread can be joined;
    // once the scope ends the port has no listener.
    FakeModel closed("{}");
    gone = closed.url();
    boost::asio::io_context io;
    boost::asio::ip::tcp::socket poke(io);
    poke.connect(
        {boost::asio::ip::make_address("127.0.0.1"),
         static_cast<unsigned short>(std::stoi(gone.substr(17, gone.find('/', 17) - 17)))});
  }
  // Connecting fails, post_json returns nothing, and the fallback must still produce drafts.
  ModelDrafter unreachable({gone, "m", "", std::chrono::seconds(3)},
                           std::make_unique<BuiltinDrafter>());
  EXPECT_FALSE(unreachable.draft(kMaterial, {5, "", "hafalan"}).drafts.empty());
}

}  // namespace
}  // namespace lumra::service::drafting
