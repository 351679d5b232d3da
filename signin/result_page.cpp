/*
 * Builds the complete HTTP response for a reply: body picks one of two fixed pages and status_text
 * picks the status. result_page joins them under fixed headers, whose Content-Security-Policy
 * allows only the inline script matching the hash it carries. send_all then writes the response to
 * the socket.
 */
#include "signin/result_page.hpp"

#include <sys/socket.h>

#include <cerrno>
#include <string_view>

#include "platform/core/base64.hpp"
#include "platform/core/sha256.hpp"

namespace lumra::oauth {
namespace {

// Takes the callback's query, with the code and state in it, out of the address bar and the
// history entry.
constexpr std::string_view kScript = "history.replaceState(null, '', '/');";

const std::string& script_hash() {
  // Computed once on first use. A CSP hash source takes standard padded base64, not base64url, and
  // must cover exactly the script bytes placed in the page.
  static const std::string hash = platform::base64_encode(platform::sha256(kScript));
  return hash;
}

std::string body(Reply reply) {
  // Only kOk gets the received page; every other reply gets the same not-finished page.
  std::string_view heading =
      reply == Reply::kOk ? "Respons Google diterima" : "Masuk belum selesai";
  std::string_view message =
      reply == Reply::kOk
          ? "Kembali ke Lumra Desktop untuk melihat hasil masuk. Aplikasi sedang menyelesaikan "
            "prosesnya."
          : "Kembali ke Lumra Desktop. Respons ini tidak dapat digunakan untuk menyelesaikan "
            "masuk.";
  std::string html =
      "<!doctype html><html lang=\"id\"><head><meta charset=\"utf-8\"><title>Lumra</title></head>"
      "<body style=\"font-family:sans-serif;text-align:center;padding:80px 24px;color:#253047\">"
      "<h2>";
  html += heading;
  html += "</h2><p>";
  html += message;
  html += "</p><script>";
  html += kScript;
  html += "</script></body></html>";
  return html;
}

std::string_view status_text(Reply reply) {
  switch (reply) {
    case Reply::kOk:
      return "200 OK";
    case Reply::kNotFound:
      return "404 Not Found";
    case Reply::kBadRequest:
      // kBadRequest leaves the switch to share the final return, which also answers any value
      // outside the three named ones.
      break;
  }
  return "400 Bad Request";
}

}  // namespace

std::string result_page(Reply reply) {
  std::string html = body(reply);
  std::string response = "HTTP/1.1 ";
  response += status_text(reply);
  response += "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: ";
  // Content-Length counts the bytes of the UTF-8 body, not its characters.
  response += std::to_string(html.size());
  response +=
      "\r\nCache-Control: no-store\r\nPragma: no-cache\r\nReferrer-Policy: no-referrer\r\n"
      "X-Content-Type-Options: nosniff\r\n"
      "Content-Security-Policy: default-src 'none'; style-src 'unsafe-inline'; script-src "
      "'sha256-";
  response += script_hash();
  response += "'; frame-ancestors 'none'\r\nConnection: close\r\n\r\n";
  response += html;
  return response;
}

void send_all(int fd, const std::string& response) {
  std::size_t sent = 0;
  while (sent < response.size()) {
    // MSG_NOSIGNAL: a browser that went away must not take the process down with SIGPIPE.
    ssize_t n = ::send(fd, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
    // A send interrupted by a signal is retried. Any other error, or a zero return, abandons the
    // rest of the response.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

}  // namespace lumra::oauth
