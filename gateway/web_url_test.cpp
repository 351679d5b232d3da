#include "gateway/web_url.hpp"

#include <gtest/gtest.h>

namespace lumra::network {
namespace {

TEST(WebUrl, ReadsWhatABrowserReads) {
  const struct {
    const char* input;
    const char* href;
  } cases[] = {
      // Characters a browser leaves bare, made valid for any later parser.
      {"https://h/api/v1/x?q=[a]", "https://h/api/v1/x?q=%5Ba%5D"},
      {"https://h/api/v1/a|b", "https://h/api/v1/a%7Cb"},
      {"https://h/api/v1/x?q={\"a\":1}&r=`^`", "https://h/api/v1/x?q=%7B%22a%22:1%7D&r=%60%5E%60"},
      {"https://h/api/v1/x?q=50%&r=%41", "https://h/api/v1/x?q=50%25&r=%41"},
      {"https://h/api/v1/x y?q=a b'c", "https://h/api/v1/x%20y?q=a%20b%27c"},
      {"https://h/api/v1/caf\xC3\xA9", "https://h/api/v1/caf%C3%A9"},
      // Scheme and host case, default ports, slashes and backslashes, spaces and line breaks.
      {"HTTPS://H.Example:443/a", "https://h.example/a"},
      {"http://h:80/a", "http://h/a"},
      {"https://h:08443/a", "https://h:8443/a"},
      {"https://h:/a", "https://h/a"},
      {"https:h/a", "https://h/a"},
      {"https:\\\\h\\api\\v1\\x", "https://h/api/v1/x"},
      {"  https://h/a/b\t/c\n  ", "https://h/a/b/c"},
      {"https://h", "https://h/"},
      {"https://h/a#frag?x", "https://h/a"},
      // Dot segments, plain and encoded.
      {"https://h/api/v1/a/./b/../c", "https://h/api/v1/a/c"},
      {"https://h/api/v1/%2e%2E/x", "https://h/api/x"},
      {"https://h/api/v1/..", "https://h/api/"},
      {"https://h/api/v1/.%2e\\secret", "https://h/api/secret"},
      // Hosts: percent-decoding, IPv4 in its many spellings, IPv6.
      {"https://%6c%6fcalhost/a", "https://localhost/a"},
      {"https://2130706433/a", "https://127.0.0.1/a"},
      {"https://127.1/a", "https://127.0.0.1/a"},
      {"https://0x7f.0.0.1./a", "https://127.0.0.1/a"},
      {"https://0177.0.0.1/a", "https://127.0.0.1/a"},
      {"https://[0:0::1]:8443/a", "https://[::1]:8443/a"},
      {"https://0x/a", "https://0.0.0.0/a"},
      {"https:///h/a", "https://h/a"},
      // User information: all of it before the last @.
      {"https://user@h/a", "https://user@h/a"},
      {"https://@h/a", "https://h/a"},
      {"https://h:8443@evil.example/a", "https://h:8443@evil.example/a"},
      {"https://a@b:c@h/a", "https://a%40b:c@h/a"},
  };
  for (const auto& c : cases) {
    const WebUrl url = parse_web_url(c.input);
    EXPECT_EQ(url.kind, WebUrl::Kind::http) << c.input;
    EXPECT_EQ(url.href, c.href) << c.input;
  }
}

TEST(WebUrl, RefusesWhatABrowserRefuses) {
  for (const char* input :
       {"", "   ", "not a url", "/api/v1/x", "1https://h/", "https://", "https://h:99999/a",
        "https://h:8x/a", "https://exa mple/a", "https://h<>/a", "https://h%2fx/a",
        "https://256.0.0.1/a", "https://1.2.3.4.5/a", "https://[::1/a", "https://[nonsense]/a",
        "https://caf\xC3\xA9.example/"}) {
    EXPECT_EQ(parse_web_url(input).kind, WebUrl::Kind::invalid) << input;
  }
  for (const char* input : {"mailto:a@h", "ftp://h/api/v1/x", "lumra:x|y"}) {
    EXPECT_EQ(parse_web_url(input).kind, WebUrl::Kind::other) << input;
  }
}

}  // namespace
}  // namespace lumra::network
