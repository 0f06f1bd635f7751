// The room front ends of the main menu's bottom row, played as players play them: two players
// leave the shipped "MainMenu" for a front end, meet in its room, chat both ways through the
// censor and send an invite, reach the map that the front end loads, see each other's selected
// car there, and go back to the menu.
#include <string>
#include <vector>

#include "MatchWorld.h"
#include "net/protocol/Value.h"
#include "net/views/RoomCallbacksComponent.h"
#include "multiplayer/CarSpawner.h"
#include "multiplayer/offlineCarSpawner.h"
#include "net/client/RoomEventListener.h"
#include "ui/InputField.h"

namespace redline::testing {
namespace {

struct ReceivedInvites {
  std::vector<std::string> invites;
};

// No component of the game receives an invite; this one writes down what reaches a device, as
// "sender actor: nickname mode".
class InviteWitness : public RoomCallbacksComponent, public RoomEventListener {
  REDLINE_COMPONENT(InviteWitness)

 public:
  void OnEvent(uint8_t code, const Value& content, int32_t sender) override {
    if (code != 1) return;
    std::string text = std::to_string(sender) + ":";
    for (const Value& v : content.AsArray()) text += " " + v.AsString();
    GetDevice().Slot<ReceivedInvites>().invites.push_back(text);
  }
};

struct FrontEnds : MatchWorld {
  Device* a = nullptr;
  Device* b = nullptr;

  // Ana drives the sedan and Ben the coupe; the account screen stored their names.
  void SetUp() override {
    a = &MenuPlayer("a", "Sedan");
    b = &MenuPlayer("b", "Coupe");
    a->Preferences().SetString("PlayerUsername", "Ana");
    b->Preferences().SetString("PlayerUsername", "Ben");
    StartTheMenu();
    ASSERT_TRUE(All([](Device& d) { return Net(d).Client().State() == ClientState::InLobby; }, Frames(10)))
        << "not every device reached the lobby";
    // The menu's kept overlay carries the witness into every scene.
    for (Device* d : players) On(*d, [&] { Harness::FindObject(*d, "Overlay")->AddComponent<InviteWitness>(); });
  }

  static Button& ButtonOf(Device& d, const char* name) {
    SceneObject* o = Harness::FindObject(d, name);
    EXPECT_NE(o, nullptr) << name << " on " << d.Name();
    return *o->GetComponent<Button>();
  }
  void Click(Device& d, const char* name) {
    Button& button = ButtonOf(d, name);
    EXPECT_TRUE(button.IsInteractable()) << name << " is locked on " << d.Name();
    EXPECT_TRUE(On(d, [&] { return UiDriver(d).Click(button); })) << name << " is covered on " << d.Name();
  }
  void Type(Device& d, const char* field, const std::string& text) {
    InputField& input = *Harness::FindObject(d, field)->GetComponent<InputField>();
    On(d, [&] { UiDriver(d).Type(input, text); });
  }
  static bool InRoom(Device& d) { return Net(d).Client().InRoom(); }
  static std::string RoomName(Device& d) { return InRoom(d) ? Net(d).Client().Room()->Name() : "(none)"; }

  // The player clicks the opener and lands in the front end's scene, past its first frame.
  void Open(Device& d, const char* opener, const std::string& scene) {
    Click(d, opener);
    ASSERT_TRUE(RunUntil([&] { return Scene(d) == scene; }, Frames(2))) << d.Name() << " is in " << Scene(d);
    Step(2);
  }

  // Each says a line with a listed word; both histories show both lines, masked, under the
  // stored names.
  void ChatBothWays() {
    Type(*a, "MessageInput", "damn, that was close");
    Click(*a, "SendButton");
    ASSERT_TRUE(RunUntil([&] { return Text(*b, "History").find("Ana:") != std::string::npos; }, Frames(2)))
        << "Ana's line never reached Ben: " << Text(*b, "History");
    Type(*b, "MessageInput", "lol see you there");
    Click(*b, "SendButton");
    const std::string both = "\n<color=#00ffcc>Ana:</color> ####, that was close"
                             "\n<color=#00ffcc>Ben:</color> #### see you there";
    ASSERT_TRUE(All({a, b}, [&](Device& d) { return Text(d, "History") == both; }, Frames(2)))
        << "a: " << Text(*a, "History") << "\nb: " << Text(*b, "History");
  }

