// What only the file-backed store does: damaged files, failed saves, and saves cut short.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ForkedChild.h"
#include "TempDirectory.h"
#include "core/prefs/FilePreferences.h"
#include "core/prefs/PreferencesCodec.h"

namespace redline {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::SizeIs;

// Binary mode keeps the bytes unchanged. A file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces any existing contents. The temporary stream closes at the end of the statement, so the
// bytes are flushed before a store opens the file.
void WriteFile(const fs::path& path, const std::string& contents) {
  std::ofstream(path, std::ios::binary) << contents;
}

// Directory iteration has no defined order, hence the sort. Subdirectories are listed but not
// entered.
std::vector<std::string> Listing(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class FilePreferencesTest : public ::testing::Test {
 protected:
  // Each call acts as a new launch on the same directory: the constructor loads the file, so any
  // load problem is in errors once this returns. The callback captures the fixture, which must
  // outlive the store.
  FilePreferences Open() {
    return FilePreferences(directory.Path(), [this](const std::string& message) { errors.push_back(message); });
  }
  fs::path File() const { return directory.Path() / FilePreferences::FileName; }

  TempDirectory directory;
  std::vector<std::string> errors;
};

// A real file cut in half, as a non-atomic writer killed mid-save would leave it.
std::string TruncatedFile() {
  // A real store writes the file, so the sample follows the current format. Only the string leaves
  // this function, not the scratch directory.
  TempDirectory scratch;
  FilePreferences prefs(scratch.Path(), nullptr);
  prefs.SetString("PlayerUsername", "hunter2");
  prefs.SetInt("Coins", 5000);
  prefs.Save();
  std::string whole = ReadFile(prefs.FilePath());
  return whole.substr(0, whole.size() / 2);
}

TEST_F(FilePreferencesTest, DamagedFileIsReportedOnceKeptAsideAndTheStoreStartsEmpty) {
  // Every case holds the value "hunter2", which must not reach the log.
  struct Case {
    const char* name;
    std::string contents;
  };
  // The rows run from unparsable bytes, through valid JSON of the wrong shape, to files with a
  // single bad value, which is enough to have the whole file set aside. The first row passes an
  // explicit length because its leading zero byte would otherwise end the string.
  const Case cases[] = {
      {"garbage", std::string("\x00\xff\x13 hunter2 \x80", 14)},
      {"empty file", ""},
      {"truncated", TruncatedFile()},
      {"array at top", R"(["hunter2"])"},
      {"string at top", R"("hunter2")"},
      {"no format", R"({"values": {"PlayerUsername": {"string": "hunter2"}}})"},
      {"newer format", R"({"format": 2, "values": {"PlayerUsername": {"string": "hunter2"}}})"},
      {"values not an object", R"({"format": 1, "values": ["hunter2"]})"},
      {"untyped entry", R"({"format": 1, "values": {"PlayerUsername": "hunter2"}})"},
      {"unknown type", R"({"format": 1, "values": {"PlayerUsername": {"text": "hunter2"}}})"},
      {"two types", R"({"format": 1, "values": {"k": {"string": "hunter2", "int": 1}}})"},
      {"int beyond 32 bits", R"({"format": 1, "values": {"Coins": {"int": 2147483648}, "s": {"string": "hunter2"}}})"},
      {"int as fraction", R"({"format": 1, "values": {"Coins": {"int": 1.5}, "s": {"string": "hunter2"}}})"},
      {"float bits short", R"({"format": 1, "values": {"Volume": {"float": "3f4"}, "s": {"string": "hunter2"}}})"},
      {"float bits not hex", R"({"format": 1, "values": {"Volume": {"float": "3f40000g"}, "s": {"string": "hunter2"}}})"},
      {"invalid UTF-8", "{\"format\": 1, \"values\": {\"s\": {\"string\": \"hunter2 \xc3\x28\"}}}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new directory and message list per row keep the suffix at .damaged-1 and the message count
    // at one.
    TempDirectory dir;
    fs::path file = dir.Path() / FilePreferences::FileName;
    WriteFile(file, c.contents);
    std::vector<std::string> reported;
    auto report = [&](const std::string& message) { reported.push_back(message); };

    FilePreferences prefs(dir.Path(), report);
    // This must stop the row on failure, since reported[0] is read next.
    ASSERT_THAT(reported, SizeIs(1));
    EXPECT_THAT(reported[0], HasSubstr(file.string()));
    EXPECT_THAT(reported[0], Not(HasSubstr("hunter2")));
    EXPECT_FALSE(prefs.HasKey("PlayerUsername"));
    EXPECT_FALSE(prefs.HasKey("Coins"));
    // The file is moved, not copied: its old name is free and its bytes survive unchanged under
    // the new one.
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(ReadFile(file.string() + ".damaged-1"), c.contents);

    // The next launch finds no file and says nothing; saving starts a good one.
    prefs.SetInt("Coins", 7);
    ASSERT_TRUE(prefs.Save());
    FilePreferences relaunched(dir.Path(), report);
    // Both launches report into the same list, so a count still at one shows that the second was
    // silent.
    EXPECT_THAT(reported, SizeIs(1));
    EXPECT_EQ(relaunched.GetInt("Coins"), 7);
  }
}

// Opening alone sets the file aside, so the discarded stores are enough. The number goes up when
// an earlier damaged copy exists.
TEST_F(FilePreferencesTest, SecondDamagedFileDoesNotOverwriteTheFirst) {
  WriteFile(File(), "first");
  Open();
  WriteFile(File(), "second");
  Open();
  EXPECT_THAT(errors, SizeIs(2));
  EXPECT_EQ(ReadFile(File().string() + ".damaged-1"), "first");
  EXPECT_EQ(ReadFile(File().string() + ".damaged-2"), "second");
}

TEST_F(FilePreferencesTest, UnreadableFileIsTreatedAsDamaged) {
  fs::create_directory(File());  // reading a directory fails whatever the user's rights
  FilePreferences prefs = Open();
  ASSERT_THAT(errors, SizeIs(1));
  EXPECT_THAT(errors[0], HasSubstr(File().string()));
  // The directory itself is moved aside, which frees the name for the save below.
  EXPECT_TRUE(fs::is_directory(File().string() + ".damaged-1"));

  prefs.SetInt("Coins", 3);
  EXPECT_TRUE(prefs.Save());
  EXPECT_EQ(Open().GetInt("Coins"), 3);
  EXPECT_THAT(errors, SizeIs(1));
}

TEST_F(FilePreferencesTest, SaveCreatesTheDataDirectoryAndLeavesOnlyAnOwnerOnlyFile) {
  fs::path nested = directory.Path() / "device" / "data";
  FilePreferences prefs(nested, [this](const std::string& message) { errors.push_back(message); });
  prefs.SetString("PlayerUsername", "ann");
  ASSERT_TRUE(prefs.Save());
  // The second save has an existing file to replace, and any working file left by either save
  // would show up in the listing.
  ASSERT_TRUE(prefs.Save());

  EXPECT_THAT(errors, IsEmpty());
  EXPECT_THAT(Listing(nested), ::testing::ElementsAre(std::string(FilePreferences::FileName)));
  // The mask drops the owner's bits, so only access for group and others is ruled out.
  EXPECT_EQ(fs::status(prefs.FilePath()).permissions() & (fs::perms::group_all | fs::perms::others_all),
            fs::perms::none);
}

TEST_F(FilePreferencesTest, FailedSaveIsReportedAndNotCounted) {
  // A regular file sits where the data directory should be, so nothing can be created beneath it.
  fs::path blocked = directory.Path() / "not-a-directory";
  WriteFile(blocked, "");
  FilePreferences prefs(blocked, [this](const std::string& message) { errors.push_back(message); });
  prefs.SetInt("Coins", 10);

  EXPECT_FALSE(prefs.Save());
  ASSERT_THAT(errors, SizeIs(1));
  EXPECT_THAT(errors[0], HasSubstr(blocked.string()));
  // Only successful saves count, and the failed one leaves the value in memory.
  EXPECT_EQ(prefs.SaveCount(), 0);
  EXPECT_EQ(prefs.GetInt("Coins"), 10);
}

TEST_F(FilePreferencesTest, BytesThatAreNotUtf8AreSavedAsReplacementCharacters) {
  FilePreferences prefs = Open();
  // The byte ff never occurs in UTF-8, and c3 starts a two-byte sequence that is cut off here.
  // Each becomes one U+FFFD, in keys as well as values, so the second entry must be looked up
  // under its changed name.
  prefs.SetString("name", "ann\xff");
  prefs.SetInt("bad\xc3", 1);
  prefs.SetInt("Coins", 5);
  ASSERT_TRUE(prefs.Save());  // the rest of the store must not be lost to one bad text

  FilePreferences relaunched = Open();
  EXPECT_THAT(errors, IsEmpty());
  EXPECT_EQ(relaunched.GetString("name"), "ann\uFFFD");
  EXPECT_EQ(relaunched.GetInt("bad\uFFFD"), 1);
  EXPECT_EQ(relaunched.GetInt("Coins"), 5);
}

// Generation n: n keys, and a text that grows with n, so a torn file cannot pass for whole.
std::string Payload(int generation) {
  // Generation 2, for example, repeats the text 128 times and ends in "2".
  std::string text;
  for (int i = 0; i < generation * 64; ++i) text += "🏎️|:";
  return text + std::to_string(generation);
}

// Only the numbered key is new each time; the other three are overwritten. A store at generation n
// therefore holds k1 to kn, provided it started from the previous generation's file.
void WriteGeneration(LocalPreferences& prefs, int generation) {
  prefs.SetInt("generation", generation);
  prefs.SetInt("k" + std::to_string(generation), generation);
  prefs.SetFloat("scale", static_cast<float>(generation) * 0.1f);
  prefs.SetString("payload", Payload(generation));
}

// Runs in the child: continue from whatever the file holds, acknowledging each save.
[[noreturn]] void SaveGenerations(const fs::path& directory, int progressFd, int count) {
  FilePreferences prefs(directory, nullptr);
  // An absent key reads as 0, so an empty directory starts at generation 1.
  int first = prefs.GetInt("generation") + 1;
  for (int generation = first; generation < first + count; ++generation) {
    WriteGeneration(prefs, generation);
    // Exit codes 3 and 4 tell a failed save from a failed acknowledgement. _exit skips the exit
    // handlers and stream buffers inherited from the parent.
    if (!prefs.Save()) ::_exit(3);
    // Sent only after Save has returned, so a received number proves that generation was saved.
    if (::write(progressFd, &generation, sizeof generation) != sizeof generation) ::_exit(4);
  }
  ::_exit(0);
}

// All rounds share one directory, so each child continues from the file its killed predecessor
// left, and damage from one round would surface in the next.
TEST_F(FilePreferencesTest, SaveKilledMidwayLeavesTheLastSavedFileWhole) {
  // Far above the largest kill count, 30, so a child does not run out of saves before it is
  // killed.
  const int maxSavesPerChild = 300;
  // Kill after this many acknowledged saves; the child is then inside its next save.
  for (int killAfter : {1, 2, 5, 13, 30}) {
    SCOPED_TRACE("kill after " + std::to_string(killAfter) + " saves");
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    ForkedChild child([&] {
      ::close(pipeFds[0]);
      SaveGenerations(directory.Path(), pipeFds[1], maxSavesPerChild);
    });
    ::close(pipeFds[1]);
    // Returns false at end of file, which comes only once no write end is open. The parent must
    // therefore have closed its own copy, or draining the pipe after the kill would block forever.
    auto nextAck = [&](int& generation) {
      return ::read(pipeFds[0], &generation, sizeof generation) == static_cast<ssize_t>(sizeof generation);
    };
    int acknowledged = 0;
    int seen = 0;
    // The count is tested before the read, so the loop never waits for one acknowledgement too
    // many. It ends early if the child exits.
    for (int generation = 0; seen < killAfter && nextAck(generation); ++seen) acknowledged = generation;
    child.Kill();
    // Saves finished between our last read and the kill count too.
    for (int generation = 0; nextAck(generation);) acknowledged = generation;
    ::close(pipeFds[0]);
    ASSERT_EQ(seen, killAfter) << "the child stopped saving with status " << child.Status();

    FilePreferences prefs = Open();
    ASSERT_THAT(errors, IsEmpty());
    int generation = prefs.GetInt("generation");
    EXPECT_GE(generation, acknowledged);
    // The kill can land after the new file is in place but before its acknowledgement is sent.
    // With 7 acknowledged, the file may hold 7 or 8, but not 6 or 9.
    EXPECT_LE(generation, acknowledged + 1);
    EXPECT_EQ(prefs.GetFloat("scale"), static_cast<float>(generation) * 0.1f);
    EXPECT_EQ(prefs.GetString("payload"), Payload(generation));
    // Every earlier key must be there and the next one absent, so a mix of two generations fails.
    for (int k = 1; k <= generation; ++k) ASSERT_EQ(prefs.GetInt("k" + std::to_string(k)), k);
    EXPECT_FALSE(prefs.HasKey("k" + std::to_string(generation + 1)));
  }
}

// A kill freezes the file as it is at that moment, so every moment must show a whole save.
// Polling while a child saves finds the gaps a write in place would leave far more often
// than a few kills can.
TEST_F(FilePreferencesTest, ReaderDuringSavesAlwaysSeesAWholeFile) {
  const int saves = 100;
  // Nobody reads the acknowledgements here, but the writes must still succeed or the child exits
  // with 4.
  ForkedChild child([&] { SaveGenerations(directory.Path(), ::open("/dev/null", O_WRONLY), saves); });

  int reads = 0;
  int lastGeneration = 0;
  while (!child.Ended()) {
    std::error_code missing;
    if (!fs::exists(File(), missing)) {
      // A missing file is normal only before the first save; later it means a gap between removing
      // the old file and placing the new one.
      ASSERT_EQ(lastGeneration, 0) << "the file vanished after generation " << lastGeneration;
      continue;
    }
    // Decoding directly leaves the file alone, whereas opening a store would move a damaged one
    // aside under the running child. If the file vanished after the check above, it would read as
    // empty and fail to decode.
    auto decoded = PreferencesCodec::Decode(ReadFile(File()));
    ++reads;
    ASSERT_TRUE(decoded.values) << "read " << reads << ": " << decoded.problem;
    const auto& values = *decoded.values;
    int generation = std::get<std::int32_t>(values.at("generation"));
    // The same generation may be seen several times, but never an older one.
    ASSERT_GE(generation, lastGeneration);
    ASSERT_EQ(std::get<std::string>(values.at("payload")), Payload(generation));
    lastGeneration = generation;
  }
  // WEXITSTATUS means something only after a normal exit, and 0 shows that every save and write
  // succeeded.
  ASSERT_TRUE(WIFEXITED(child.Status()) && WEXITSTATUS(child.Status()) == 0) << "child status " << child.Status();
  EXPECT_EQ(Open().GetInt("generation"), saves);
  // Guards against the child finishing before the loop has examined a single file.
  EXPECT_GT(reads, 0);
}

}  // namespace
}  // namespace redline
