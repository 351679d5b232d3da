/*
 * Checks the callback judge against a table of request lines, then the three pieces it is built
 * from: splitting a request line at white space, resolving the target into a root flag and a
 * query, and decoding the query into its four known names. Each table row gives a request line,
 * plus the reply and outcome judge_callback must return for it with the expected state kState. It
 * also gives the code that must come back, which stays empty unless the outcome is kCode. Together
 * the rows fix the rules: only GET with HTTP/1.0 or HTTP/1.1 is accepted, the path must resolve to
 * the root, state must match exactly, each of code, state, error and iss may appear at most once,
 * and the decoded code holds 1 to 4096 bytes.
 */
#include "signin/callback_request.hpp"

#include <gtest/gtest.h>

namespace lumra::oauth {
namespace {

using Outcome = Verdict::Outcome;

// The state every row is judged against; the row that drops its first character and appends
// another shows that only an exact match counts.
const std::string kState = "Zm9vYmFyYmF6cXV4cXV1eHF1dXhxdXV4";

// Builds one request line with its CRLF ending; the version defaults to HTTP/1.1 so most rows only
// name their target.
std::string get(const std::string& target, const std::string& version = "HTTP/1.1") {
  return "GET " + target + " " + version + "\r\n";
}

// Concatenates piece the given number of times; a count of zero or less gives an empty string.
std::string repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(CallbackRequest, VerdictTable) {
  // A target every rule accepts. Many rows append one parameter to it, so that parameter alone
  // decides the row; appending &code=x, for example, makes code appear twice and turns the reply
  // into kBadRequest.
  const std::string ok = "/?state=" + kState + "&code=4/0Ab-x";
  struct Case {
    const char* name;
    std::string line;
    Reply reply;
    Outcome outcome;
    // Defaults to empty, which is what every row with an outcome other than kCode expects back.
    std::string code = {};
  };
  // Worked rows: a+b%2Bc%25 decodes to "a b+c%" because plus becomes a space and %2B a plus; iss
  // must be one of exactly two spellings, so a trailing slash or an empty value fails; an error
  // with the right state is kDenied, but without it or with a foreign issuer it is kKeepWaiting;
  // 4095 pluses and %C3%A9 decode to 4095 + 2 = 4097 bytes and are refused; dot segments, encoded
  // or split by backslashes, are resolved before the root check.
  const Case cases[] = {
      {"valid callback", get(ok), Reply::kOk, Outcome::kCode, "4/0Ab-x"},
      {"HTTP/1.0", get(ok, "HTTP/1.0"), Reply::kOk, Outcome::kCode, "4/0Ab-x"},
      {"Google's real shape",
       get("/?state=" + kState +
           "&iss=https%3A%2F%2Faccounts.google.com&code=4%2F0Ab&scope=email"
           "+openid+https%3A%2F%2Fwww.googleapis.com%2Fauth%2Fuserinfo.email&authuser=0&prompt="
           "consent"),
       Reply::kOk, Outcome::kCode, "4/0Ab"},
      {"plus and percent in the code", get("/?code=a+b%2Bc%25&state=" + kState), Reply::kOk,
       Outcome::kCode, "a b+c%"},
      {"fragment is not query", get(ok + "#code=other"), Reply::kOk, Outcome::kCode, "4/0Ab-x"},
      {"other names repeat freely", get(ok + "&scope=a&scope=b"), Reply::kOk, Outcome::kCode,
       "4/0Ab-x"},
      {"bare issuer", get(ok + "&iss=accounts.google.com"), Reply::kOk, Outcome::kCode, "4/0Ab-x"},
      {"issuer with https", get(ok + "&iss=https://accounts.google.com"), Reply::kOk,
       Outcome::kCode, "4/0Ab-x"},
      {"other issuer", get(ok + "&iss=https://evil.example"), Reply::kBadRequest,
       Outcome::kKeepWaiting},
      {"issuer with a slash", get(ok + "&iss=https://accounts.google.com/"), Reply::kBadRequest,
       Outcome::kKeepWaiting},
      {"empty issuer", get(ok + "&iss="), Reply::kBadRequest, Outcome::kKeepWaiting},
      {"state off by one character", get("/?state=" + kState.substr(1) + "x&code=c"),
       Reply::kBadRequest, Outcome::kKeepWaiting},
      {"state missing", get("/?code=c"), Reply::kBadRequest, Outcome::kKeepWaiting},
      {"no query", get("/"), Reply::kBadRequest, Outcome::kKeepWaiting},
      {"state twice, same value", get(ok + "&state=" + kState), Reply::kBadRequest,
       Outcome::kKeepWaiting},
      {"code twice", get(ok + "&code=x"), Reply::kBadRequest, Outcome::kKeepWaiting},
      {"iss twice", get(ok + "&iss=accounts.google.com&iss=accounts.google.com"),
       Reply::kBadRequest, Outcome::kKeepWaiting},
      {"error twice", get(ok + "&error=a&error=b"), Reply::kBadRequest, Outcome::kKeepWaiting},
      {"user declined", get("/?error=access_denied&state=" + kState), Reply::kBadRequest,
       Outcome::kDenied},
      {"error with a code too", get(ok + "&error="), Reply::kBadRequest, Outcome::kDenied},
      {"error without the right state", get("/?error=access_denied&state=nope"), Reply::kBadRequest,
       Outcome::kKeepWaiting},
      {"error with a foreign issuer", get(ok + "&error=x&iss=evil"), Reply::kBadRequest,
       Outcome::kKeepWaiting},
      {"empty code", get("/?state=" + kState + "&code="), Reply::kBadRequest,
       Outcome::kKeepWaiting},
      {"code of 4096 bytes", get("/?state=" + kState + "&code=" + std::string(4096, 'c')),
       Reply::kOk, Outcome::kCode, std::string(4096, 'c')},
      {"code of 4097 bytes", get("/?state=" + kState + "&code=" + std::string(4097, 'c')),
       Reply::kBadRequest, Outcome::kKeepWaiting},
      {"code of 4096 bytes once decoded", get("/?state=" + kState + "&code=" + repeat("%41", 4096)),
       Reply::kOk, Outcome::kCode, std::string(4096, 'A')},
      {"code of 4097 bytes once decoded",
       get("/?state=" + kState + "&code=" + repeat("+", 4095) + "%C3%A9"), Reply::kBadRequest,
       Outcome::kKeepWaiting},
      {"favicon", get("/favicon.ico"), Reply::kNotFound, Outcome::kKeepWaiting},
      {"favicon with a valid query", get("/favicon.ico?state=" + kState + "&code=c"),
       Reply::kNotFound, Outcome::kKeepWaiting},
      {"dot segments back to the root", get("/a/b/../../?state=" + kState + "&code=c"), Reply::kOk,
       Outcome::kCode, "c"},
      {"encoded dot segments", get("/x/%2E%2e/%2e?state=" + kState + "&code=c"), Reply::kOk,
       Outcome::kCode, "c"},
      {"dot dot above the root", get("/..?state=" + kState + "&code=c"), Reply::kOk, Outcome::kCode,
       "c"},
      {"single dot", get("/.?state=" + kState + "&code=c"), Reply::kOk, Outcome::kCode, "c"},
      {"dot segment leaves a directory", get("/a/.?state=" + kState + "&code=c"), Reply::kNotFound,
       Outcome::kKeepWaiting},
      {"backslash separates segments", get("/a\\..\\?state=" + kState + "&code=c"), Reply::kOk,
       Outcome::kCode, "c"},
      {"backslash right after the slash", get("/\\?state=" + kState + "&code=c"), Reply::kNotFound,
       Outcome::kKeepWaiting},
      {"three dots are a name", get("/...?state=" + kState + "&code=c"), Reply::kNotFound,
       Outcome::kKeepWaiting},
      {"POST", "POST " + ok + " HTTP/1.1\r\n", Reply::kBadRequest, Outcome::kKeepWaiting},
      {"lower-case method", "get " + ok + " HTTP/1.1\r\n", Reply::kBadRequest,
       Outcome::kKeepWaiting},
      {"HTTP/2.0", get(ok, "HTTP/2.0"), Reply::kBadRequest, Outcome::kKeepWaiting},
      {"lower-case version", get(ok, "http/1.1"), Reply::kBadRequest, Outcome::kKeepWaiting},
      {"HTTP/0.9 style", "GET " + ok + "\r\n", Reply::kBadRequest, Outcome::kKeepWaiting},
      {"four parts", "GET " + ok + " HTTP/1.1 x\r\n", Reply::kBadRequest, Outcome::kKeepWaiting},
      {"no-break space separates parts too", "GET\xC2\xA0" + ok + "\xC2\xA0HTTP/1.1\r\n",
       Reply::kOk, Outcome::kCode, "4/0Ab-x"},
      {"extra white space between parts", "GET\t " + ok + "   HTTP/1.1\r\n", Reply::kOk,
       Outcome::kCode, "4/0Ab-x"},
      {"scheme-relative target", get("//x" + ok), Reply::kBadRequest, Outcome::kKeepWaiting},
      {"target of two slashes", get("//"), Reply::kBadRequest, Outcome::kKeepWaiting},
      {"absolute-form target", get("http://127.0.0.1" + ok), Reply::kBadRequest,
       Outcome::kKeepWaiting},
      {"asterisk target", get("*"), Reply::kBadRequest, Outcome::kKeepWaiting},
      {"empty line", "\r\n", Reply::kBadRequest, Outcome::kKeepWaiting},
      {"trailing control characters are stripped", get(ok + "\x01\x02"), Reply::kOk, Outcome::kCode,
       "4/0Ab-x"},
      {"invalid UTF-8 in the code is replaced", get("/?state=" + kState + "&code=%FFa"), Reply::kOk,
       Outcome::kCode,
       "\xEF\xBF\xBD"
       "a"},
  };
  // Every row is judged with the same expected state, and its name is streamed into each
  // expectation so a failure says which row broke.
  for (const auto& c : cases) {
    Verdict verdict = judge_callback(c.line, kState);
    EXPECT_EQ(verdict.reply, c.reply) << c.name;
    EXPECT_EQ(verdict.outcome, c.outcome) << c.name;
    // Compared for rejected rows too, so a refusal must also leave the code empty.
    EXPECT_EQ(verdict.code, c.code) << c.name;
  }
}

// Splitting treats Unicode white space as separators, including vertical tab, form feed, U+2000,
// U+3000 and the no-break space used in the table, and it never yields empty parts.
TEST(CallbackRequest, SplitsAtUnicodeWhiteSpace) {
  using Parts = std::vector<std::string_view>;
  // The trailing CRLF counts as white space, so it never sticks to the version part.
  EXPECT_EQ(split_request_line("GET / HTTP/1.1\r\n"), (Parts{"GET", "/", "HTTP/1.1"}));
  // Two leading spaces yield no empty first part, and the multibyte separators are cut out whole
  // rather than left as stray bytes.
  EXPECT_EQ(split_request_line("  a\x0B\x0C"
                               "b\xE2\x80\x80"
                               "c\xE3\x80\x80"),
            (Parts{"a", "b", "c"}));
  EXPECT_EQ(split_request_line("a\xE2\x80\x8B"
                               "b"),
            (Parts{"a\xE2\x80\x8B"
                   "b"}));  // ZWSP is not
  // An empty line splits into no parts at all, not into one empty part.
  EXPECT_EQ(split_request_line(""), Parts{});
}

// resolve_target reports whether the path resolves to the root, and as the query everything after
// the first question mark up to the first hash; the query is nullopt when no question mark comes
// before a hash.
TEST(CallbackRequest, TargetQueryIsEverythingBetweenQuestionMarkAndHash) {
  struct Case {
    std::string target;
    bool root;
    std::optional<std::string> query;
  };
  // "/?" has an empty query rather than none; "/a/../" resolves to the root, but "/a/..//" keeps
  // an extra empty segment and does not.
  const Case cases[] = {
      {"/", true, std::nullopt},
      {"/?", true, ""},
      {"/?a=1?b=2#c?d", true, "a=1?b=2"},
      {"/#?a=1", true, std::nullopt},
      {"/a?x", false, "x"},
      {"/a/", false, std::nullopt},
      {"/a/..", true, std::nullopt},
      {"/a/../", true, std::nullopt},
      {"/a/..//", false, std::nullopt},
  };
  for (const auto& c : cases) {
    CallbackTarget target = resolve_target(c.target);
    EXPECT_EQ(target.root_path, c.root) << c.target;
    EXPECT_EQ(target.query, c.query) << c.target;
  }
}

// The decoder keeps code, state, error and iss and ignores other names even when they repeat; if
// any of the four appears twice, it returns nothing at all, whatever the values.
TEST(CallbackRequest, QueryDecoderKeepsOnlyTheFourNames) {
  auto query = decode_callback_query("code=c&state=s&error=e&iss=i&other=1&other=2");
  ASSERT_TRUE(query);
  EXPECT_EQ(query->code, "c");
  EXPECT_EQ(query->state, "s");
  EXPECT_EQ(query->error, "e");
  EXPECT_EQ(query->iss, "i");
  // An empty query still decodes successfully, with none of the four names present.
  auto empty = decode_callback_query("");
  ASSERT_TRUE(empty);
  EXPECT_FALSE(empty->code || empty->state || empty->error || empty->iss);
  // "error&error" has no equals signs yet still counts as two error entries, and equal repeated
  // values are refused just like differing ones.
  for (const char* duplicate : {"code=&code=", "state=a&state=a", "error&error", "iss=a&iss=b"}) {
    EXPECT_FALSE(decode_callback_query(duplicate)) << duplicate;
  }
}

}  // namespace
}  // namespace lumra::oauth