  // Ana invites Ben by name; the invite reaches both players with Ana's actor and the mode.
  void InviteBen(const std::string& mode) {
    Type(*a, "InviteName", "Ben");
    Click(*a, "InviteButton");
    EXPECT_TRUE(a->Logs().Contains(LogLevel::Info, "Sending invite to: Ben for mode: " + mode));
    const std::string invite = std::to_string(Actor(*a)) + ":  " + mode;  // the nickname is empty
    ASSERT_TRUE(All({a, b}, [&](Device& d) { return d.Slot<ReceivedInvites>().invites == std::vector{invite}; },
                    Frames(2)))
        << "the invite did not reach both";
  }

  static SceneObject* OwnCar(Device& d) {
    if (auto* s = Harness::Find<CarSpawner>(d)) return s->SpawnedCar();
    if (auto* s = Harness::Find<offlineCarSpawner>(d)) return s->SpawnedCar();
    return nullptr;
  }
  // In the map, each device drives its own selected car and shows the other's copy of its car.
  void SeeEachOthersCar(const std::string& map) {
    ASSERT_NO_FATAL_FAILURE(FollowTheMaster({a, b}, map));
    ASSERT_TRUE(All({a, b}, [](Device& d) { return OwnCar(d) != nullptr; }, Frames(2))) << "a spawner made no car";
    const std::pair<Device*, Device*> pairs[] = {{a, b}, {b, a}};
    ASSERT_TRUE(RunUntil(
        [&] {
          for (auto [owner, other] : pairs)
            if (!CarOn(*other, ViewOf(*OwnCar(*owner)))) return false;
          return true;
        },
        Frames(2)))
        << "a car has no copy on the other device";
    EXPECT_EQ(OwnCar(*a)->Name().rfind("SedanCar", 0), 0u) << OwnCar(*a)->Name();
    EXPECT_EQ(CarOn(*b, ViewOf(*OwnCar(*a)))->Name().rfind("SedanCar", 0), 0u);
    EXPECT_EQ(OwnCar(*b)->Name().rfind("CoupeCar", 0), 0u) << OwnCar(*b)->Name();
    EXPECT_EQ(CarOn(*a, ViewOf(*OwnCar(*b)))->Name().rfind("CoupeCar", 0), 0u);
    // The two cars stand apart on the spawn pad.
    EXPECT_GT(Vector3::Distance(OwnCar(*a)->GetTransform().Position(), OwnCar(*b)->GetTransform().Position()), 3.0f);
  }

  // Both click the mode's button in the matchmaking scene, meet in a room of that mode and
  // follow its master into the mode's map.
  void MatchmakeInto(const char* button, const std::string& mode, const std::string& map) {
    for (Device* d : {a, b}) {
      ASSERT_NO_FATAL_FAILURE(Open(*d, "MatchmakingButton", "Matchmaking"));
      ASSERT_TRUE(RunUntil([&] { return ButtonOf(*d, button).IsInteractable(); }, Frames(3)));
      EXPECT_EQ(Text(*d, "Status"), "Connected! Choose a mode.");
    }
    for (Device* d : {a, b}) {
      Click(*d, button);
      ASSERT_TRUE(RunUntil([&] { return InRoom(*d); }, Frames(3))) << d->Name() << " found or made no room";
    }
    EXPECT_EQ(RoomName(*b), RoomName(*a));
    EXPECT_EQ(Net(*a).Client().Room()->Properties().at("mode").AsString(), mode);
    ASSERT_TRUE(RunUntil([&] { return Text(*b, "Status").rfind("Starting in ", 0) == 0; }, Frames(2)))
        << Text(*b, "Status");

    ASSERT_NO_FATAL_FAILURE(ChatBothWays());
    ASSERT_NO_FATAL_FAILURE(InviteBen("Matchmaking"));
    ASSERT_NO_FATAL_FAILURE(SeeEachOthersCar(map));
    ASSERT_NO_FATAL_FAILURE(BackToTheMenu());
  }

