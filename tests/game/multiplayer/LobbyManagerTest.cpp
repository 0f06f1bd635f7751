// The lobby front end: the join button after the lobby, any open room or a numbered new one,
// the panel's counts, the master's countdown and load, and what leaving and disconnecting do.
#include <gtest/gtest.h>

#include "FrontEndWorld.h"
#include "multiplayer/LobbyManager.h"
#include "multiplayer/NumberedRoomName.h"

namespace redline::testing {
namespace {

struct LobbyWorld : FrontEndWorld {
  LobbyWorld() {
    Scene("Lobby", Widget("Join", "Button", R"({"interactable": false})") + ", " + Widget("Info", "Label") + ", " +
                       R"({"id": "o_Panel", "name": "Panel"}, {"name": "Lobby", "components": [{"type": "LobbyManager", "fields": {
                 "joinButton": )" + RefTo("Join") + R"(, "lobbyPanel": )" + ObjectRef("Panel") + R"(, "lobbyInfoText": )" +
                       RefTo("Info") + R"(}}]})");
    Destinations({"Map1"});
  }

  // A device in the lobby scene, stepped until the join button is offered.
  Device& Player(const std::string& name) {
    Device& d = Show(name, "Lobby");
    EXPECT_TRUE(net.RunUntil([&] { return Usable(d, "Join"); }, 50));
    return d;
  }
  // Clicks join and waits until the device is in a room.
  void Join(Device& d) {
    Click(d, "Join");
    ASSERT_TRUE(WaitInRoom(d));
    net.Step();
  }
  static LobbyManager& Manager(Device& d) { return *Harness::Find<LobbyManager>(d); }
  static std::string Info(int players, const std::string& last) {
    return "Max Players: 10\nCurrent Players: " + std::to_string(players) + "\n" + last;
  }
  static const std::vector<std::string> kLogs;
};

const std::vector<std::string> LobbyWorld::kLogs{"Connected to", "Joined", "Join Button", "Failed to join", "Player"};

TEST_F(LobbyWorld, TheFirstPlayerCreatesANumberedRoomAndWaitsForOneMore) {
  Device& a = Show("a", "Lobby");
  a.GetRandom().InjectInt(4321);
  net.Step();
  EXPECT_FALSE(Shown(a, "Panel"));
  ASSERT_TRUE(net.RunUntil([&] { return Usable(a, "Join"); }, 50));
  Click(a, "Join");
  EXPECT_FALSE(Usable(a, "Join"));
  EXPECT_TRUE(Shown(a, "Panel"));
  EXPECT_EQ(Text(a, "Info"), "Connecting to room...");
  ASSERT_TRUE(WaitInRoom(a));
  EXPECT_EQ(Client(a).Room()->Name(), "Room_4321");
  EXPECT_EQ(Client(a).Room()->MaxPlayers(), 10);
  EXPECT_EQ(Lines(a, kLogs), (std::vector<std::string>{"Connected to Vorrel Master Server", "Joined Lobby",
                                                       "Join Button Clicked",
                                                       "Failed to join random room, creating a new one",
                                                       "Joined Room: Room_4321"}));
  EXPECT_EQ(Text(a, "Info"), Info(1, "Waiting for 1 more player(s)..."));
  EXPECT_TRUE(NetHarness::Net(a).AutomaticSceneSync());
}

TEST_F(LobbyWorld, TheMasterCountsDownInWholeSecondsThenClosesTheRoomAndEveryoneLoads) {
  Device& a = Player("a");
  Device& b = Player("b");
  Join(a);
  Join(b);
  EXPECT_EQ(Client(b).Room()->Name(), Client(a).Room()->Name());
  EXPECT_TRUE(Manager(a).IsCountingDown());
  EXPECT_FALSE(Manager(b).IsCountingDown());
  EXPECT_EQ(Lines(a, {"Player entered"}), std::vector<std::string>{"Player entered room. Total players: 2"});
  EXPECT_EQ(Text(a, "Info"), Info(2, "Starting in 20 seconds..."));
  // The other shows a count of its own from the same moment, which loads nothing.
  EXPECT_EQ(Text(b, "Info"), Info(2, "Starting in 20 seconds..."));
  net.Step(50);
  EXPECT_EQ(Text(a, "Info"), Info(2, "Starting in 19 seconds..."));
  EXPECT_EQ(Text(b, "Info"), Info(2, "Starting in 19 seconds..."));
  EXPECT_FALSE(Manager(b).IsCountingDown());

  net.Step(940);
  EXPECT_EQ(Text(a, "Info"), Info(2, "Starting in 1 seconds..."));
  EXPECT_TRUE(Client(a).Room()->IsOpen());
  // The load begins in the frame the timer reaches 0, with the room closed but listed.
  ASSERT_TRUE(WaitScene({&a}, "Map1", 15));
  EXPECT_FALSE(Client(a).Room()->IsOpen());
  EXPECT_TRUE(Client(a).Room()->IsVisible());
  ASSERT_TRUE(WaitScene({&a, &b}, "Map1", 10));
}

TEST_F(LobbyWorld, FallingToOnePlayerStopsAndResetsTheCountAndANewMasterWaitsForAnotherEntry) {
  Device& a = Player("a");
  Device& b = Player("b");
  Device& c = Player("c");
  Join(a);
  Join(b);
  net.Step(100);
  ASSERT_TRUE(Manager(a).IsCountingDown());
  Join(c);
  // C leaving leaves two: the count goes on.
  On(c, [&] { Client(c).LeaveRoom(); });
  net.Step(3);
  EXPECT_TRUE(Manager(a).IsCountingDown());
  EXPECT_EQ(Lines(a, {"Player left"}), std::vector<std::string>{"Player left room. Total players: 2"});
  // B leaving leaves A alone: stopped and back at 20 seconds.
  On(b, [&] { Client(b).LeaveRoom(); });
  net.Step(3);
  EXPECT_FALSE(Manager(a).IsCountingDown());
  EXPECT_EQ(Manager(a).CountdownTimer(), 20.0f);
  EXPECT_EQ(Text(a, "Info"), Info(1, "Waiting for 1 more player(s)..."));

  // B and C come back (to the lobby, then the room); then the master A leaves mid-count.
  ASSERT_TRUE(net.RunUntil(
      [&] { return Client(b).State() == ClientState::InLobby && Client(c).State() == ClientState::InLobby; }, 50));
  On(b, [&] { Client(b).JoinRoom(Client(a).Room()->Name()); });
  ASSERT_TRUE(WaitInRoom(b));
  On(c, [&] { Client(c).JoinRoom(Client(a).Room()->Name()); });
  ASSERT_TRUE(WaitInRoom(c));
  net.Step(3);
  ASSERT_TRUE(Manager(a).IsCountingDown());
  On(a, [&] { Client(a).LeaveRoom(); });
  ASSERT_TRUE(net.RunUntil([&] { return Client(b).IsMaster(); }, 10));
  EXPECT_FALSE(Manager(a).IsCountingDown());  // not carried into A's next room
  net.Step(25 * 50);
  EXPECT_FALSE(Manager(b).IsCountingDown());
  EXPECT_EQ(SceneOf(b), "Lobby");
  // An entry while B is master starts B's count.
  Device& d = Player("d");
  Join(d);
  EXPECT_TRUE(Manager(b).IsCountingDown());
  ASSERT_TRUE(WaitScene({&b, &c, &d}, "Map1", 21 * 50));
}

TEST_F(LobbyWorld, ALostConnectionIsLoggedAndBringsBackTheStartView) {
  Device& a = Player("a");
  Join(a);
  On(a, [&] { Client(a).Disconnect(); });
  ASSERT_TRUE(net.RunUntil([&] { return Client(a).State() == ClientState::Disconnected; }, 10));
  net.Step();
  EXPECT_TRUE(a.Logs().Contains(LogLevel::Warning, "Disconnected from Vorrel: ClientDisconnect"));
  EXPECT_FALSE(Shown(a, "Panel"));
  EXPECT_TRUE(Usable(a, "Join"));
  EXPECT_FALSE(Manager(a).HasJoinedRoom());
}

TEST(NumberedRoomNameTest, NumbersRunFrom1000To9998) {
  Harness h;
  Device& d = h.AddDevice();
  d.GetRandom().InjectInts({-5, 1000, 5000, 9998, 9999, 100000});
  std::vector<std::string> names;
  h.With(d, [&] {
    for (int i = 0; i < 6; ++i) names.push_back(NumberedRoomName::Draw());
  });
  EXPECT_EQ(names, (std::vector<std::string>{"Room_1000", "Room_1000", "Room_5000", "Room_9998", "Room_9998",
                                             "Room_9998"}));
}

}  // namespace
}  // namespace redline::testing
