// The simple front ends and helpers: the create-room panel and the master's start, the quick
// match, the connect button's logs, and the network manager kept across scenes.
#include <gtest/gtest.h>

#include "FrontEndWorld.h"
#include "multiplayer/ConnectOnClick.h"
#include "multiplayer/MyNetworkManager.h"
#include "multiplayer/RoomManagerUI.h"
#include "net/views/NetworkView.h"
#include "ui/InputField.h"

namespace redline::testing {
namespace {

// Two scenes built on the shared front-end world. "Rooms" puts the connect button's script and the
// create-room script on one object, so a device can connect and make a room without changing
// scene; "Quick" has nothing but the join button.
struct RoomsWorld : FrontEndWorld {
  RoomsWorld() {
    // LabelRecorder is listed after RoomManagerUI, and the tests expect each recorded entry to
    // pair a callback with the label text RoomManagerUI has set for that same callback.
    Scene("Rooms", Widget("Connect", "Button") + ", " + Widget("Name", "InputField") + ", " + Widget("Create", "Button") +
                       ", " + Widget("Start", "Button") + ", " + Widget("Status", "Label") + ", " +
                       R"({"id": "o_Panel", "name": "Panel"}, {"name": "Front", "components": [
                 {"type": "ConnectOnClick", "fields": {"connectButton": )" +
                       RefTo("Connect") + R"(}}, {"type": "RoomManagerUI", "fields": {"panel": )" + ObjectRef("Panel") +
                       R"(, "roomNameInput": )" + RefTo("Name") + R"(, "createRoomButton": )" + RefTo("Create") +
                       R"(, "startGameButton": )" + RefTo("Start") + R"(, "statusText": )" + RefTo("Status") +
                       R"(}}, {"type": "LabelRecorder"}]})");
    Scene("Quick", Widget("Join", "Button") + R"(, {"name": "Front", "components": [{"type": "JoinOrCreateRoom", "fields": {"joinButton": )" +
                       RefTo("Join") + "}}]}");
    // "Arena" is where the start button leads and "GameScene" is where the quick match leads.
    Destinations({"Arena", "GameScene"});
  }

  // A device in the create-room scene, connected through its connect button.
  Device& Connected(const std::string& name, const std::string& nickname = {}) {
    Device& d = Show(name, "Rooms");
    net.Step();
    Click(d, "Connect");
    EXPECT_TRUE(net.RunUntil([&] { return Client(d).State() == ClientState::OnMaster; }, 30));
    if (!nickname.empty()) On(d, [&] { Client(d).SetNickname(nickname); });
    // Drops whatever was recorded while connecting, so that tests can compare the whole list and
    // see room callbacks alone.
    Recorded(d).clear();
    return d;
  }
  void CreateRoom(Device& d, const std::string& name) {
    On(d, [&] { Get<InputField>(d, "Name").SetText(name); });
    Click(d, "Create");
  }
};

// The start button depends on two conditions, being master and having two players. The master
// alone in the room can't use it, nor can a second player who isn't master; it becomes usable on
// the master when the second player enters.
TEST_F(RoomsWorld, TheCreatorWaitsAndOnlyTheMasterMayStartOnceTwoAreIn) {
  Device& a = Connected("a");
  EXPECT_FALSE(Shown(a, "Panel"));
  EXPECT_FALSE(Usable(a, "Start"));
  CreateRoom(a, "Duel");
  EXPECT_EQ(Text(a, "Status"), "Creating room...");
  ASSERT_TRUE(WaitInRoom(a));
  // The creator gets both callbacks, "created" before "joined", so the waiting text is soon
  // replaced by the room's name.
  EXPECT_EQ(Recorded(a), (std::vector<std::string>{"created: Room created! Waiting for players...",
                                                   "joined: Joined room: Duel"}));
  EXPECT_EQ(Client(a).Room()->MaxPlayers(), 10);
  EXPECT_FALSE(Usable(a, "Start"));

  Device& b = Connected("b", "Bee");
  On(b, [&] { Client(b).JoinRoom("Duel"); });
  ASSERT_TRUE(WaitInRoom(b));
  net.Step();
  // The whole list is compared: a device that joins gets no "created", and no "player joined" for
  // its own entry.
  EXPECT_EQ(Recorded(b), std::vector<std::string>{"joined: Joined room: Duel"});
  EXPECT_FALSE(Usable(b, "Start"));
  EXPECT_EQ(Recorded(a).back(), "player joined: Enough players! Start the game.");
  EXPECT_TRUE(Usable(a, "Start"));

  // The entering player's nickname, and the fixed "10", on a device that is not the master.
  Device& c = Connected("c", "Cee");
  On(c, [&] { Client(c).JoinRoom("Duel"); });
  ASSERT_TRUE(WaitInRoom(c));
  net.Step();
  EXPECT_EQ(Recorded(b).back(), "player joined: Cee joined! (3/10)");
  EXPECT_FALSE(Get<Label>(b, "Status").richText) << "another player's nickname is shown as written";
  EXPECT_FALSE(Usable(b, "Start"));

  // A click by a player who isn't master must leave the scene alone, even after several steps. The
  // master's click then moves all three devices, though the other two never start anything
  // themselves.
  Click(b, "Start");
  net.Step(5);
  EXPECT_EQ(SceneOf(b), "Rooms");
  Click(a, "Start");
  ASSERT_TRUE(WaitScene({&a, &b, &c}, "Arena", 20));
}

TEST_F(RoomsWorld, AnEmptyNameMakesANumberedRoom) {
  Device& a = Connected("a");
  // The number is injected before the click because the name is made up while the room is being
  // created: a draw of 1234 gives "Room_1234".
  a.GetRandom().InjectInt(1234);
  CreateRoom(a, "");
  ASSERT_TRUE(WaitInRoom(a));
  EXPECT_EQ(Client(a).Room()->Name(), "Room_1234");
  EXPECT_EQ(Recorded(a).back(), "joined: Joined room: Room_1234");
}

// With no room to join, the first player's click makes one and loads the game with a single player
// in it, without waiting for a second. The next player must land in that same room although its
// game is already running.
TEST_F(RoomsWorld, TheQuickMatchTakesTheFirstStraightIntoTheGameAndTheNextFollow) {
  Device& a = Show("a", "Quick");
  ASSERT_TRUE(net.RunUntil([&] { return Client(a).State() == ClientState::OnMaster; }, 30));
  EXPECT_TRUE(NetHarness::Net(a).AutomaticSceneSync());
  Click(a, "Join");
  ASSERT_TRUE(WaitScene({&a}, "GameScene", 30));
  // The test doesn't choose this name, so it is kept to compare with the second player's room.
  const std::string room = Client(a).Room()->Name();
  EXPECT_FALSE(room.empty());
  EXPECT_EQ(Client(a).Room()->MaxPlayers(), 10);
  EXPECT_EQ(Client(a).Room()->PlayerCount(), 1u);

  Device& b = Show("b", "Quick");
  ASSERT_TRUE(net.RunUntil([&] { return Client(b).State() == ClientState::OnMaster; }, 30));
  Click(b, "Join");
  ASSERT_TRUE(WaitScene({&b}, "GameScene", 30));
  EXPECT_EQ(Client(b).Room()->Name(), room);
}

TEST_F(RoomsWorld, TheConnectButtonStartsDisconnectedAndLogsEachStep) {
  Scene("Connect", Widget("Connect", "Button") + R"(, {"name": "Front", "components": [{"type": "ConnectOnClick", "fields": {"connectButton": )" +
                       RefTo("Connect") + "}}]}");
  Device& a = net.AddDevice("a");
  // Connecting before the scene loads gives the script a live connection to drop; without it, the
  // wait for Disconnected would prove nothing.
  On(a, [&] { Client(a).Connect(); });
  ASSERT_TRUE(net.RunUntil([&] { return Client(a).State() == ClientState::OnMaster; }, 30));
  net.Devices().LoadScene(a, "Connect");
  ASSERT_TRUE(net.RunUntil([&] { return Client(a).State() == ClientState::Disconnected; }, 30));
  EXPECT_FALSE(NetHarness::Net(a).AutomaticSceneSync());
  Click(a, "Connect");
  // Checked before any step: scene sync is off once the scene has started and the click itself
  // turns it on, not the later arrival on the master.
  EXPECT_TRUE(NetHarness::Net(a).AutomaticSceneSync());
  ASSERT_TRUE(net.RunUntil([&] { return Client(a).State() == ClientState::OnMaster; }, 30));
  Click(a, "Connect");
  // In order: the first two lines come from the scene's start and the drop it causes, the next two
  // from the first click, and the last from the second click, which finds the device connected.
  EXPECT_EQ(Lines(a, {"Vorrel:"}), (std::vector<std::string>{"Vorrel: Not Connected",
                                                             "Vorrel: Disconnected -> ClientDisconnect",
                                                             "Vorrel: Connecting...", "Vorrel: Connected to Master!",
                                                             "Vorrel: Already connected!"}));
  // The second click must only log, leaving the existing connection up.
  EXPECT_TRUE(Client(a).IsConnectedAndReady());
}

struct ManagerWorld : FrontEndWorld {
  ManagerWorld() {
    // The points are children of the kept object, so they outlive the scene.
    Scene("First", R"({"name": "Network", "components": [{"type": "MyNetworkManager", "fields": {"spawnPoints": [{"object": "p0"}, {"object": "p1"}]}}],
        "children": [{"id": "p0", "name": "P0", "position": [10, 0, 0]}, {"id": "p1", "name": "P1", "position": [20, 0, 0], "rotation": [0, 90, 0]}]})");
    // This manager has no spawn points. Loaded after "First" it is the duplicate that must give
    // way; loaded on its own it is the case with nowhere to spawn.
    Scene("Second", R"({"name": "Network", "components": [{"type": "MyNetworkManager"}]}, {"name": "Here"})");
    net.Devices().AddTemplateText("Car", R"({"name": "Car", "components": [{"type": "NetworkView"}]})");
  }
};

TEST_F(ManagerWorld, TheFirstInstanceIsKeptAndSpawnsTheCarAtADrawnPoint) {
  Device& a = net.AddDevice("a");
  Device& b = net.AddDevice("b");
  ASSERT_TRUE(net.PutInRoom({&a, &b}, "Room_Cars"));
  net.Devices().LoadScene(a, "First");
  // The pointer is used again after the next scene loads, which is valid only because the
  // manager's object is kept.
  MyNetworkManager* first = Harness::Find<MyNetworkManager>(a);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(On(a, [] { return MyNetworkManager::Singleton(); }), first);

  net.Devices().LoadScene(a, "Second");
  net.Step();
  EXPECT_NE(Harness::FindObject(a, "Here"), nullptr);
  // The count shows that one of the two managers is gone, and the singleton check below shows that
  // the earlier one survived.
  EXPECT_EQ(a.GetWorld().FindComponents<MyNetworkManager>(true).size(), 1u);
  EXPECT_EQ(On(a, [] { return MyNetworkManager::Singleton(); }), first);

  // The drawn number is a zero-based index into the spawn points: 1 picks p1 at x = 20, whereas 0
  // would pick p0 at x = 10.
  a.GetRandom().InjectInt(1);
  On(a, [&] { first->SpawnPlayerCar(); });
  EXPECT_TRUE(a.Logs().Contains(LogLevel::Info, "Spawning player's car prefab..."));
  NetworkView* car = NetHarness::Net(a).FindView(1001);
  ASSERT_NE(car, nullptr);
  EXPECT_TRUE(car->IsMine());
  EXPECT_EQ(car->GetTransform().Position(), (Vector3{20, 0, 0}));
  // The other device spawned nothing itself, so finding the view under the same id, at the same
  // position, shows that the car was created through the room.
  ASSERT_TRUE(net.RunUntil([&] { return NetHarness::Net(b).FindView(1001) != nullptr; }, 10));
  EXPECT_EQ(NetHarness::Net(b).FindView(1001)->GetTransform().Position(), (Vector3{20, 0, 0}));
}

TEST_F(ManagerWorld, WithoutSpawnPointsItOnlyLogsAnError) {
  Device& a = net.AddDevice("a");
  ASSERT_TRUE(net.PutInRoom({&a}, "Room_Cars"));
  net.Devices().LoadScene(a, "Second");
  On(a, [&] { Harness::Find<MyNetworkManager>(a)->SpawnPlayerCar(); });
  EXPECT_TRUE(a.Logs().Contains(LogLevel::Error, "No spawn points set!"));
  // The server's own count confirms that the call stopped at the error and no car reached the
  // room.
  EXPECT_EQ(net.FindRoom("Room_Cars")->ObjectCount(), 0u);
}

}  // namespace
}  // namespace redline::testing
