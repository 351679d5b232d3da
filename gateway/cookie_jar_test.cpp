/*
 * Checks the cookie jar and its saved JSON form end to end. A fixture hands each jar a clock that
 * reads the fixture's now_, so tests move time by adding to now_ after the jar exists, and at()
 * turns URL text into a parsed URL. The cases cover the exact text jar_to_json writes, a
 * save-and-load round trip through jar_from_json, load failures, expiry and replacement, and which
 * cookies go to which host, path, scheme and IP address.
 */
#include "gateway/cookie_jar.hpp"

#include <gtest/gtest.h>

#include <boost/url/parse.hpp>
#include <boost/url/url.hpp>

#include "gateway/cookie_json.hpp"

namespace lumra::network {
namespace {

using namespace std::chrono_literals;

// 2030-01-31T07:05:00Z
const std::chrono::system_clock::time_point start_time{std::chrono::seconds(1896073500)};

class CookieJarTest : public ::testing::Test {
 protected:
  // The lambda captures the fixture, so every jar made from it sees later changes to now_. The
  // fixture outlives each jar within a test.
  Clock clock() {
    return [this] { return now_; };
  }
  static boost::urls::url at(const std::string& url) {
    // value() throws on a URL that does not parse, which fails the test.
    return boost::urls::url(boost::urls::parse_uri(url).value());
  }

