#include "service/auth/passwords.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace lumra::service::auth {
namespace {

TEST(Passwords, BcryptHashVerifiesOnlyTheRightPassword) {
  PasswordHasher hasher(4);
  std::string hash = hasher.hash("rahasia123");
  EXPECT_EQ(hash.rfind("$2b$04$", 0), 0u) << hash;
  EXPECT_TRUE(hasher.verify("rahasia123", hash));
  EXPECT_FALSE(hasher.verify("rahasia124", hash));
  EXPECT_FALSE(hasher.verify("", hash));
  EXPECT_FALSE(hasher.verify("rahasia123", ""));
  EXPECT_FALSE(hasher.verify("rahasia123", "not-a-hash"));
}

TEST(Passwords, EachHashHasItsOwnSalt) {
  PasswordHasher hasher(4);
  EXPECT_NE(hasher.hash("sama"), hasher.hash("sama"));
}

TEST(Passwords, CostSettingIsHonoured) {
  EXPECT_EQ(PasswordHasher(5).hash("x").substr(0, 7), "$2b$05$");
}

// bcrypt stops reading at a NUL byte; a password holding one must never match the hash of the
// text before it, and is never hashed.
TEST(Passwords, ANulByteNeverCutsAPasswordShort) {
  using namespace std::string_literals;
  PasswordHasher hasher(4);
  std::string hash = hasher.hash("rahasia");
  EXPECT_TRUE(hasher.verify("rahasia", hash));
  for (const std::string& cut : {"rahasia\0tambahan"s, "rahasia\0"s, "\0rahasia"s}) {
    EXPECT_FALSE(hasher.verify(cut, hash)) << cut.size();
  }
  std::string empty_hash = hasher.hash("");
  EXPECT_FALSE(hasher.verify(std::string(6, '\0'), empty_hash));
  EXPECT_THROW(hasher.hash("rahasia\0tambahan"s), std::invalid_argument);
}

// An unknown e-mail must cost a real bcrypt verification, whichever hasher answers it: each
// hasher needs its own stand-in hash. Compared with a real verification in the same run; the
// check is that the work is done at all (an empty stand-in answers in microseconds), so the
// margin is wide.
TEST(Passwords, VerifyingNothingCostsARealVerificationInEveryHasher) {
  auto fastest = [](auto&& work) {
    auto best = std::chrono::steady_clock::duration::max();
    for (int i = 0; i < 3; ++i) {
      auto start = std::chrono::steady_clock::now();
      work();
      best = std::min(best, std::chrono::steady_clock::now() - start);
    }
    return best;
  };
  PasswordHasher first(8);
  first.verify_nothing("pemanasan");
  PasswordHasher second(8);
  second.verify_nothing("pemanasan");
  std::string hash = second.hash("rahasia123");
  auto real = fastest([&] { (void)second.verify("salah123", hash); });
  auto nothing = fastest([&] { second.verify_nothing("salah123"); });
  EXPECT_GT(nothing * 4, real) << "verify_nothing took " << nothing.count() << " against "
                               << real.count();
}

}  // namespace
}  // namespace lumra::service::auth
