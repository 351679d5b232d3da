#include "service/auth/passwords.hpp"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace lumra::service::auth