  std::chrono::system_clock::time_point now_ = start_time;
};

TEST_F(CookieJarTest, SavedFormIsExact) {
  CookieJar jar(clock());
  const auto login = at("https://localhost:8443/api/v1/auth/login");
  // Max-Age=3600 from 07:05:00 gives the 08:05:00 expiry expected below.
  jar.store("lumra_refresh=abc; Secure; HttpOnly; Path=/api/v1/auth; SameSite=strict; Max-Age=3600",
            login);
  jar.store("wide=1; Domain=.Example.COM; Expires=Wed, 21 Oct 2037 07:28:00 GMT; Partitioned",
            at("https://api.example.com/x/y/z"));
  jar.store("session=only; Path=/", login);  // no expiry: never written
  // The expected text shows attributes written in a fixed order (HttpOnly, SameSite, Secure, Path,
  // Max-Age) whatever order they arrived in. It also shows the Domain without its dot and upper
  // case, and the second cookie's default path "/x/y" flagged false since no Path attribute gave
  // it.
  EXPECT_EQ(
      jar_to_json(jar),
      R"([{"raw_cookie":"lumra_refresh=abc; HttpOnly; SameSite=Strict; Secure; Path=/api/v1/auth; Max-Age=3600",)"
      R"("path":["/api/v1/auth",true],"domain":{"HostOnly":"localhost"},"expires":{"AtUtc":"2030-01-31T08:05:00Z"}},)"
      R"({"raw_cookie":"wide=1; Partitioned; Domain=example.com; Expires=Wed, 21 Oct 2037 07:28:00 GMT",)"
      R"("path":["/x/y",false],"domain":{"Suffix":"example.com"},"expires":{"AtUtc":"2037-10-21T07:28:00Z"}}])");
}

TEST_F(CookieJarTest, SavedFormRoundTrips) {
  CookieJar jar(clock());
  jar.store("lumra_refresh=abc; HttpOnly; Path=/api/v1/auth; Max-Age=3600",
            at("https://localhost:8443/api/v1/auth/login"));
  jar.store("wide=1; Domain=example.com; Max-Age=60", at("https://api.example.com/a/b"));
  const std::string text = jar_to_json(jar);
  // The same clock is used, so the 3600 s and 60 s Max-Age expiries still lie ahead on reload.
  auto loaded = jar_from_json(text, clock());
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_EQ(jar_to_json(*loaded), text);
  EXPECT_EQ(loaded->cookies_for(at("https://localhost:8443/api/v1/auth/refresh")),
            (CookiePairs{{"lumra_refresh", "abc"}}));
  // A suffix cookie for example.com reaches a deeper subdomain.
  EXPECT_EQ(loaded->cookies_for(at("https://deep.api.example.com/a/c")),
            (CookiePairs{{"wide", "1"}}));
}

TEST_F(CookieJarTest, LoadingIsAllOrNothing) {
  const std::string good =
      R"({"raw_cookie":"a=b","path":["/",false],"domain":{"HostOnly":"h"},"expires":{"AtUtc":"2031-01-01T00:00:00Z"}})";
  const char* bad_records[] = {
      R"({"raw_cookie":"a=b","path":["/",false],"domain":{"Subdomain":"h"},"expires":{"AtUtc":"2031-01-01T00:00:00Z"}})",
      R"({"raw_cookie":"a=b","path":["/",false],"domain":"Somewhere","expires":{"AtUtc":"2031-01-01T00:00:00Z"}})",
      R"({"raw_cookie":"a=b","path":["/",false],"domain":{"HostOnly":"h","Suffix":"h"},"expires":"SessionEnd"})",
      R"({"raw_cookie":"a=b","path":["/"],"domain":{"HostOnly":"h"},"expires":"SessionEnd"})",
      R"({"raw_cookie":"a=b","path":["/",false],"domain":{"HostOnly":"h"},"expires":{"AtUtc":"2031-02-30T00:00:00Z"}})",
      R"({"raw_cookie":"a=b","path":["/",false],"domain":{"HostOnly":"h"},"expires":{"AtUtc":"tomorrow"}})",
      R"({"raw_cookie":"a=b","path":["/",false],"domain":{"HostOnly":"h"},"expires":"Never"})",
      R"({"raw_cookie":"no equals sign","path":["/",false],"domain":{"HostOnly":"h"},"expires":"SessionEnd"})",
      R"({"raw_cookie":"a=b","path":["/",false],"domain":{"HostOnly":"h"}})",
      R"("a=b")",
  };
  // Each bad record follows a valid one, so passing requires the whole jar to be refused rather
  // than the bad record skipped.
  for (const char* bad : bad_records) {
    EXPECT_FALSE(jar_from_json("[" + good + "," + bad + "]", clock())) << bad;
  }
  // Empty text, an object, truncated JSON, null and an array holding a number are all refused.
  for (const char* not_a_jar : {"", "{}", "[", "null", "[1]"}) {
    EXPECT_FALSE(jar_from_json(not_a_jar, clock())) << not_a_jar;
  }
  EXPECT_TRUE(jar_from_json("[" + good + "]", clock()));
  // An empty array loads as a valid empty jar.
  EXPECT_TRUE(jar_from_json("[]", clock()));
}

TEST_F(CookieJarTest, LoadingDropsExpiredAndKeepsOddDomainsInert) {
  const std::string text =
      R"([{"raw_cookie":"old=1","path":["/",false],"domain":{"HostOnly":"h"},"expires":{"AtUtc":"2030-01-31T07:05:00Z"}},)"
      R"({"raw_cookie":"live=1","path":["/",false],"domain":{"HostOnly":"h"},"expires":{"AtUtc":"2030-01-31T07:05:01.5Z"}},)"
      R"({"raw_cookie":"mem=1","path":["/",false],"domain":{"HostOnly":"h"},"expires":"SessionEnd"},)"
      R"({"raw_cookie":"none=1","path":["/",false],"domain":"NotPresent","expires":{"AtUtc":"2031-01-01T00:00:00Z"}},)"
      R"({"raw_cookie":"empty=1","path":["/",false],"domain":"Empty","expires":{"AtUtc":"2031-01-01T00:00:00Z"}}])";
  // old expires exactly at now_ and is dropped, since an expiry must be later than now. live
  // expires at 07:05:01 once the fraction is dropped, one second ahead.
  auto jar = jar_from_json(text, clock());
  ASSERT_TRUE(jar) << jar.error();
  // none and empty load but are never sent. live and mem share path "/", so they come in load
  // order.
  EXPECT_EQ(jar->cookies_for(at("https://h/")), (CookiePairs{{"live", "1"}, {"mem", "1"}}));
  // live, mem, none and empty make four.
  EXPECT_EQ(jar->live_cookies().size(), 4u);
  // Two seconds on, live's 07:05:01 expiry has passed.
  now_ += 2s;
  EXPECT_EQ(jar->cookies_for(at("https://h/")), (CookiePairs{{"mem", "1"}}));
}

TEST_F(CookieJarTest, ExpiryRemovalAndReplacement) {
  CookieJar jar(clock());
  const auto auth = at("https://api.test/api/v1/auth/login");
  const auto refresh = at("https://api.test/api/v1/auth/refresh");
  EXPECT_TRUE(jar.store("lumra_refresh=one; Path=/api/v1/auth; Max-Age=100", auth));
  // The same name, domain and path replace the first value, and store returns true.
  EXPECT_TRUE(jar.store("lumra_refresh=two; Path=/api/v1/auth; Max-Age=100", auth));
  EXPECT_EQ(jar.cookies_for(refresh), (CookiePairs{{"lumra_refresh", "two"}}));

  // Max-Age wins over Expires, whichever comes first.
  EXPECT_TRUE(jar.store(
      "lumra_refresh=three; Max-Age=100; Path=/api/v1/auth; Expires=Thu, 01 Jan 2004 00:00:00 GMT",
      auth));
  EXPECT_EQ(jar.cookies_for(refresh), (CookiePairs{{"lumra_refresh", "three"}}));

  // 101 s later, the expiry of start + 100 s has passed.
  now_ += 101s;
  EXPECT_TRUE(jar.cookies_for(refresh).empty()) << "expired with the clock";

  EXPECT_TRUE(jar.store("lumra_refresh=four; Path=/api/v1/auth; Max-Age=100", auth));
  // An expired value removes the cookie of the same name, domain and path only.
  EXPECT_FALSE(jar.store("lumra_refresh=; Max-Age=0; Path=/elsewhere", auth));
  EXPECT_EQ(jar.cookies_for(refresh).size(), 1u);
  // Same identity: the stored cookie is removed and store reports a change.
  EXPECT_TRUE(jar.store("lumra_refresh=; Max-Age=0; Path=/api/v1/auth", auth));
  EXPECT_TRUE(jar.cookies_for(refresh).empty());
  EXPECT_TRUE(jar.store(
      "lumra_refresh=five; Path=/api/v1/auth; Expires=Thu, 01 Jan 2099 00:00:00 GMT", auth));
  // A past Expires removes the same-identity cookie, just as Max-Age=0 does.
  EXPECT_TRUE(jar.store(
      "lumra_refresh=gone; Path=/api/v1/auth; Expires=Thu, 01 Jan 2004 00:00:00 GMT", auth));
  EXPECT_TRUE(jar.cookies_for(refresh).empty());
}

TEST_F(CookieJarTest, SendingMatchesHostPathAndScheme) {
  CookieJar jar(clock());
  // host is host-only with path /api, dom is a suffix cookie for api.test, and sec is host-only
  // and Secure.
  jar.store("host=1; Path=/api", at("https://api.test/api/v1/x"));
  jar.store("dom=1; Domain=api.test; Path=/", at("https://api.test/"));
  jar.store("sec=1; Secure; Path=/", at("https://api.test/"));
  jar.store("foreign=1; Domain=other.test", at("https://api.test/"));  // refused
  jar.store("tld=1; Domain=test", at("https://api.test/"));            // a public suffix: refused
  // In the first case, host's path "/api" is longer, so it leads, and dom and sec share "/" and
  // follow in creation order. Plain http drops sec, and sub.api.test gets only the suffix cookie.
  // "/apix" fails host's path since 'x' follows "/api", and xapi.test does not end in ".api.test".
  const struct {
    const char* url;
    CookiePairs expected;
  } cases[] = {
      {"https://api.test/api/v1", {{"host", "1"}, {"dom", "1"}, {"sec", "1"}}},
      {"https://API.test/api", {{"host", "1"}, {"dom", "1"}, {"sec", "1"}}},
      {"http://api.test/api/v1", {{"host", "1"}, {"dom", "1"}}},
      {"https://sub.api.test/api/v1", {{"dom", "1"}}},
      {"https://api.test/apix", {{"dom", "1"}, {"sec", "1"}}},
      {"https://other.test/", {}},
      {"https://xapi.test/api", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(jar.cookies_for(at(c.url)), c.expected) << c.url;
}

TEST_F(CookieJarTest, IpHostsGetHostOnlyCookies) {
  CookieJar jar(clock());
  // A Domain-less cookie on an address host is host-only for 127.0.0.1.
  jar.store("a=1; Max-Age=60", at("https://127.0.0.1:8443/api/v1/auth/login"));
  // "0.0.1" holds dots, so the single-label rule does not apply, and domain_matches refuses it
  // because address hosts need an exact match.
  jar.store("b=1; Domain=0.0.1",
            at("https://127.0.0.1:8443/"));  // a suffix of an address is no domain
  // The port differs, yet the cookie is sent because the host comparison leaves out the port.
  EXPECT_EQ(jar.cookies_for(at("https://127.0.0.1:9999/api/v1/auth/x")), (CookiePairs{{"a", "1"}}));
  // Host-only needs the exact host text, and this host differs from 127.0.0.1.
  EXPECT_TRUE(jar.cookies_for(at("https://10.127.0.0.1/api/v1/auth/x")).empty());
}

}  // namespace
}  // namespace lumra::network
