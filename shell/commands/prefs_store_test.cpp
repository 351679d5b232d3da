// The preferences file as it lies on disk: what a damaged file, a read-only folder and calls
// at the same moment leave behind.
#include "shell/commands/prefs_store.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/json.hpp>
#include <thread>

#include "platform/core/files.hpp"
#include "platform/core/testing/temporary_folder.hpp"

namespace lumra::shell {
namespace {

namespace json = boost::json;

std::string read_text(const std::filesystem::path& path) {
  auto bytes = platform::read_file(path);
  return bytes ? platform::to_string(*bytes) : std::string("<missing>");
}

mode_t mode_of(const std::filesystem::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Runs `body` in a child process that cannot write to `folder`: folder permissions stop
// anyone but root, so as root the child gives up root first. The child's exit status is
// the number of failed checks.
int run_without_write_access(const std::filesystem::path& folder,
                             const std::function<int()>& body) {
  ::chmod(folder.c_str(), 0555);
  const pid_t child = ::fork();
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ::chmod(folder.c_str(), 0755);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

class PrefsStoreTest : public ::testing::Test {
 protected:
  // Readable to an unprivileged child, like any user's own folder is to that user.
  void SetUp() override { ::chmod(folder_.path().c_str(), 0755); }

  std::filesystem::path file() const { return folder_.path() / kPrefsFileName; }
  std::filesystem::path damaged() const { return folder_.path() / kDamagedPrefsFileName; }

  platform::testing::TemporaryFolder folder_;
};

TEST_F(PrefsStoreTest, WritesAnObjectOwnerOnlyThroughATemporaryFile) {
  // A leftover staging file of another mode must not lend it to the new file.
  ASSERT_TRUE(platform::write_file(folder_.path() / "lumra-ui-prefs.json.tmp",
                                   platform::as_bytes("old"), 0644));
  PrefsStore store(folder_.path());
  ASSERT_TRUE(store.set("b", json::parse(R"({"nested":[1,"dua"]})")));
  ASSERT_TRUE(store.set("a", "teks"));
  EXPECT_EQ(json::parse(read_text(file())),
            json::parse(R"({"b":{"nested":[1,"dua"]},"a":"teks"})"));
  EXPECT_EQ(mode_of(file()), 0600u);
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "lumra-ui-prefs.json.tmp"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()), {}), 1);
}

TEST_F(PrefsStoreTest, ADamagedFileStartsEmptyAndIsKeptAsideUntouched) {
  for (std::string_view content : {"{\"a\":1", "[1,2]", "\"text\"", "", "null", "{\"a\":1}{"}) {
    SCOPED_TRACE(content);
    std::filesystem::remove(damaged());
    ASSERT_TRUE(platform::write_file(file(), platform::as_bytes(content)));
    PrefsStore store(folder_.path());
    EXPECT_EQ(store.length(), 0u);
    EXPECT_FALSE(store.has("a"));
    // Aside at once, byte for byte; the file's own name is free until a save.
    EXPECT_EQ(read_text(damaged()), content);
    EXPECT_FALSE(std::filesystem::exists(file()));
    ASSERT_TRUE(store.set("fresh", true));
    EXPECT_EQ(read_text(file()), R"({"fresh":true})");
    EXPECT_EQ(read_text(damaged()), content);
  }
}

TEST_F(PrefsStoreTest, AReadOnlyFolderRefusesChangesAndKeepsWhatIsThere) {
  ASSERT_TRUE(platform::write_file(file(), platform::as_bytes(R"({"kept":"ya"})"), 0600));
  ::chmod(file().c_str(), 0644);  // readable to the child that stands for the user
  const int failures = run_without_write_access(folder_.path(), [&] {
    PrefsStore store(folder_.path());
    int failed = 0;
    failed += store.get("kept") != json::value("ya");
    const Status set = store.set("new", 1);
    failed += set.ok() || set.error() != "Preferensi belum dapat disimpan.";
    failed += store.has("new");  // a refused change is not kept in memory either
    failed += store.remove("kept").ok();
    failed += !store.has("kept");
    failed += store.clear().ok();
    failed += store.length() != 1;
    failed += store.save().ok();
    return failed;
  });
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(read_text(file()), R"({"kept":"ya"})");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()), {}), 1);
}

TEST_F(PrefsStoreTest, ADamagedFileInAReadOnlyFolderStaysWhereItIs) {
  ASSERT_TRUE(platform::write_file(file(), platform::as_bytes("{broken"), 0644));
  const int failures = run_without_write_access(folder_.path(), [&] {
    PrefsStore store(folder_.path());
    return int(store.length() != 0) + int(store.set("x", 1).ok());
  });
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(read_text(file()), "{broken");
  EXPECT_FALSE(std::filesystem::exists(damaged()));
}

TEST_F(PrefsStoreTest, ChangesAtTheSameMomentAreAllKept) {
  PrefsStore store(folder_.path());
  constexpr int kPerThread = 40;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&store, t] {
      for (int i = 0; i < kPerThread; ++i) {
        const std::string key = "t" + std::to_string(t) + "-" + std::to_string(i);
        EXPECT_TRUE(store.set(key, i));
        if (i % 5 == 4) {
          EXPECT_TRUE(store.remove(key).value());
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  const json::object on_disk = json::parse(read_text(file())).as_object();
  EXPECT_EQ(on_disk.size(), 4u * (kPerThread - kPerThread / 5));
  EXPECT_EQ(store.length(), on_disk.size());
  for (int t = 0; t < 4; ++t) {
    for (int i = 0; i < kPerThread; ++i) {
      const std::string key = "t" + std::to_string(t) + "-" + std::to_string(i);
      EXPECT_EQ(on_disk.contains(key), i % 5 != 4) << key;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "lumra-ui-prefs.json.tmp"));
}

}  // namespace
}  // namespace lumra::shell