  // Both click MENU and are back in the menu, out of the room, with no error on the way.
  void BackToTheMenu() {
    for (Device* d : {a, b}) Click(*d, "ExitButton");
    ASSERT_NO_FATAL_FAILURE(BackInTheMenu({a, b}, 5));
    for (Device* d : {a, b}) EXPECT_EQ(Errors(*d), "") << d->Name();
  }
};

TEST_F(FrontEnds, TheLobbyUnlocksItsJoinAfterTenSecondsAndItsMasterCountsDownToMap1) {
  for (Device* d : {a, b}) ASSERT_NO_FATAL_FAILURE(Open(*d, "LobbyButton", "Lobby"));
  // A first visit: the join button waits for ten seconds here with a ready connection.
  Step(Frames(9.5f));
  for (Device* d : {a, b}) EXPECT_FALSE(ButtonOf(*d, "JoinButton").IsInteractable()) << d->Name();
  ASSERT_TRUE(All({a, b}, [](Device& d) { return ButtonOf(d, "JoinButton").IsInteractable(); }, Frames(1)));
  EXPECT_EQ(a->Preferences().GetInt("ButtonUnlocked", 0), 1);

  Click(*a, "JoinButton");
  ASSERT_TRUE(RunUntil([&] { return InRoom(*a); }, Frames(3))) << "Ana found or made no room";
  EXPECT_EQ(Text(*a, "LobbyInfo"), "Max Players: 10\nCurrent Players: 1\nWaiting for 1 more player(s)...");
  Click(*b, "JoinButton");
  ASSERT_TRUE(RunUntil([&] { return InRoom(*b); }, Frames(3)));
  EXPECT_EQ(RoomName(*b), RoomName(*a));
  ASSERT_TRUE(RunUntil([&] { return Text(*a, "LobbyInfo").find("Starting in 20 seconds...") != std::string::npos; },
                       Frames(1)))
      << Text(*a, "LobbyInfo");
  EXPECT_EQ(Text(*b, "LobbyInfo"), Text(*a, "LobbyInfo")) << "Ben counts along";

  ASSERT_NO_FATAL_FAILURE(ChatBothWays());
  ASSERT_NO_FATAL_FAILURE(InviteBen("Lobby"));
  ASSERT_NO_FATAL_FAILURE(SeeEachOthersCar("Map1"));
  ASSERT_NO_FATAL_FAILURE(BackToTheMenu());
}

TEST_F(FrontEnds, MatchmakingByModeOneLoadsItsMap) {
  ASSERT_NO_FATAL_FAILURE(MatchmakeInto("Mode1Button", "Mode1", "GameMap_Mode1"));
}

TEST_F(FrontEnds, MatchmakingByModeTwoLoadsItsMap) {
  ASSERT_NO_FATAL_FAILURE(MatchmakeInto("Mode2Button", "Mode2", "GameMap_Mode2"));
}

// Ana connects and creates a room by name; Ben's quick match lands in it; Ana starts "Arena".
TEST_F(FrontEnds, ANamedRoomIsJoinedByAQuickMatchAndItsMasterStartsTheArena) {
  for (Device* d : {a, b}) {
    ASSERT_NO_FATAL_FAILURE(Open(*d, "RoomsButton", "Rooms"));
    EXPECT_FALSE(Net(*d).Client().IsConnected()) << "the rooms scene starts disconnected";
    Click(*d, "ConnectButton");
    ASSERT_TRUE(RunUntil([&] { return Net(*d).Client().IsConnectedAndReady(); }, Frames(3))) << d->Name();
  }
  Click(*a, "CreateRoomButton");
  ASSERT_TRUE(Harness::FindObject(*a, "RoomPanel")->ActiveSelf());
  Type(*a, "RoomNameInput", "Friday");
  Click(*a, "CreateButton");
  ASSERT_TRUE(RunUntil([&] { return InRoom(*a); }, Frames(3)));
  EXPECT_EQ(RoomName(*a), "Friday");
  EXPECT_EQ(Text(*a, "RoomStatus"), "Joined room: Friday");
  EXPECT_FALSE(ButtonOf(*a, "StartButton").IsInteractable());

  ASSERT_NO_FATAL_FAILURE(Open(*b, "QuickMatchButton", "QuickMatch"));
  ASSERT_TRUE(RunUntil([&] { return Net(*b).Client().IsConnectedAndReady(); }, Frames(3)));
  Click(*b, "PlayButton");
  ASSERT_TRUE(RunUntil([&] { return InRoom(*b); }, Frames(3)));
  EXPECT_EQ(RoomName(*b), "Friday");
  ASSERT_TRUE(RunUntil([&] { return ButtonOf(*a, "StartButton").IsInteractable(); }, Frames(2)));
  EXPECT_EQ(Text(*a, "RoomStatus"), "Enough players! Start the game.");
  EXPECT_EQ(Scene(*b), "QuickMatch") << "a quick match into another's room waits for its master";

  ASSERT_NO_FATAL_FAILURE(ChatBothWays());
  ASSERT_NO_FATAL_FAILURE(InviteBen("Rooms"));
  Click(*a, "StartButton");
  ASSERT_NO_FATAL_FAILURE(SeeEachOthersCar("Arena"));
  ASSERT_NO_FATAL_FAILURE(BackToTheMenu());
}

// The first quick match opens a room and its master goes straight to "GameScene"; the second
// joins it there. They meet in the map.
TEST_F(FrontEnds, AQuickMatchTakesItsMasterStraightToGameSceneAndTheNextPlayerFollows) {
  for (Device* d : {a, b}) {
    ASSERT_NO_FATAL_FAILURE(Open(*d, "RoomsButton", "Rooms"));
    ASSERT_NO_FATAL_FAILURE(Open(*d, "QuickMatchButton", "QuickMatch"));
    ASSERT_TRUE(RunUntil([&] { return Net(*d).Client().IsConnectedAndReady(); }, Frames(3))) << d->Name();
  }
  Click(*a, "PlayButton");
  ASSERT_TRUE(RunUntil([&] { return Scene(*a) == "GameScene" && OwnCar(*a) != nullptr; }, Frames(3)))
      << "Ana is in " << Scene(*a);
  EXPECT_EQ(Net(*a).Client().Room()->PlayerCount(), 1u);
  Click(*b, "PlayButton");
  ASSERT_NO_FATAL_FAILURE(SeeEachOthersCar("GameScene"));

  ASSERT_NO_FATAL_FAILURE(ChatBothWays());
  ASSERT_NO_FATAL_FAILURE(InviteBen("GameScene"));
  ASSERT_NO_FATAL_FAILURE(BackToTheMenu());
}

// Before any room, MENU takes the player from each front end back to the menu, whose mode
// buttons connect again (the rooms scene drops the connection as it starts).
TEST_F(FrontEnds, EachFrontEndGoesBackToAConnectedMenu) {
  const std::pair<const char*, const char*> frontEnds[] = {
      {"LobbyButton", "Lobby"}, {"MatchmakingButton", "Matchmaking"}, {"RoomsButton", "Rooms"}};
  for (auto [opener, scene] : frontEnds) {
    SCOPED_TRACE(scene);
    ASSERT_NO_FATAL_FAILURE(Open(*a, opener, scene));
    Click(*a, "ExitButton");
    ASSERT_TRUE(RunUntil([&] { return Scene(*a) == "MainMenu" && Net(*a).Client().State() == ClientState::InLobby; },
                         Frames(5)))
        << "in " << Scene(*a);
    Step(2);
  }
  ASSERT_NO_FATAL_FAILURE(Open(*a, "RoomsButton", "Rooms"));
  ASSERT_NO_FATAL_FAILURE(Open(*a, "QuickMatchButton", "QuickMatch"));
  Click(*a, "ExitButton");
  ASSERT_TRUE(RunUntil([&] { return Scene(*a) == "MainMenu" && Net(*a).Client().State() == ClientState::InLobby; },
                       Frames(5)));
  EXPECT_EQ(Errors(*a), "");
}

}  // namespace
}  // namespace redline::testing
