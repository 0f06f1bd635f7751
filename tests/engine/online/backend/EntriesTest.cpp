/*
 * Saves entries to a TestBackend and loads them back, checking text forms, separation between
 * players, and refusals that leave nothing behind. Values go in as objects with a type and a value
 * and come back as plain text, so expectations compare strings. The player is chosen by the bearer
 * token, which NewPlayer supplies. Several tests lower the limits when building the backend, so
 * that small requests reach them.
 */
#include <gtest/gtest.h>

#include <thread>

#include "TestBackend.h"

namespace redline {
namespace {

using nlohmann::json;

TEST(BackendEntries, ValuesComeBackInTheirTextForms) {
  TestBackend backend;
  std::string token = backend.NewPlayer();
  // Picks values that a wrong conversion would change. Wide is 2 to the 53rd plus 1, which a
  // double cannot hold, so a detour through floating point would return 9007199254740992. Max is
  // the largest finite 32-bit float.
  struct Case {
    std::string key;
    json value;
    std::string text;
  } cases[] = {
      {"Coins", Int(100), "100"},
      {"Negative", Int(-2147483648LL), "-2147483648"},
      {"Wide", Int(9007199254740993LL), "9007199254740993"},
      {"Bonus", Float(0.2), "0.2"},                       // shortest text of the 32-bit float
      {"BonusAsSent", Float(0.20000000298023224), "0.2"},  // the same float sent widened
      {"Whole", Float(100.0), "100"},
      {"Half", Float(-1.5), "-1.5"},
      {"Tiny", Float(1e-7), "1e-07"},
      {"Max", Float(3.4028234663852886e38), "3.4028235e+38"},
      {"Text", Text("46000,5|A:B"), "46000,5|A:B"},
      {"Empty", Text(""), ""},
      {"Unicode", Text("\xE2\x9C\x85 car"), "\xE2\x9C\x85 car"},
      {"Sql", Text("x'); DELETE FROM entries;--"), "x'); DELETE FROM entries;--"},
  };
  json map = json::object();
  for (const auto& c : cases) map[c.key] = c.value;
  auto saved = backend.Save(token, map);
  ASSERT_EQ(saved.status, 200) << saved.raw;

  auto all = backend.Call("GET", "/v1/me/entries", {}, token);
  ASSERT_EQ(all.status, 200);
  // Counts first, so that a dropped entry is caught; Empty in particular must exist with an empty
  // text and not be left out.
  ASSERT_EQ(all.body["entries"].size(), std::size(cases));
  for (const auto& c : cases) EXPECT_EQ(all.body["entries"][c.key], c.text) << c.key;
}

TEST(BackendEntries, SaveOverwritesOnlyTheGivenKeys) {
  TestBackend backend;
  std::string token = backend.NewPlayer();
  ASSERT_EQ(backend.Save(token, {{"Coins", Int(100)}, {"SelectedCar", Text("Red")}}).status, 200);
  ASSERT_EQ(backend.Save(token, {{"Coins", Text("lots")}}).status, 200);  // a key may change type
  auto all = backend.Call("GET", "/v1/me/entries", {}, token);
  // Coins went from the number 100 to a text, while SelectedCar, absent from the second save, is
  // untouched.
  EXPECT_EQ(all.body["entries"], (json{{"Coins", "lots"}, {"SelectedCar", "Red"}}));
}

TEST(BackendEntries, LoadOfKeysLeavesMissingOnesOut) {
  TestBackend backend;
  std::string token = backend.NewPlayer();
  ASSERT_EQ(backend.Save(token, {{"Guest_Coins", Text("7")}}).status, 200);
  // Only the first key was ever saved. The other two must be absent from the answer, not present
  // as null or empty text.
  auto loaded = backend.Load(token, {"Guest_Coins", "Guest_Never", "savedata"});
  ASSERT_EQ(loaded.status, 200);
  EXPECT_EQ(loaded.body["entries"], (json{{"Guest_Coins", "7"}}));
  // An empty list of keys is a valid request that yields an empty object; it does not mean all
  // entries.
  EXPECT_EQ(backend.Load(token, {}).body["entries"], json::object());
  EXPECT_EQ(backend.Call("GET", "/v1/me/entries", {}, backend.NewPlayer()).body["entries"], json::object());
}

TEST(BackendEntries, OnePlayersSessionNeverReachesAnothersEntries) {
  TestBackend backend;
  std::string alice = backend.NewPlayer();
  std::string bob = backend.NewPlayer();
  ASSERT_EQ(backend.Save(alice, {{"Coins", Int(999)}}).status, 200);
  // Both players use the same key with different values, so the text that comes back tells whose
  // entry was read.
  ASSERT_EQ(backend.Save(bob, {{"Coins", Int(1)}}).status, 200);
  // Ids in the request are ignored: the player is the token's.
  auto sneaky = backend.Call("POST", "/v1/me/entries/query",
                             json{{"keys", {"Coins"}}, {"player_id", backend.Anonymous().body["player_id"]}}, bob);
  EXPECT_EQ(sneaky.body["entries"]["Coins"], "1");
  EXPECT_EQ(backend.Load(alice, {"Coins"}).body["entries"]["Coins"], "999");
  // A save without a token is refused, and the load after it confirms that it changed nothing.
  EXPECT_EQ(backend.Save("", {{"Coins", Int(5)}}).status, 401);
  EXPECT_EQ(backend.Load(alice, {"Coins"}).body["entries"]["Coins"], "999");
}

// Saves that arrive together are committed together; one refused among them takes none of the
// others with it, and none of its own entries stays.
TEST(BackendEntries, SavesCommittedTogetherStandOrFallAlone) {
  // Two entries are allowed per player, so the odd-numbered players, who send A, B and C, are
  // refused with 413 in every round.
  TestBackend backend([](ServicesOptions& o) { o.limits.entriesPerPlayer = 2; });
  const int players = 12, rounds = 15;
  std::vector<std::string> tokens;
  for (int p = 0; p < players; ++p) tokens.push_back(backend.NewPlayer());
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int p = 0; p < players; ++p) {
    threads.emplace_back([&, p] {
      // One client per thread lets the saves of different players arrive at the same time.
      httplib::Client client("127.0.0.1", backend.server->Port());
      const bool over = p % 2 == 1;  // three keys for a player allowed two
      for (int r = 0; r < rounds; ++r) {
        json entries{{"A", Int(r)}, {"B", Int(r)}};
        if (over) entries["C"] = Int(r);
        auto body = json{{"entries", entries}}.dump();
        auto answer = client.Put("/v1/me/entries", {{"Authorization", "Bearer " + tokens[p]}}, body, "application/json");
        // A missing answer counts as wrong too. The threads only add to an atomic counter, and the
        // check is made after they are joined.
        if (!answer || answer->status != (over ? 413 : 200)) ++wrong;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
  // Rounds run from 0 to 14, so the last accepted save leaves 14 under both keys.
  const json kept = {{"A", "14"}, {"B", "14"}};
  for (int p = 0; p < players; ++p) {
    auto stored = backend.Call("GET", "/v1/me/entries", {}, tokens[p]).body["entries"];
    // Refused players end with no entries at all: neither A nor B may survive from a save that
    // also held C.
    EXPECT_EQ(stored, p % 2 == 1 ? json::object() : kept) << p;
  }
}

TEST(BackendEntries, BadSavesAreRefusedWhole) {
  TestBackend backend([](ServicesOptions& o) {
    o.limits.valueBytes = 16;
    o.limits.entriesPerSave = 3;
    o.limits.entriesPerPlayer = 4;
  });
  std::string token = backend.NewPlayer();
  // Fills three of the player's four places, which the last case and the final save below rely on.
  ASSERT_EQ(backend.Save(token, {{"A", Int(1)}, {"B", Int(2)}, {"C", Int(3)}}).status, 200);
  // Malformed requests expect 400, those over a limit 413. Some cases put a valid D before or
  // beside the faulty entry, so a partial save would show up afterwards. The last case is within
  // the 3 per save but would make 3 + 2 = 5 entries, over the 4 per player.
  struct Case {
    const char* what;
    json entries;
    int status;
  } cases[] = {
      {"bad key", {{"has space", Int(1)}}, 400},
      {"key too long", {{std::string(256, 'k'), Int(1)}}, 400},
      {"unknown type", {{"D", {{"type", "bool"}, {"value", true}}}}, 400},
      {"int as float", {{"D", Int(0)}, {"E", {{"type", "int"}, {"value", 1.5}}}}, 400},
      {"int out of range", {{"D", {{"type", "int"}, {"value", 18446744073709551615ULL}}}}, 400},
      {"float out of range", {{"D", Float(1e39)}}, 400},
      {"text as number", {{"D", {{"type", "text"}, {"value", 5}}}}, 400},
      {"missing value", {{"D", {{"type", "text"}}}}, 400},
      {"value too big", {{"D", Text(std::string(17, 'v'))}}, 413},
      {"too many in one save", {{"D", Int(1)}, {"E", Int(1)}, {"F", Int(1)}, {"G", Int(1)}}, 413},
      {"too many for the player", {{"D", Int(1)}, {"E", Int(1)}}, 413},
  };
  for (const auto& c : cases) {
    auto answer = backend.Save(token, c.entries);
    EXPECT_EQ(answer.status, c.status) << c.what << " " << answer.raw;
  }
  auto all = backend.Call("GET", "/v1/me/entries", {}, token);
  EXPECT_EQ(all.body["entries"], (json{{"A", "1"}, {"B", "2"}, {"C", "3"}}));  // nothing partial was kept
  // A already exists, so this adds only D and ends exactly at the limit of 4.
  EXPECT_EQ(backend.Save(token, {{"A", Int(9)}, {"D", Int(4)}}).status, 200);   // overwriting does not count twice
}

TEST(BackendEntries, BadLoadsAreRefused) {
  TestBackend backend([](ServicesOptions& o) { o.limits.keysPerLoad = 2; });
  std::string token = backend.NewPlayer();
  // A bare string instead of a list, a number in the list and a key with a semicolon are faults of
  // form and get 400; three well-formed keys against a limit of 2 get 413.
  EXPECT_EQ(backend.Call("POST", "/v1/me/entries/query", json{{"keys", "Coins"}}, token).status, 400);
  EXPECT_EQ(backend.Call("POST", "/v1/me/entries/query", json{{"keys", {1}}}, token).status, 400);
  EXPECT_EQ(backend.Load(token, {"a;b"}).status, 400);
  EXPECT_EQ(backend.Load(token, {"a", "b", "c"}).status, 413);
}

}  // namespace
}  // namespace redline
