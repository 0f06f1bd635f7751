/*
 * Posts scores and reads rankings over HTTP to check order, ties, the rule for replacing a score,
 * and refusals. Players are anonymous, some with a display name. Submit returns the score the
 * server holds after the request, which may differ from the one sent, and the tests use that to
 * see whether a new score replaced the old.
 */
#include <gtest/gtest.h>

#include "TestBackend.h"

namespace redline {
namespace {

using nlohmann::json;
const std::string Board = "/v1/leaderboards/PlayTimeLeaderboard/scores";

struct Player {
  std::string token;
  std::string id;
};

Player NewPlayer(TestBackend& backend, const std::string& displayName) {
  auto answer = backend.Anonymous();
  Player player{answer.body["access_token"], answer.body["player_id"]};
  // An empty name skips the request, so the player never sets one and is listed with "".
  if (!displayName.empty()) backend.Call("PUT", "/v1/me/display-name", json{{"display_name", displayName}}, player.token);
  return player;
}

json Submit(TestBackend& backend, const Player& player, double score) {
  auto answer = backend.Call("POST", Board, json{{"score", score}}, player.token);
  EXPECT_EQ(answer.status, 200) << answer.raw;
  return answer.body["score"];
}

TEST(BackendLeaderboard, TopScoresComeHighestFirstWithNamesAndLimit) {
  TestBackend backend;
  Player slow = NewPlayer(backend, "Slow");
  Player fast = NewPlayer(backend, "Fast");
  Player nameless = NewPlayer(backend, "");
  Player late = NewPlayer(backend, "Late");
  // The scores are sent in an order unlike the expected ranking, so the ranking cannot come from
  // insertion order.
  Submit(backend, slow, 59.9);
  Submit(backend, fast, 3725);
  Submit(backend, nameless, 360000);
  // Gives the second 3725 a later time than the first, so the tie has a definite answer.
  backend.AdvanceClock(std::chrono::seconds(1));
  Submit(backend, late, 3725);  // ties rank the earlier score first

  auto top = backend.Call("GET", Board, {}, slow.token);
  ASSERT_EQ(top.status, 200);
  json expected = json::array({
      {{"player_id", nameless.id}, {"display_name", ""}, {"score", 360000.0}},
      {{"player_id", fast.id}, {"display_name", "Fast"}, {"score", 3725.0}},
      {{"player_id", late.id}, {"display_name", "Late"}, {"score", 3725.0}},
      {{"player_id", slow.id}, {"display_name", "Slow"}, {"score", 59.9}},
  });
  EXPECT_EQ(top.body["entries"], expected);

  auto two = backend.Call("GET", Board + "?limit=2", {}, slow.token);
  ASSERT_EQ(two.body["entries"].size(), 2u);
  // The full order starts nameless, fast, so a limit of 2 must end with fast: the cut is made
  // after sorting.
  EXPECT_EQ(two.body["entries"][1]["player_id"], fast.id);
}

TEST(BackendLeaderboard, ALaterLowerScoreKeepsTheBest) {
  TestBackend backend;
  Player player = NewPlayer(backend, "P");
  EXPECT_EQ(Submit(backend, player, 100), 100.0);
  EXPECT_EQ(Submit(backend, player, 40), 100.0);
  EXPECT_EQ(Submit(backend, player, 250.5), 250.5);
  // Three submissions leave one entry, because a player has a single row per board.
  EXPECT_EQ(backend.Call("GET", Board, {}, player.token).body["entries"].size(), 1u);
}

TEST(BackendLeaderboard, KeepLatestAndAscendingBoardsFollowTheirRule) {
  TestBackend backend([](ServicesOptions& o) {
    // The first flag keeps the latest score instead of the best, and the second makes lower scores
    // better. So on LapTime 70 does not replace 61.5, and 58.25 takes first place.
    o.leaderboards.push_back({"Latest", true, false});
    o.leaderboards.push_back({"LapTime", false, true});
  });
  Player a = NewPlayer(backend, "A");
  Player b = NewPlayer(backend, "B");
  auto post = [&](const std::string& board, const Player& p, double score) {
    return backend.Call("POST", "/v1/leaderboards/" + board + "/scores", json{{"score", score}}, p.token).body["score"];
  };
  post("Latest", a, 100);
  EXPECT_EQ(post("Latest", a, 40), 40.0);
  post("LapTime", a, 61.5);
  EXPECT_EQ(post("LapTime", a, 70), 61.5);
  post("LapTime", b, 58.25);
  auto top = backend.Call("GET", "/v1/leaderboards/LapTime/scores", {}, a.token);
  EXPECT_EQ(top.body["entries"][0]["player_id"], b.id);
}

TEST(BackendLeaderboard, RefusesBadScoresLimitsAndBoards) {
  TestBackend backend;
  Player player = NewPlayer(backend, "P");
  EXPECT_EQ(backend.Call("POST", Board, json{{"score", -1}}, player.token).status, 400);
  EXPECT_EQ(backend.Call("POST", Board, json{{"score", "10"}}, player.token).status, 400);
  // Sent as raw text because a double cannot hold 1e400, so the JSON helpers could not write it.
  EXPECT_EQ(backend.Raw("POST", Board, R"({"score": 1e400})", player.token).status, 400);  // reads as infinity
  // 0 and 101 are numbers out of range. "5x" shows that the whole text must be a number, not just
  // its start.
  for (const char* limit : {"0", "101", "ten", "5x"}) {
    EXPECT_EQ(backend.Call("GET", Board + "?limit=" + limit, {}, player.token).status, 400) << limit;
  }
  auto unknown = backend.Call("GET", "/v1/leaderboards/Nope/scores", {}, player.token);
  EXPECT_EQ(unknown.status, 404);
  EXPECT_EQ(unknown.Kind(), "not_found");
  EXPECT_EQ(backend.Call("GET", Board).status, 401);
  // None of the refused scores above may have left an entry.
  EXPECT_TRUE(backend.Call("GET", Board, {}, player.token).body["entries"].empty());
}

}  // namespace
}  // namespace redline
