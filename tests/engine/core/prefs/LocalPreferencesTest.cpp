// The semantics every store shares, run over the in-memory and the file-backed store.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "TempDirectory.h"
#include "core/prefs/FilePreferences.h"
#include "core/prefs/MemoryPreferences.h"

namespace redline {
namespace {

using namespace std::string_literals;

// Each value makes every TEST_P below run once more; Launch() is where the choice takes effect.
enum class StoreKind { Memory, File };

// GoogleTest builds a new fixture for each test and each store kind, so no test sees another's
// directory, errors or store. Tests that relaunch must go through Prefs() again, because Launch()
// destroys the store they were using.
class LocalPreferencesTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  // On this first call the store pointer is null, so the dynamic_cast in Launch() yields null and
  // the memory store starts from an empty map.
  void SetUp() override { Launch(); }
  // Any message the file store has reported by now fails the test, even when all its reads
  // matched. The memory store is given no callback, so for it the list stays empty.
  void TearDown() override { EXPECT_THAT(errors, ::testing::IsEmpty()); }

  // A new store that sees only what the current one saved, as after a relaunch or a kill.
  LocalPreferences& Launch() {
    if (GetParam() == StoreKind::Memory) {
      // The snapshot is taken while the old store still exists; the assignment destroys that store
      // only once its successor is built. Changes that were not saved are not in the snapshot and
      // are lost here, as in a kill.
      auto* memory = dynamic_cast<MemoryPreferences*>(store.get());
      store = std::make_unique<MemoryPreferences>(memory ? memory->SavedSnapshot() : PreferenceMap{});
    } else {
      // The old store must be gone before the next one opens the same directory. Without this
      // reset, make_unique would build the new store while the old one was still alive.
      store.reset();
      store = std::make_unique<FilePreferences>(directory.Path(),
                                                [this](const std::string& message) { errors.push_back(message); });
    }
    return *store;
  }

  // Don't keep the returned reference across a Launch(): it would point to a destroyed store.
  LocalPreferences& Prefs() { return *store; }

