#include "platform/core/data_protection.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "platform/core/files.hpp"
#include "platform/core/testing/temporary_folder.hpp"

namespace lumra::platform {
namespace {

class DataProtectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    machine_a_ = folder_.path() / "machine-a";
    machine_b_ = folder_.path() / "machine-b";
    ASSERT_TRUE(write_file(machine_a_, as_bytes("3d1219c7c4c5404aaa1f6d2a48adfda4\n")));
    ASSERT_TRUE(write_file(machine_b_, as_bytes("0f0f0f0f0f0f0f0f0f0f0f0f0f0f0f0f\n")));
  }

  std::unique_ptr<DataProtection> make(const std::string& user,
                                       const std::filesystem::path& machine) {
    return make_data_protection({.keyring_application = "",
                                 .keyring_timeout = std::chrono::milliseconds(100),
                                 .key_file = folder_.path() / (user + ".key"),
                                 .machine_id_file = machine});
  }

  testing::TemporaryFolder folder_;
  std::filesystem::path machine_a_, machine_b_;
};

TEST_F(DataProtectionTest, RoundTripsAndSealsDifferentlyEachTime) {
  auto protection = make("alice", machine_a_);
  const std::string secret = R"([{"raw_cookie":"lumra_refresh=abc"}])";
  auto first = protection->protect(as_bytes(secret));
  auto second = protection->protect(as_bytes(secret));
  ASSERT_TRUE(first && second);
  EXPECT_NE(*first, *second);  // fresh nonce every time
  EXPECT_EQ(to_string(*first).find("lumra_refresh"), std::string::npos);

  // A second instance (a later process) reads the same key back from the key file.
  auto reopened = make("alice", machine_a_)->unprotect(*first);
  ASSERT_TRUE(reopened);
  EXPECT_EQ(to_string(*reopened), secret);

  auto empty = protection->protect({});
  ASSERT_TRUE(empty);
  auto empty_back = protection->unprotect(*empty);
  ASSERT_TRUE(empty_back);
  EXPECT_TRUE(empty_back->empty());
}

TEST_F(DataProtectionTest, KeyFileIsPrivateToTheUser) {
  ASSERT_TRUE(make("alice", machine_a_)->protect(as_bytes("x")));
  struct stat info {};
  ASSERT_EQ(::stat((folder_.path() / "alice.key").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600);
  EXPECT_EQ(info.st_size, 32);
}

TEST_F(DataProtectionTest, OtherUserMachineOrDamageCannotOpen) {
  auto blob = make("alice", machine_a_)->protect(as_bytes("geheim"));
  ASSERT_TRUE(blob);
  EXPECT_FALSE(make("bob", machine_a_)->unprotect(*blob)) << "another user's key";
  EXPECT_FALSE(make("alice", machine_b_)->unprotect(*blob)) << "same key file, other machine";

  auto alice = make("alice", machine_a_);
  Bytes truncated(blob->begin(), blob->end() - 1);
  EXPECT_FALSE(alice->unprotect(truncated));
  Bytes flipped = *blob;
  flipped[flipped.size() / 2] ^= 1;
  EXPECT_FALSE(alice->unprotect(flipped));
  EXPECT_FALSE(alice->unprotect(as_bytes("LDP1")));
  EXPECT_FALSE(alice->unprotect({}));
}

TEST_F(DataProtectionTest, DamagedKeyFileIsReplaced) {
  ASSERT_TRUE(write_file(folder_.path() / "alice.key", as_bytes("short")));
  auto protection = make("alice", machine_a_);
  auto blob = protection->protect(as_bytes("x"));
  ASSERT_TRUE(blob);
  EXPECT_TRUE(make("alice", machine_a_)->unprotect(*blob));
}

TEST_F(DataProtectionTest, OpeningNeverMakesAKey) {
  auto blob = make("alice", machine_a_)->protect(as_bytes("x"));
  ASSERT_TRUE(blob);
  // The key may only be out of reach for now (a keyring that did not answer): a new key made
  // here would be the one the next save seals with, and the old blob would stay unopenable.
  std::filesystem::remove(folder_.path() / "alice.key");
  EXPECT_FALSE(make("alice", machine_a_)->unprotect(*blob));
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "alice.key"));
}

TEST_F(DataProtectionTest, WithoutASessionBusTheKeyringIsSkipped) {
  const char* saved_bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const char* saved_runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string bus = saved_bus ? saved_bus : "", runtime = saved_runtime ? saved_runtime : "";
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  ::setenv("XDG_RUNTIME_DIR", folder_.path().c_str(), 1);  // holds no "bus" socket
  auto protection = make_data_protection({.keyring_application = "id.lumra.test",
                                          .keyring_timeout = std::chrono::milliseconds(1500),
                                          .key_file = folder_.path() / "fallback.key",
                                          .machine_id_file = machine_a_});
  auto blob = protection->protect(as_bytes("x"));
  if (saved_bus) ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.c_str(), 1);
  saved_runtime ? ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1) : ::unsetenv("XDG_RUNTIME_DIR");
  ASSERT_TRUE(blob);
  EXPECT_TRUE(std::filesystem::exists(folder_.path() / "fallback.key"));
}

TEST_F(DataProtectionTest, FailsWithoutMachineIdOrWritableKeyPlace) {
  EXPECT_FALSE(make("alice", folder_.path() / "no-machine-id")->protect(as_bytes("x")));
  auto nowhere = make_data_protection({.keyring_application = "",
                                       .keyring_timeout = std::chrono::milliseconds(100),
                                       .key_file = folder_.path() / "missing-folder" / "k.key",
                                       .machine_id_file = machine_a_});
  EXPECT_FALSE(nowhere->protect(as_bytes("x")));
}

}  // namespace
}  // namespace lumra::platform
