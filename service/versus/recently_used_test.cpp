#include "service/versus/recently_used.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumra::service::versus {
namespace {

// Each case: what is asked for in turn ("+k" makes or takes k, "?k" only looks it up), on a
// store holding three, and which keys are held afterwards.
TEST(RecentlyUsed, LetsGoOfWhatWasLeftAloneLongest) {
  struct Case {
    const char* name;
    std::vector<std::string> steps;
    std::vector<std::string> held;
    std::vector<std::string> gone;
  };
  const Case cases[] = {
      {"up to its size it keeps everything", {"+a", "+b", "+c"}, {"a", "b", "c"}, {}},
      {"the oldest goes first", {"+a", "+b", "+c", "+d"}, {"b", "c", "d"}, {"a"}},
      {"a look-up makes it the newest", {"+a", "+b", "+c", "?a", "+d"}, {"a", "c", "d"}, {"b"}},
      {"taking it again makes it the newest",
       {"+a", "+b", "+c", "+a", "+d", "+e"},
       {"a", "d", "e"},
       {"b", "c"}},
      {"looking up a missing key makes nothing", {"+a", "?x", "+b", "+c"}, {"a", "b", "c"}, {"x"}},
  };
  for (const auto& c : cases) {
    RecentlyUsed<std::string, int> store(3);
    for (const auto& step : c.steps) {
      std::string key = step.substr(1);
      if (step[0] == '+') {
        store[key];
      } else {
        store.find(key);
      }
    }
    EXPECT_EQ(store.size(), c.held.size()) << c.name;
    for (const auto& key : c.held) EXPECT_TRUE(store.contains(key)) << c.name << ": " << key;
    for (const auto& key : c.gone) EXPECT_FALSE(store.contains(key)) << c.name << ": " << key;
  }
}

TEST(RecentlyUsed, KeepsWhatWasStoredUntilItIsLetGo) {
  RecentlyUsed<int, std::string> store(2);
  store[1] = "satu";
  store[2] = "dua";
  ASSERT_NE(store.find(1), nullptr);
  EXPECT_EQ(*store.find(1), "satu");
  store[3] = "tiga";  // 2 was left alone longest
  EXPECT_EQ(store.find(2), nullptr);
  EXPECT_EQ(store[1], "satu");
  EXPECT_EQ(store[3], "tiga");
  EXPECT_EQ(store[2], "") << "made afresh";
  EXPECT_EQ(store.size(), 2u);
}

}  // namespace
}  // namespace lumra::service::versus