  // Members are destroyed in reverse order, so the store goes first, while the error list its
  // callback writes to and the directory it works in still exist. Keep the store declared last.
  TempDirectory directory;
  std::vector<std::string> errors;
  std::unique_ptr<LocalPreferences> store;
};

// The lambda puts the store's name into the test name, so a failure reads as ending in /Memory or
// /File instead of an index.
INSTANTIATE_TEST_SUITE_P(Stores, LocalPreferencesTest, ::testing::Values(StoreKind::Memory, StoreKind::File),
                         [](const auto& info) { return info.param == StoreKind::Memory ? "Memory" : "File"; });

TEST_P(LocalPreferencesTest, ReadsGiveTheValueOnlyUnderItsOwnType) {
  Prefs().SetInt("int", 7);
  Prefs().SetFloat("float", 2.5f);
  Prefs().SetString("string", "seven");
  Prefs().SetInt("zero", 0);

  struct Row {
    const char* key;
    std::int32_t asInt;
    float asFloat;
    std::string asString;
  };
  // Each row lists what all three getters must return for one key. The fallbacks -1, -1.5f and
  // "default" differ from every stored value, so a miss can't be taken for a hit: "int" gives 7 as
  // an int but -1.5f as a float, without conversion.
  const Row rows[] = {
      {"int", 7, -1.5f, "default"},
      {"float", -1, 2.5f, "default"},
      {"string", -1, -1.5f, "seven"},
      {"zero", 0, -1.5f, "default"},  // a stored 0 is not a miss
      {"absent", -1, -1.5f, "default"},
  };
  // The lambda calls Prefs() on each read, so the same check works on the new store after
  // Launch().
  auto check = [&](const char* when) {
    for (const auto& row : rows) {
      SCOPED_TRACE(std::string(when) + " key " + row.key);
      EXPECT_EQ(Prefs().GetInt(row.key, -1), row.asInt);
      EXPECT_EQ(Prefs().GetFloat(row.key, -1.5f), row.asFloat);
      EXPECT_EQ(Prefs().GetString(row.key, "default"), row.asString);
    }
  };
  check("before save");
  ASSERT_TRUE(Prefs().Save());
  Launch();
  check("after relaunch");
}

// A key holds one value of one type: after SetFloat the earlier int is gone, and GetInt falls back
// to -1 instead of returning 1 or a converted 2.
TEST_P(LocalPreferencesTest, SetReplacesValueAndType) {
  Prefs().SetInt("k", 1);
  Prefs().SetFloat("k", 2.0f);
  EXPECT_EQ(Prefs().GetInt("k", -1), -1);
  EXPECT_EQ(Prefs().GetFloat("k", -1.0f), 2.0f);

  // The type changes once more before the save, so the relaunched store must find only the string
  // and no leftover float.
  Prefs().SetString("k", "three");
  ASSERT_TRUE(Prefs().Save());
  Launch();
  EXPECT_EQ(Prefs().GetFloat("k", -1.0f), -1.0f);
  EXPECT_EQ(Prefs().GetString("k"), "three");
}

TEST_P(LocalPreferencesTest, DeleteKeyAndDeleteAllLastAcrossARelaunch) {
  EXPECT_FALSE(Prefs().HasKey("a"));
  Prefs().SetInt("a", 1);
  Prefs().SetString("b", "two");
  Prefs().SetFloat("c", 3.0f);
  EXPECT_TRUE(Prefs().HasKey("a"));

  Prefs().DeleteKey("a");
  // Deleting a key that was never set must do no harm; "b" and "c" are still expected after the
  // relaunch.
  Prefs().DeleteKey("never-set");
  EXPECT_FALSE(Prefs().HasKey("a"));
  EXPECT_EQ(Prefs().GetInt("a", 9), 9);
  ASSERT_TRUE(Prefs().Save());
  Launch();
  EXPECT_FALSE(Prefs().HasKey("a"));
  EXPECT_EQ(Prefs().GetString("b"), "two");
  EXPECT_TRUE(Prefs().HasKey("c"));

  Prefs().DeleteAll();
  EXPECT_FALSE(Prefs().HasKey("b"));
  EXPECT_FALSE(Prefs().HasKey("c"));
  // The emptied state has to replace the saved one that still holds "b" and "c", or the relaunch
  // would bring them back.
  ASSERT_TRUE(Prefs().Save());
  Launch();
  EXPECT_FALSE(Prefs().HasKey("b"));
  EXPECT_FALSE(Prefs().HasKey("c"));
}

TEST_P(LocalPreferencesTest, SavedValuesReadBackExactly) {
  const float floats[] = {
      0.1f,
      1.0f / 3.0f,
      -0.0f,
      std::numeric_limits<float>::denorm_min(),
      std::numeric_limits<float>::max(),
      std::numeric_limits<float>::lowest(),
      std::numeric_limits<float>::infinity(),
      -std::numeric_limits<float>::infinity(),
      std::bit_cast<float>(std::uint32_t{0x7fc12345}),  // NaN with a payload
  };
  const std::int32_t ints[] = {0, -1, std::numeric_limits<std::int32_t>::min(),
                               std::numeric_limits<std::int32_t>::max()};
  // The s suffix on the NUL entry keeps its full length of 10; as a plain literal it would end at
  // the NUL and hold just "nul".
  const std::string strings[] = {
      "",
      "dd MMM yyyy | HH:mm",
      "a|b:c||::",
      "🏎️ Ünïcödé 日本語 👍🏽",
      "quote \" backslash \\ newline \n tab \t",
      "nul\0inside"s,
      std::string(100000, 'x'),
  };
  // The empty string counts as a key like any other. Each key stores its own index, so two keys
  // that got mixed up would show.
  const std::string keys[] = {"", "key|with:separators", "🔑", "AdsWatched_Räser \"GT\""};

  for (std::size_t i = 0; i < std::size(floats); ++i) Prefs().SetFloat("f" + std::to_string(i), floats[i]);
  for (std::size_t i = 0; i < std::size(ints); ++i) Prefs().SetInt("i" + std::to_string(i), ints[i]);
  for (std::size_t i = 0; i < std::size(strings); ++i) Prefs().SetString("s" + std::to_string(i), strings[i]);
  for (std::size_t i = 0; i < std::size(keys); ++i) Prefs().SetInt(keys[i], static_cast<std::int32_t>(i));
  ASSERT_TRUE(Prefs().Save());
  Launch();

  for (std::size_t i = 0; i < std::size(floats); ++i) {
    ASSERT_TRUE(Prefs().HasKey("f" + std::to_string(i)));
    // Bits are compared because == would accept 0.0f for -0.0f and would reject a NaN that came
    // back unchanged.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(Prefs().GetFloat("f" + std::to_string(i))),
              std::bit_cast<std::uint32_t>(floats[i]))
        << "float " << i;
  }
  // The fallback 42 is not among the stored ints, so a lost key can't pass; "missing" does the
  // same below, above all for the empty string.
  for (std::size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(Prefs().GetInt("i" + std::to_string(i), 42), ints[i]);
  for (std::size_t i = 0; i < std::size(strings); ++i) {
    EXPECT_EQ(Prefs().GetString("s" + std::to_string(i), "missing"), strings[i]) << "string " << i;
  }
  for (std::size_t i = 0; i < std::size(keys); ++i) {
    EXPECT_EQ(Prefs().GetInt(keys[i], -1), static_cast<std::int32_t>(i)) << "key " << keys[i];
  }
}

TEST_P(LocalPreferencesTest, OnlySavedValuesSurviveAKill) {
  EXPECT_EQ(Prefs().SaveCount(), 0);
  Prefs().SetInt("Coins", 100);
  ASSERT_TRUE(Prefs().Save());
  ASSERT_TRUE(Prefs().Save());  // a save with nothing changed still counts
  EXPECT_EQ(Prefs().SaveCount(), 2);

  Prefs().SetInt("Coins", 250);
  Prefs().SetFloat("Volume", 0.5f);
  Launch();  // no Save(): the process died

  EXPECT_EQ(Prefs().GetInt("Coins"), 100);
  EXPECT_FALSE(Prefs().HasKey("Volume"));
  // The count belongs to the running store and is not saved: it was 2 before the relaunch and
  // starts again at 0.
  EXPECT_EQ(Prefs().SaveCount(), 0);
}

}  // namespace
}  // namespace redline
