// The http-state working group's parser and date cases, run against our jar with its clock
// fixed at a date of the time they were written.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <boost/url/parse.hpp>
#include <boost/url/url.hpp>
#include <boost/url/url_view.hpp>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "gateway/cookie_date.hpp"
#include "gateway/cookie_jar.hpp"

namespace lumra::network {
namespace {
namespace json = boost::json;

// The cases live in the repository's own test data; ctest says where the checkout is.
std::filesystem::path case_folder() {
  const char* root = std::getenv("LUMRA_SOURCE_DIR");
  return std::filesystem::path(root ? root : ".") / "test-data" / "http-state";
}

std::string read_case_file(const std::string& name) {
  std::ifstream in(case_folder() / name);
  EXPECT_TRUE(in.good()) << "missing " << (case_folder() / name);
  std::stringstream text;
  std::string line;
  // One of the files opens with a licence written as // comments, which JSON does not allow.
  while (std::getline(in, line)) {
    if (!line.starts_with("//")) text << line << '\n';
  }
  return text.str();
}

json::array load_cases(const std::string& name) {
  const json::value cases = json::parse(read_case_file(name));
  return cases.as_array();
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

TEST(HttpStateParserCases, JarSendsWhatTheCaseExpects) {
  const auto cases = load_cases("parser.json");
  ASSERT_GT(cases.size(), 200u);
  int run = 0;
  for (const json::value& item : cases) {
    const json::object& c = item.as_object();
    const std::string name(c.at("test").as_string());
    if (name.starts_with("DISABLED")) continue;
    ++run;

    CookieJar jar(
        [] { return std::chrono::system_clock::time_point(std::chrono::seconds(1306886400)); });
    const std::string from = "http://home.example.org:8888/cookie-parser?" + lower(name);
    const auto from_url = boost::urls::parse_uri(from).value();
    for (const json::value& received : c.at("received").as_array()) {
      jar.store(std::string(received.as_string()), from_url);
    }
    boost::urls::url to =
        boost::urls::parse_uri("http://home.example.org:8888/cookie-parser-result?" + lower(name))
            .value();
    if (const auto* sent_to = c.if_contains("sent-to")) {
      // Some cases name only the path and query; they are relative to the default target.
      const std::string target(sent_to->as_string());
      const auto reference = boost::urls::parse_uri_reference(target);
      boost::urls::url resolved;
      ASSERT_TRUE(boost::urls::resolve(to, reference.value(), resolved)) << name;
      to = resolved;
    }

    CookiePairs expected;
    for (const json::value& sent : c.at("sent").as_array()) {
      expected.emplace_back(std::string(sent.at("name").as_string()),
                            std::string(sent.at("value").as_string()));
    }
    EXPECT_EQ(jar.cookies_for(to), expected) << name << " " << to.buffer();
  }
  EXPECT_GT(run, 200);
}

TEST(HttpStateDateCases, ParseToTheExpectedDate) {
  for (const char* file : {"dates.json", "dates-bsd.json"}) {
    for (const json::value& item : load_cases(file)) {
      const std::string text(item.at("test").as_string());
      const json::value& expected = item.at("expected");
      const auto parsed = parse_cookie_date(text);
      if (expected.is_null()) {
        EXPECT_FALSE(parsed) << file << ": " << text;
      } else {
        ASSERT_TRUE(parsed) << file << ": " << text;
        EXPECT_EQ(format_http_date(*parsed), std::string(expected.as_string()))
            << file << ": " << text;
      }
    }
  }
}

}  // namespace
}  // namespace lumra::network
