// The small self-contained page every browser request to the loopback port is answered with.
#pragma once

#include <string>

#include "signin/callback_request.hpp"

namespace lumra::oauth {

// The complete HTTP/1.1 response (status line, nine header lines, blank line, body) for
// `reply`: the "received" page for 200, the "not finished" page otherwise.
std::string result_page(Reply reply);

// Sends `response` in as many pieces as the socket takes; a failed send ends it silently.
void send_all(int fd, const std::string& response);

}  // namespace lumra::oauth
