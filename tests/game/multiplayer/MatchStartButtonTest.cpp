// The match front end: from the menu through the rooms and the countdown to the match scene,
// with several devices on the in-process room server.
#include <gtest/gtest.h>

#include <cmath>

#include "MatchMenu.h"

namespace redline::testing {
namespace {

// ---- countdown ----

struct CountdownCase {
  // Goes into the mode record as seconds. Fractions are shown rounded up, and zero or less means
  // no wait at all.
  float countdownTime;
  std::vector<std::string> texts;  // the status lines after the join, in order
  int framesToClose;               // from the join to the room closing, at 0.02 s a frame
};

class CountdownTable : public MatchWorld, public ::testing::WithParamInterface<CountdownCase> {};

TEST_P(CountdownTable, EveryWholeSecondIsShownThenTheMasterClosesAndLoads) {
  const CountdownCase& c = GetParam();
  // One required player lets A's own join start the countdown, with A as the room's master.
  UseMenu({Mode("Duel", "RaceScene", 1, 10, c.countdownTime)});
  Device& a = Player("a");
  // The reports made while connecting are dropped, so the join is the one line recorded and can be
  // read at index 0.
  Recorded(a).clear();
  Click(a, 0);
  ASSERT_TRUE(net.RunUntil([&] { return Client(a).InRoom(); }, 20));
  // Taken in the frame the join is seen, as the zero point for framesToClose.
  int joinedFrame = static_cast<int>(a.Clock().frameCount);
  // The first text is the one the join left; a zero countdown closes and loads in that frame.
  ASSERT_EQ(Recorded(a).size(), 1u);
  // The recorder writes the report's name before the text; cutting "joined: " leaves the status
  // line alone.
  std::vector<std::string> texts{Recorded(a)[0].substr(std::string("joined: ").size())};
  ASSERT_TRUE(net.RunUntil(
      [&] {
        // The master closes the room and starts the load in one frame: the menu is gone then.
        if (!Client(a).Room()->IsOpen()) return true;
        // Must come after the check for a closed room: Status dereferences the menu's label, which
        // is gone once the load has begun. A text is added when it differs from the last, so the
        // 51 frames of one second give one entry.
        if (texts.back() != Status(a)) texts.push_back(Status(a));
        return false;
      },
      600));
  EXPECT_EQ(texts, c.texts);
  EXPECT_EQ(static_cast<int>(a.Clock().frameCount) - joinedFrame, c.framesToClose);
  EXPECT_FALSE(Client(a).Room()->IsVisible());
  ASSERT_TRUE(WaitScene({&a}, "RaceScene", 5));
  // Gives the server time to take in the changes; the checks below read its own room, not the
  // client's copy.
  net.Step(2);
  EXPECT_FALSE(net.FindRoom("Room_Duel")->Options().open);
  EXPECT_FALSE(net.FindRoom("Room_Duel")->Options().visible);
  EXPECT_EQ(net.FindRoom("Room_Duel")->Scene(), "RaceScene");
}

std::vector<std::string> Counting(std::initializer_list<int> seconds) {
  std::vector<std::string> texts;
  for (int s : seconds) texts.push_back("Game starting in " + std::to_string(s) + " seconds...");
  return texts;
}

// 2.5 seconds is counted as three whole ones, so 3 * 51 = 153 frames, and 10 seconds takes 10 * 51
// = 510. Zero and -1 close the room in the join's own frame, leaving the join's text as the sole
// entry.
INSTANTIATE_TEST_SUITE_P(
    Lengths, CountdownTable,
    // A second of waiting takes 51 frames of 0.02 s: a float 0.02 is a hair less.
    ::testing::Values(CountdownCase{2.5f, Counting({3, 2, 1}), 153},
                      CountdownCase{10.0f, Counting({10, 9, 8, 7, 6, 5, 4, 3, 2, 1}), 510},
                      CountdownCase{0.0f, {"Joined Duel. Players: 1/10"}, 0},
                      CountdownCase{-1.0f, {"Joined Duel. Players: 1/10"}, 0}));

// ---- room list ----

struct ListCase {
  const char* what;
  std::vector<RoomListEntry> rooms;
  std::string race, arena, any;  // the three count labels
};

// The room's own maximum is fixed at 10, so a label ending in /8 or /300 shows that the figure
// comes from the mode and not from the room.
RoomListEntry Listed(const char* name, uint32_t players, bool open = true, bool visible = true, bool removed = false) {
  return RoomListEntry{name, players, 10, open, visible, removed, {}};
}

TEST_F(MatchWorld, EachModeCountsTheOpenVisibleRoomsOfOneReportWhoseNameHoldsIt) {
  UseMenu({Mode("Race", "RaceScene", 2, 10), Mode("Arena", "ArenaScene", 2, 8), Mode("", "MapA", 2, 300)});
  Device& a = Player("a");
  // The cases run in order on one menu, so a count left over from the report before would show. In
  // the first, "Room_Race2" holds "Race" as well, giving 3 + 2 = 5; in "mode missing", Race must
  // fall back to 0.
  const ListCase cases[] = {
      {"substring", {Listed("Room_Race2", 3), Listed("Room_Race", 2)}, "Players: 5/10", "Players: 0/8", "Players: 5/300"},
      {"case-sensitive", {Listed("Room_race", 3)}, "Players: 0/10", "Players: 0/8", "Players: 3/300"},
      {"removed", {Listed("Room_Race", 3, true, true, true), Listed("Room_Arena", 1)}, "Players: 0/10", "Players: 1/8", "Players: 1/300"},
      {"closed", {Listed("Room_Race", 3, false)}, "Players: 0/10", "Players: 0/8", "Players: 0/300"},
      {"invisible", {Listed("Room_Race", 3, true, false)}, "Players: 0/10", "Players: 0/8", "Players: 0/300"},
      {"mode missing", {Listed("Room_Arena", 4)}, "Players: 0/10", "Players: 4/8", "Players: 4/300"},
      {"empty report", {}, "Players: 0/10", "Players: 0/8", "Players: 0/300"},
  };
  for (const ListCase& c : cases) {
    // The report is handed straight to the front end through the listener interface, so no such
    // rooms need exist. No frame is stepped before the labels are read, so no list from the server
    // can come between.
    net.Devices().With(a, [&] { static_cast<RoomClientListener&>(Match(a)).OnRoomList(c.rooms); });
    EXPECT_EQ(LabelOf(a, "Count0").Text(), c.race) << c.what;
    EXPECT_EQ(LabelOf(a, "Count1").Text(), c.arena) << c.what;
    EXPECT_EQ(LabelOf(a, "Count2").Text(), c.any) << c.what;
  }
}

TEST_F(MatchWorld, TheLobbyShowsHowManyWaitInEachMode) {
  UseMenu({Mode("Race", "RaceScene", 3), Mode("Arena", "ArenaScene")});
  Device& a = Player("a");
  Device& b = Player("b");
  Click(a, 0);
  // B has clicked nothing: its count comes from the server's room list, which takes some frames to
  // arrive.
  ASSERT_TRUE(net.RunUntil([&] { return LabelOf(b, "Count0").Text() == "Players: 1/10"; }, 50));
  EXPECT_EQ(LabelOf(b, "Count1").Text(), "Players: 0/10");
}

// ---- whole runs ----

TEST_F(MatchWorld, TwoPlayersGoFromTheirClicksToTheLoadedScene) {
  UseMenu({Mode("Race", "RaceScene", 2, 10, 2.5f), Mode("Arena", "ArenaScene")});
  Device& a = Player("a");
  Device& b = Player("b");
  EXPECT_EQ(Status(a), "Connected to server!");
  Click(a, 0);
  EXPECT_EQ(Status(a), "Joining Race room...");
  EXPECT_TRUE(StartingShown(a));
  EXPECT_EQ(LabelOf(a, "StartingText").Text(), "Waiting for players... (2 required, 10 max)");
  ASSERT_TRUE(WaitInRoom(a, "Room_Race"));
  EXPECT_EQ(Status(a), "Joined Race. Players: 1/10");
  // One player of the two required is not enough to start the count.
  EXPECT_FALSE(Match(a).CountdownStarted());

  Click(b, 0);
  ASSERT_TRUE(WaitInRoom(b, "Room_Race"));
  net.Step(2);
  // The recorder hears the join just after the front end, so the countdown text here means that
  // the join report itself started the count. 2.5 seconds is shown as 3.
  EXPECT_EQ(Recorded(b).back(), "joined: Game starting in 3 seconds...");
  EXPECT_EQ(Recorded(a).back(), "player joined: Game starting in 3 seconds...");
  EXPECT_EQ(LabelOf(a, "StartingText").Text(), "Game starting in 3 seconds...");

  ASSERT_TRUE(WaitScene({&a, &b}, "RaceScene", 200));
  const Room* room = net.FindRoom("Room_Race");
  EXPECT_FALSE(room->Options().open);
  EXPECT_FALSE(room->Options().visible);
  EXPECT_EQ(room->PlayerCount(), 2u);
  EXPECT_EQ(room->Scene(), "RaceScene");
}

// A started match closes its room and a full one takes nobody: the click goes on to the
// mode's next room, where the next players meet, and the room list counts them all.
TEST_F(MatchWorld, WhileTheModesRoomIsClosedOrFullTheClickGoesToItsNextRoom) {
  // Two is both the required number and the maximum, so a second player fills the room and starts
  // its one-second countdown.
  UseMenu({Mode("Race", "RaceScene", 2, 2, 1.0f)});
  Device& a = Player("a");
  Device& b = Player("b");
  Click(a, 0);
  ASSERT_TRUE(WaitInRoom(a, "Room_Race"));
  Click(b, 0);
  ASSERT_TRUE(WaitInRoom(b, "Room_Race"));
  ASSERT_TRUE(WaitScene({&a, &b}, "RaceScene", 200));  // closed now

  Device& c = Player("c");
  Device& d = Player("d");
  Device& e = Player("e");
  Click(c, 0);
  // C is turned away from the closed first room and goes on to the next number without a second
  // click.
  ASSERT_TRUE(WaitInRoom(c, "Room_Race_2"));
  EXPECT_EQ(Status(c), "Joined Race. Players: 1/2");
  Click(d, 0);
  ASSERT_TRUE(WaitInRoom(d, "Room_Race_2"));
  Click(e, 0);  // Room_Race is closed and Room_Race_2 full (or closed once its match starts)
  ASSERT_TRUE(WaitInRoom(e, "Room_Race_3"));
}

TEST_F(MatchWorld, ThreeRequiredWaitForTheThirdAndTheMaximumIsOneByte) {
  UseMenu({Mode("Trio", "ArenaScene", 3, 300, 1.0f)});
  Device& a = Player("a");
  Device& b = Player("b");
  Device& c = Player("c");
  Click(a, 0);
  ASSERT_TRUE(WaitInRoom(a, "Room_Trio"));
  Click(b, 0);
  ASSERT_TRUE(WaitInRoom(b, "Room_Trio"));
  // A one-second countdown takes 51 frames, so 60 would be enough for one started too early to
  // load the scene.
  net.Step(60);
  EXPECT_FALSE(Match(a).CountdownStarted());
  EXPECT_EQ(Status(a), "Player joined Trio. Players: 2/300");
  // The room option holds one byte: 300 - 256 = 44. The status line still shows the mode's own
  // 300.
  EXPECT_EQ(net.FindRoom("Room_Trio")->Options().maxPlayers, 44);
  Click(c, 0);
  ASSERT_TRUE(WaitScene({&a, &b, &c}, "ArenaScene", 150));
}

TEST_F(MatchWorld, ALeaveAboveTheRequiredCountKeepsTheCountdownOneBelowStopsIt) {
  // Ten seconds, or 510 frames, leaves room for two players to move on while the count is still
  // running.
  UseMenu({Mode("Race", "RaceScene", 2, 10, 10.0f), Mode("Arena", "ArenaScene")});
  Device& a = Player("a");
  Device& b = Player("b");
  Device& c = Player("c");
  for (Device* d : {&a, &b, &c}) {
    Click(*d, 0);
    ASSERT_TRUE(WaitInRoom(*d, "Room_Race"));
  }
  net.Step(5);
  ASSERT_TRUE(Match(a).CountdownStarted());

  // C moves on to another mode: two remain, enough.
  Click(c, 1);
  EXPECT_EQ(Status(c), "Leaving Room_Race...");
  ASSERT_TRUE(WaitInRoom(c, "Room_Arena"));
  net.Step(3);
  EXPECT_TRUE(Match(a).CountdownStarted());
  // The count runs on the master and on the other player alike, so both are checked.
  EXPECT_TRUE(Match(b).CountdownStarted());

  // B goes too: A is alone and waits again.
  Click(b, 1);
  ASSERT_TRUE(WaitInRoom(b, "Room_Arena"));
  net.Step(3);
  EXPECT_FALSE(Match(a).CountdownStarted());
  EXPECT_EQ(Status(a), "Waiting for players...");
  EXPECT_TRUE(StartingShown(a));
  EXPECT_EQ(LabelOf(a, "StartingText").Text(), "Waiting for players... (2 required, 10 max)");
  // Longer than the 510 frames of a full countdown: a count that was still running would have
  // loaded the scene by now.
  net.Step(600);
  EXPECT_EQ(a.Scenes().ActiveSceneName(), "MatchMenu");
  EXPECT_TRUE(net.FindRoom("Room_Race")->Options().open);
}

TEST_F(MatchWorld, AClickInsideARoomLeavesItThenJoinsTheClickedModesRoom) {
  UseMenu({Mode("Race", "RaceScene", 2, 10)});
  Device& a = Player("a");
  Click(a, 0);
  ASSERT_TRUE(WaitInRoom(a, "Room_Race"));
  Recorded(a).clear();
  Click(a, 0);
  EXPECT_EQ(Status(a), "Leaving Room_Race...");
  // The flag spans the gap between leaving and joining; the join itself has to wait until the
  // client is back on the master server.
  EXPECT_TRUE(Match(a).WaitingForNewRoom());
  ASSERT_TRUE(net.RunUntil([&] { return Recorded(a).size() >= 3; }, 50));
  // The order shows the path of the click: the room is left, the master-ready report sends the new
  // join, and the join clears the flag.
  EXPECT_EQ(Recorded(a), (std::vector<std::string>{"left: Left room.", "master ready: Joining Race room...",
                                                   "joined: Joined Race. Players: 1/10"}));
  EXPECT_FALSE(Match(a).WaitingForNewRoom());
}

// ---- the random map ----

TEST_F(MatchWorld, ARandomMapIsPreviewedOnTheMasterOnlyWithItsFirstEntrysPicture) {
  // MapA stands in the list twice but there are two pictures, so entry 2 has none at its own
  // index. The picture is found by the first entry with the same scene name: index 0,
  // "pictures/a.png".
  UseMenu({Mode("Random", "", 2, 10, 1.0f) +
           R"(, "matchType": 1, "randomScenes": ["MapA", "MapB", "MapA"], "randomSceneImages": ["pictures/a.png", "pictures/b.png"])"});
  Device& a = Player("a");
  Device& b = Player("b");
  a.GetRandom().InjectInt(2);  // the second MapA: its picture is the first one's
  Click(a, 0);
  ASSERT_TRUE(WaitInRoom(a, "Room_Random"));
  Click(b, 0);
  ASSERT_TRUE(net.RunUntil([&] { return PreviewShown(a); }, 120));
  PanelGroup& group = *Match(a).previewCanvasGroup;
  EXPECT_EQ(Match(a).randomPreviewText->Text(), "Selected Map: MapA");
  EXPECT_EQ(Match(a).randomPreviewImage->picture.path, "pictures/a.png");
  // The fade adds 0.02 a frame over one second: 0.02 on the first frame, 0.52 after 25 more, and
  // then 1.02, which is held at exactly 1.
  EXPECT_NEAR(group.alpha, 0.02f, 1e-4f);
  net.Step(25);
  EXPECT_NEAR(group.alpha, 0.52f, 1e-3f);
  net.Step(25);
  EXPECT_EQ(group.alpha, 1.0f);
  // B sees no preview and learns the map when the room's scene loads.
  EXPECT_FALSE(PreviewShown(b));
  EXPECT_EQ(a.Scenes().ActiveSceneName(), "MatchMenu");
  // One second of fade, three of preview, then the load.
  ASSERT_TRUE(WaitScene({&a, &b}, "MapA", 160));
}

// ---- the mended faults ----

TEST_F(MatchWorld, ReportsBeforeAnyClickAreIgnoredWhenABattleReturnsTheRoomToTheMenu) {
  UseMenu({Mode("Race", "RaceScene")});
  Device& a = net.AddDevice("a");
  Device& b = net.AddDevice("b");
  for (Device* d : {&a, &b}) {
    net.Devices().LoadScene(*d, "Battle");
    // Battle has no front end to turn scene sync on, so the test does it; the room's return to the
    // menu relies on it.
    NetHarness::Net(*d).EnableAutomaticSceneSync();
  }
  ASSERT_TRUE(net.PutInRoom({&a, &b}, "Room_Race"));
  // The master sends the room back to the menu; everyone's front end leaves on its first
  // frame, and B's hears A leave before its own first frame, before any click.
  ASSERT_TRUE(net.LoadSceneForRoom(a, "MatchMenu"));
  ASSERT_TRUE(net.RunUntil([&] { return Client(a).State() == ClientState::InLobby && Client(b).State() == ClientState::InLobby; }, 50));
  // Nothing follows the colon because the status line was still blank: the report reached B before
  // its front end had written anything.
  EXPECT_NE(std::find(Recorded(b).begin(), Recorded(b).end(), "player left: "), Recorded(b).end());
  EXPECT_EQ(a.Logs().Count(LogLevel::Error), 0);
  EXPECT_EQ(b.Logs().Count(LogLevel::Error), 0);
  EXPECT_EQ(Status(b), "Connected to server!");
}

TEST_F(MatchWorld, AMasterWhoMovesOnDuringThePreviewLoadsNothing) {
  UseMenu({Mode("Random", "", 2, 10, 1.0f) + R"(, "matchType": 1, "randomScenes": ["MapA", "MapB"])",
           Mode("Race", "RaceScene", 2, 10)});
  Device& a = Player("a");
  Device& b = Player("b");
  Click(a, 0);
  ASSERT_TRUE(WaitInRoom(a, "Room_Random"));
  Click(b, 0);
  ASSERT_TRUE(net.RunUntil([&] { return PreviewShown(a); }, 120));
  // Puts the click about at the end of the one-second fade, with most of the three-second preview
  // still to run.
  net.Step(50);
  Click(a, 1);
  ASSERT_TRUE(WaitInRoom(a, "Room_Race"));
  EXPECT_FALSE(PreviewShown(a));
  // Six seconds outlasts what remained of the preview, so a load still pending would have
  // happened. B, alone in the old room, stays in the menu too.
  net.Step(300);
  EXPECT_EQ(a.Scenes().ActiveSceneName(), "MatchMenu");
  EXPECT_EQ(b.Scenes().ActiveSceneName(), "MatchMenu");
  EXPECT_TRUE(InRoom(a, "Room_Race"));
}

// ---- the cancel, a join with no answer, a lost connection ----

TEST_F(MatchWorld, TheCancelLeavesTheRoomOrTheJoinOnItsWayAndTheMenuIsReadyAgain) {
  UseMenu({Mode("Race", "RaceScene", 2, 10)});
  Device& a = Player("a");
  Click(a, 0);
  ASSERT_TRUE(WaitInRoom(a, "Room_Race"));
  net.On(a, [&] { Match(a).CancelWaiting(); });
  EXPECT_FALSE(StartingShown(a));
  ASSERT_TRUE(net.RunUntil([&] { return Client(a).State() == ClientState::InLobby; }, 50));
  EXPECT_EQ(Status(a), "Connected to server!");
  EXPECT_EQ(net.FindRoom("Room_Race"), nullptr) << "the room went with its only player";

  // Cancelled in the frame of the click: the room the join lands in is left at once.
  Click(a, 0);
  // Makes sure the cancel meets a join on its way and not a room already entered, which the first
  // half covered.
  ASSERT_EQ(Client(a).State(), ClientState::Joining);
  net.On(a, [&] { Match(a).CancelWaiting(); });
  ASSERT_TRUE(net.RunUntil([&] { return Client(a).State() == ClientState::InLobby; }, 100));
  EXPECT_EQ(net.FindRoom("Room_Race"), nullptr);
  // The cancel also forgets the chosen mode, so a later report has no mode to act on.
  EXPECT_EQ(Match(a).SelectedMode(), nullptr);
  EXPECT_FALSE(StartingShown(a));
}

TEST_F(MatchWorld, AJoinWithNoAnswerIsGivenUpAndSaidAndItsLateRoomLeft) {
  UseMenu({Mode("Race", "RaceScene", 2, 10)});
  Device& a = Player("a");
  // Paused before the click, so the join can get no answer while the front end's own timeout runs.
  net.SetPaused(a, true);
  Click(a, 0);
  // Seconds turned into frames of 0.02. Stopping five short shows that the join is not given up
  // early, and the 20 frames after that cover the rounding.
  const int frames = static_cast<int>(MatchStartButton::kJoinTimeoutSeconds / 0.02f);
  net.Step(frames - 5);
  EXPECT_EQ(Status(a), "Joining Race room...");
  ASSERT_TRUE(net.RunUntil([&] { return Status(a) == "No answer from the server: could not join Race room."; }, 20));
  EXPECT_FALSE(StartingShown(a));
  // The answer held back now arrives and puts A in a room it has given up, which the front end
  // must leave by itself.
  net.SetPaused(a, false);
  ASSERT_TRUE(net.RunUntil([&] { return Client(a).State() == ClientState::InLobby; }, 200));
  EXPECT_EQ(net.FindRoom("Room_Race"), nullptr) << "the join that came late was left";
}

TEST_F(MatchWorld, AMenuReachedAlreadyConnectedSaysSoAndListsTheRoomsAgain) {
  UseMenu({Mode("Race", "RaceScene", 2, 10)});
  Device& a = Player("a");
  Device& b = Player("b");
  Click(b, 0);
  ASSERT_TRUE(WaitInRoom(b, "Room_Race"));
  // The new front end starts with a client that is already in the lobby, so its status must come
  // from the client's present state. Its count labels are new too and need a fresh room list.
  net.Devices().LoadScene(a, "MatchMenu");  // a comes back to the menu still in the lobby
  net.Step();
  EXPECT_EQ(Status(a), "Connected to server!");
  ASSERT_TRUE(net.RunUntil([&] { return LabelOf(a, "Count0").Text() == "Players: 1/10"; }, 50));
}

TEST_F(MatchWorld, AClickWhileTheLobbyIsBeingJoinedJoinsTheRoomOnceItIs) {
  UseMenu({Mode("Race", "RaceScene", 2, 10)});
  Device& a = Player("a");
  // Joining the lobby again brings back the short state in which the client is connected but
  // cannot yet join a room.
  net.On(a, [&] { Client(a).JoinLobby(); });
  ASSERT_EQ(Client(a).State(), ClientState::JoiningLobby);
  Click(a, 0);
  // The connecting text belongs to a client with no connection; here the click is kept until the
  // lobby is reached.
  EXPECT_NE(Status(a), "Connecting to server...");
  EXPECT_TRUE(WaitInRoom(a, "Room_Race"));
}

TEST_F(MatchWorld, ALostConnectionStopsTheCountdownAndTheStatusNoLongerSaysConnected) {
  UseMenu({Mode("Race", "RaceScene", 2, 10, 5.0f)});
  Device& a = Player("a");
  Device& b = Player("b");
  Click(a, 0);
  ASSERT_TRUE(WaitInRoom(a, "Room_Race"));
  Click(b, 0);
  // Both devices must be counting before the server goes, or the checks below would pass without a
  // countdown to stop.
  ASSERT_TRUE(net.RunUntil([&] { return Match(a).CountdownStarted() && Match(b).CountdownStarted(); }, 50));
  net.Server().Shutdown();
  ASSERT_TRUE(net.RunUntil([&] { return !Client(a).IsConnected() && !Client(b).IsConnected(); }, 50));
  net.Step();
  for (Device* d : {&a, &b}) {
    EXPECT_EQ(Status(*d), "Ready to connect.");
    EXPECT_FALSE(Match(*d).CountdownStarted());
    EXPECT_FALSE(StartingShown(*d));
  }
  // Six seconds is longer than the five of the countdown, so one that had survived the loss would
  // have tried to load by now.
  net.Step(6 * 50);
  EXPECT_EQ(a.Scenes().ActiveSceneName(), "MatchMenu") << "no load without a room";
}

}  // namespace
}  // namespace redline::testing
