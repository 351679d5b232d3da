// The page's URL read the way the page's own URL parser (WHATWG) read it, so that nothing a
// browser accepts is refused here and nothing is checked under one reading and sent under
// another.
#pragma once

#include <string>
#include <string_view>

namespace lumra::network {

struct WebUrl {
  enum class Kind {
    invalid,  // a browser would not take it either
    http,     // http or https; `href` holds it
    other,    // a valid URL of some other scheme; never one of ours
  };
  Kind kind = Kind::invalid;
  // http(s) only: scheme, user information, host, port, path and query as the WHATWG
  // serializer writes them (no fragment, which is never sent), with the few characters it leaves
  // bare but RFC 3986 does not allow ([, ], |, ^, `, {, }, a lone %) percent-encoded, so that
  // any URL parser downstream reads exactly this.
  std::string href;
};

WebUrl parse_web_url(std::string_view input);

}  // namespace lumra::network
