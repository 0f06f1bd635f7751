/*
 * Tests the file that keeps a player id and refresh token between runs. One test saves, loads and
 * clears through the cache and inspects the file on disk. The other plants files by hand and
 * checks which of them Load accepts.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "TestBackend.h"
#include "online/client/SessionCache.h"

namespace redline {
namespace {

mode_t Mode(const std::filesystem::path& file) {
  struct stat info {};
  ::stat(file.c_str(), &info);
  return info.st_mode & 0777;
}

// The temporary stream closes at the end of its statement, so the text is on file before the mode
// changes. The explicit chmod makes the mode independent of the umask.
void Write(const std::filesystem::path& file, const std::string& text, mode_t mode) {
  std::ofstream(file) << text;
  ::chmod(file.c_str(), mode);
}

TEST(SessionCache, RoundTripsOwnerOnlyWithNothingLeftBehind) {
  TempDir dir;
  mode_t old = ::umask(0);  // a careless umask must not widen the file
  SessionCache cache(dir.Path() / "device");
  ASSERT_TRUE(cache.Save({"player-1", "refresh-1"}));
  // The second save must replace the first, as the values loaded below show.
  ASSERT_TRUE(cache.Save({"player-2", "refresh-2"}));
  ::umask(old);

  auto loaded = cache.Load();
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->playerId, "player-2");
  EXPECT_EQ(loaded->refreshToken, "refresh-2");
  EXPECT_EQ(Mode(cache.File()), 0600u);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path() / "device")) files += entry.is_regular_file();
  EXPECT_EQ(files, 1);  // no temporary file remains

  cache.Clear();
  EXPECT_FALSE(cache.Load());
  EXPECT_FALSE(std::filesystem::exists(cache.File()));
}

TEST(SessionCache, DamagedOrExposedFilesReadAsNoSession) {
  TempDir dir;
  SessionCache cache(dir.Path());
  // The last case has valid contents and fails only for its mode, 0644.
  struct Case {
    const char* what;
    std::string text;
    mode_t mode;
  } cases[] = {
      {"not json", "{player", 0600},
      {"missing token", R"({"player_id":"p"})", 0600},
      {"wrong types", R"({"player_id":1,"refresh_token":true})", 0600},
      {"empty values", R"({"player_id":"","refresh_token":""})", 0600},
      {"readable by others", R"({"player_id":"p","refresh_token":"r"})", 0644},
  };
  for (const auto& c : cases) {
    Write(cache.File(), c.text, c.mode);
    EXPECT_FALSE(cache.Load()) << c.what;
  }
  // The same text with mode 0600 loads, which proves that the permissions alone caused the refusal
  // above.
  Write(cache.File(), R"({"player_id":"p","refresh_token":"r"})", 0600);
  EXPECT_TRUE(cache.Load());
}

}  // namespace
}  // namespace redline
