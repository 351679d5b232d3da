/*
 * Rebuilds each reply's page by hand and compares the whole response for all three replies: the
 * status line, every header line in order, and the body bytes.
 */
#include "signin/result_page.hpp"

#include <gtest/gtest.h>

#include "signin/test_support.hpp"

namespace lumra::oauth {
namespace {

// Repeats the page template literally, so any change to the markup, styling or script in
// result_page.cpp has to be repeated here.
std::string page_body(const std::string& heading, const std::string& message) {
  return "<!doctype html><html lang=\"id\"><head><meta charset=\"utf-8\"><title>Lumra</title>"
         "</head><body style=\"font-family:sans-serif;text-align:center;padding:80px 24px;"
         "color:#253047\"><h2>" +
         heading + "</h2><p>" + message +
         "</p><script>history.replaceState(null, '', '/');</script></body></html>";
}

TEST(ResultPage, EveryReplyIsTheExactResponse) {
  const std::string not_finished = page_body(
      "Masuk belum selesai",
      "Kembali ke Lumra Desktop. Respons ini tidak dapat digunakan untuk menyelesaikan masuk.");
  const std::string received =
      page_body("Respons Google diterima",
                "Kembali ke Lumra Desktop untuk melihat hasil masuk. Aplikasi sedang menyelesaikan "
                "prosesnya.");
  struct Case {
    Reply reply;
    std::string status;
    std::string body;
  };
  const Case cases[] = {
      {Reply::kOk, "200 OK", received},
      {Reply::kBadRequest, "400 Bad Request", not_finished},
      {Reply::kNotFound, "404 Not Found", not_finished},
  };
  for (const auto& c : cases) {
    // split_answer cuts at the first blank line and then at each CRLF, so the header list must
    // match in both count and order.
    HttpAnswer answer = split_answer(result_page(c.reply));
    EXPECT_EQ(answer.status_line, "HTTP/1.1 " + c.status);
    // The hash was worked out apart from the code: sha256 of the 36 script bytes, base64.
    const std::vector<std::string> expected_headers = {
        "Content-Type: text/html; charset=utf-8",
        "Content-Length: " + std::to_string(c.body.size()),
        "Cache-Control: no-store",
        "Pragma: no-cache",
        "Referrer-Policy: no-referrer",
        "X-Content-Type-Options: nosniff",
        "Content-Security-Policy: default-src 'none'; style-src 'unsafe-inline'; script-src "
        "'sha256-ACtQiZtA5l4La2DVXMVdCsCBdxagS34iDccwkPxFEHk='; frame-ancestors 'none'",
        "Connection: close",
    };
    // Any change to the script changes its hash, so this comparison fails until the expected CSP
    // value is updated with it.
    EXPECT_EQ(answer.header_lines, expected_headers) << c.status;
    EXPECT_EQ(answer.body, c.body) << c.status;
  }
}

}  // namespace
}  // namespace lumra::oauth
