/*
 * Exercises the file helpers inside a fresh temporary folder: a write, replace, read, truncate and
 * remove cycle, then calls that must fail on paths that cannot work.
 */
#include "platform/core/files.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/core/testing/temporary_folder.hpp"

namespace lumra::platform {
namespace {

TEST(Files, WriteReadReplaceAndRemove) {
  testing::TemporaryFolder folder;
  const auto nested = folder.path() / "a" / "b";
  ASSERT_TRUE(create_folders(nested));
  ASSERT_TRUE(create_folders(nested));  // already there is fine

  const auto target = nested / "session";
  const auto staging = nested / "session.tmp";
  ASSERT_TRUE(write_file(target, as_bytes("old")));
  ASSERT_TRUE(write_file(staging, as_bytes("new content"), 0600));
  // After the rename the staging name must be gone and the target must hold the staged bytes.
  ASSERT_TRUE(replace_file(staging, target));
  auto content = read_file(target);
  ASSERT_TRUE(content);
  EXPECT_EQ(to_string(*content), "new content");
  EXPECT_FALSE(std::filesystem::exists(staging));

  ASSERT_TRUE(write_file(target, as_bytes("")));  // truncates
  EXPECT_TRUE(read_file(target)->empty());

  ::chmod(target.c_str(), 0444);
  ASSERT_TRUE(remove_file(target));
  EXPECT_FALSE(std::filesystem::exists(target));
  EXPECT_TRUE(remove_file(target));  // already gone
}

TEST(Files, FailuresNameThePath) {
  testing::TemporaryFolder folder;
  const auto missing = folder.path() / "missing";
  auto read = read_file(missing);
  ASSERT_FALSE(read);
  EXPECT_NE(read.error().find(missing.string()), std::string::npos);
  // Only the read failure is checked for the path; these need only fail: no parent folder, no
  // source to move, a file where a folder should be.
  EXPECT_FALSE(write_file(missing / "x", as_bytes("x")));
  EXPECT_FALSE(replace_file(missing, folder.path() / "y"));
  ASSERT_TRUE(write_file(folder.path() / "file", as_bytes("x")));
  EXPECT_FALSE(create_folders(folder.path() / "file" / "sub"));
}

}  // namespace
}  // namespace lumra::platform
