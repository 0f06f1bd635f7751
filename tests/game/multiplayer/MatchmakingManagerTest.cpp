// Matchmaking by the lobby-listed room property "mode": the fade, the random join of the mode's
// rooms or the creation of one, the 20-second count on every client and the master's load.
#include <gtest/gtest.h>

#include "FrontEndWorld.h"
#include "multiplayer/MatchmakingManager.h"
#include "ui/PanelGroup.h"

namespace redline::testing {
namespace {

struct MatchmakingWorld : FrontEndWorld {
  explicit MatchmakingWorld(float fadeDuration = 0.5f) {
    Scene("Modes", Widget("Mode1", "Button") + ", " + Widget("Mode2", "Button") + ", " + Widget("Status", "Label") +
                       ", " + R"({"id": "o_Fade", "name": "Fade"}, {"name": "Matchmaking", "components": [
                 {"type": "MatchmakingManager", "fields": {"playMode1Button": )" +
                       RefTo("Mode1") + R"(, "playMode2Button": )" + RefTo("Mode2") + R"(, "statusText": )" +
                       RefTo("Status") + R"(, "fadePanel": )" + ObjectRef("Fade") + R"(, "fadeDuration": )" +
                       std::to_string(fadeDuration) + R"(}}, {"type": "LabelRecorder"}]})");
    Destinations({"GameMap_Mode1", "GameMap_Mode2"});
  }

  // A device in the menu, stepped until the buttons are offered.
  Device& Player(const std::string& name) {
    Device& d = Show(name, "Modes");
    // The buttons start usable in the scene data: wait for the front end's own word.
    EXPECT_TRUE(net.RunUntil([&] { return Text(d, "Status") == "Connected! Choose a mode."; }, 50));
    return d;
  }
  static MatchmakingManager& Manager(Device& d) { return *Harness::Find<MatchmakingManager>(d); }
  static float FadeAlpha(Device& d) { return Harness::FindObject(d, "Fade")->GetComponent<PanelGroup>()->alpha; }
};

TEST_F(MatchmakingWorld, TheFirstCreatesTheModesRoomTheNextJoinItAndTheMasterLoadsAfterTwentySeconds) {
  Device& a = Show("a", "Modes");
  net.Step();
  EXPECT_EQ(Text(a, "Status"), "Connecting to server...");
  EXPECT_FALSE(Usable(a, "Mode1"));
  EXPECT_FALSE(Usable(a, "Mode2"));
  EXPECT_FALSE(Shown(a, "Fade"));
  ASSERT_TRUE(net.RunUntil([&] { return Usable(a, "Mode1") && Usable(a, "Mode2"); }, 50));
  EXPECT_EQ(Text(a, "Status"), "Connected! Choose a mode.");
  EXPECT_EQ(Client(a).State(), ClientState::OnMaster);  // no lobby

  Click(a, "Mode1");
  EXPECT_TRUE(Shown(a, "Fade"));
  EXPECT_FLOAT_EQ(FadeAlpha(a), 0.02f / 0.5f);  // the panel had no group: one added at 0
  net.Step(10);
  EXPECT_GT(FadeAlpha(a), 0.4f);
  EXPECT_LT(FadeAlpha(a), 1.0f);
  EXPECT_EQ(Text(a, "Status"), "Connected! Choose a mode.");
  ASSERT_TRUE(WaitInRoom(a));
  EXPECT_EQ(FadeAlpha(a), 1.0f);
  EXPECT_EQ(Recorded(a), (std::vector<std::string>{"master ready: Connected! Choose a mode.",
                                                   "random failed: No Mode1 room found. Creating one...",
                                                   "created: No Mode1 room found. Creating one...",
                                                   "joined: In Mode1 room (1/10)"}));
  const CurrentRoom& room = *Client(a).Room();
  EXPECT_EQ(room.MaxPlayers(), 10);
  EXPECT_EQ(room.Properties().at("mode").AsString(), "Mode1");
  EXPECT_EQ(room.LobbyProperties(), std::vector<std::string>{"mode"});
  net.Step(60);
  EXPECT_FALSE(Manager(a).IsCountdownRunning());

  Device& b = Player("b");
  Device& c = Player("c");
  Click(b, "Mode1");
  ASSERT_TRUE(WaitInRoom(b));
  EXPECT_EQ(Client(b).Room()->Name(), room.Name());
  net.Step();
  EXPECT_EQ(Text(a, "Status"), "Starting in 20s... (2/10)");
  EXPECT_EQ(Text(b, "Status"), "Starting in 20s... (2/10)");
  EXPECT_TRUE(Manager(b).IsCountdownRunning());

  // A third joins and leaves during the count: nothing changes, A's count still decides.
  Click(c, "Mode1");
  ASSERT_TRUE(WaitInRoom(c));
  EXPECT_EQ(Client(c).Room()->Name(), room.Name());
  net.Step(2);
  EXPECT_EQ(Text(c, "Status"), "Starting in 20s... (3/10)");
  On(c, [&] { Client(c).LeaveRoom(); });
  ASSERT_TRUE(net.RunUntil([&] { return !InRoom(c); }, 10));
  net.Step(60);
  EXPECT_TRUE(Manager(a).IsCountdownRunning());
  EXPECT_EQ(SceneOf(a), "Modes");
  // Twenty steps of one second (51 frames of 0.02 s each) after A saw B.
  ASSERT_TRUE(WaitScene({&a, &b}, "GameMap_Mode1", 20 * 51));
  EXPECT_EQ(SceneOf(c), "Modes");
  // The room stays open and visible.
  EXPECT_TRUE(Client(a).Room()->IsOpen());
  EXPECT_TRUE(Client(a).Room()->IsVisible());
}

TEST_F(MatchmakingWorld, AModeOnlyJoinsRoomsOfThatModeNeverRoomsWithoutTheProperty) {
  Device& other = net.AddDevice("other");
  ASSERT_TRUE(net.PutInRoom({&other}, "Room_Plain"));
  Device& a = Player("a");
  Device& b = Player("b");
  Click(a, "Mode1");
  ASSERT_TRUE(WaitInRoom(a));
  Click(b, "Mode2");
  ASSERT_TRUE(WaitInRoom(b));
  EXPECT_NE(Client(b).Room()->Name(), Client(a).Room()->Name());
  EXPECT_NE(Client(b).Room()->Name(), "Room_Plain");
  EXPECT_EQ(Client(b).Room()->Properties().at("mode").AsString(), "Mode2");
  EXPECT_EQ(Text(b, "Status"), "In Mode2 room (1/10)");
  EXPECT_EQ(net.FindRoom("Room_Plain")->PlayerCount(), 1u);
}

TEST_F(MatchmakingWorld, AnyMaximumMatchesAndAFullRoomLoadsAtTheNextStep) {
  // The host makes a two-player room of the mode itself, then clicks the mode while inside it:
  // the join is refused, but the click still chooses the scene it will load.
  Device& host = Player("host");
  RoomSettings small;
  small.maxPlayers = 2;
  small.properties["mode"] = Value("Mode2");
  small.lobbyProperties = {"mode"};
  On(host, [&] { Client(host).CreateRoom("Room_Small", small); });
  ASSERT_TRUE(WaitInRoom(host));
  Click(host, "Mode2");
  net.Step(30);
  EXPECT_EQ(Text(host, "Status"), "Joining a Mode2 room...");
  EXPECT_EQ(Manager(host).SelectedScene(), "GameMap_Mode2");

  Device& a = Player("a");
  Click(a, "Mode2");
  ASSERT_TRUE(WaitInRoom(a));
  EXPECT_EQ(Client(a).Room()->Name(), "Room_Small");
  net.Step();
  EXPECT_EQ(Text(host, "Status"), "Starting in 20s... (2/10)");
  EXPECT_EQ(Text(a, "Status"), "Starting in 20s... (2/10)");
  // Full at the first one-second step: the master loads then, not at once.
  net.Step(45);
  EXPECT_EQ(SceneOf(host), "Modes");
  ASSERT_TRUE(WaitScene({&host, &a}, "GameMap_Mode2", 15));
}

struct InstantFade : MatchmakingWorld {
  InstantFade() : MatchmakingWorld(0.0f) {}
};

TEST_F(InstantFade, AFadeOfZeroShowsThePanelAtOnceAndJoinsInTheSameFrame) {
  Device& a = Player("a");
  Click(a, "Mode1");
  EXPECT_EQ(FadeAlpha(a), 1.0f);
  EXPECT_EQ(Text(a, "Status"), "Joining a Mode1 room...");
  EXPECT_EQ(Client(a).State(), ClientState::Joining);
}

TEST_F(MatchmakingWorld, StartedWhileConnectedItOffersTheModesAtOnce) {
  Device& a = net.AddDevice("a");
  On(a, [&] { Client(a).Connect(); });
  ASSERT_TRUE(net.RunUntil([&] { return Client(a).State() == ClientState::OnMaster; }, 20));
  net.Devices().LoadScene(a, "Modes");
  net.Step();
  EXPECT_TRUE(Usable(a, "Mode1"));
  EXPECT_EQ(Text(a, "Status"), "Connected! Choose a mode.");
  EXPECT_FALSE(a.Logs().Contains(LogLevel::Warning, "refused"));
}

}  // namespace
}  // namespace redline::testing
