// The police chase on two to four devices: the master's racer draw for every chase, each
// device's role car at its role's point and its role panel, ten police crashes (one a crash,
// however often its contact starts) and the return of every device to the menu, the end of a
// chase that a racer or the last police player left, and who may send which call.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Objects.h"
#include "harness/NetHarness.h"
#include "net/views/NetTypes.h"
#include "net/views/NetworkSystem.h"
#include "net/views/NetworkView.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsWorld.h"
#include "police/CarGameManager.h"
#include "police/PoliceTypes.h"
#include "police/RacerCar.h"
#include "ui/Label.h"

namespace redline::testing {
namespace {

const Vector3 kRacerSpawn{0, 1, 0};
const Vector3 kPoliceSpawns[3] = {{-10, 1, -20}, {0, 1, -20}, {10, 1, -20}};

std::string SpawnPoint(const std::string& id, const Vector3& p, float yaw) {
  return R"({"id": ")" + id + R"(", "name": ")" + id + R"(", "position": [)" + std::to_string(p.x) + ", " +
         std::to_string(p.y) + ", " + std::to_string(p.z) + R"(], "rotation": [0, )" + std::to_string(yaw) + ", 0]}, ";
}

// "Chase": the manager on a scene view, a racer point, three police points and the role
// panel; "TestRacer" carries RacerCar and its defeat panel, "TestPolice" is tagged
// "PoliceCar"; both float without gravity.
struct ChaseWorld : ::testing::Test {
  NetHarness net;

  ChaseWorld() {
    static const bool registered = [] {
      RegisterNetTypes();
      RegisterPoliceTypes();
      return true;
    }();
    (void)registered;
    Harness& h = net.Devices();
    h.AddSceneText("Lobby", R"({"objects": []})");
    h.AddSceneText("MainMenu", R"({"objects": []})");
    h.AddSceneText("Chase", R"({"objects": [)" + SpawnPoint("racerSpawn", kRacerSpawn, 0) +
                                SpawnPoint("police0", kPoliceSpawns[0], 10) + SpawnPoint("police1", kPoliceSpawns[1], 20) +
                                SpawnPoint("police2", kPoliceSpawns[2], 30) + R"(
        {"id": "rolePanel", "name": "RolePanel", "active": false, "components": [{"id": "roleLabel", "type": "Label"}]},
        {"name": "Manager", "components": [{"type": "NetworkView", "fields": {"viewId": 1}},
          {"type": "CarGameManager", "fields": {"racerCarPrefab": "TestRacer", "policeCarPrefab": "TestPolice",
            "racerSpawn": {"object": "racerSpawn"},
            "policeSpawns": [{"object": "police0"}, {"object": "police1"}, {"object": "police2"}],
            "rolePanel": {"object": "rolePanel"}, "roleText": {"component": "roleLabel"}}}]}]})");
    h.AddTemplateText("TestRacer", R"({"name": "TestRacer", "tag": "Car", "components": [
        {"type": "BoxCollider"}, {"type": "RigidBody", "fields": {"useGravity": false}},
        {"type": "NetworkView"}, {"type": "RacerCar", "fields": {"defeatPanel": {"object": "defeat"}}}],
      "children": [{"id": "defeat", "name": "DefeatPanel", "active": false}]})");
    h.AddTemplateText("TestPolice", R"({"name": "TestPolice", "tag": "PoliceCar", "components": [
        {"type": "BoxCollider"}, {"type": "RigidBody", "fields": {"useGravity": false}}, {"type": "NetworkView"}]})");
  }

  Device& AddPlayer(const std::string& name) {
    Device& d = net.AddPlayer(name, "Lobby");
    Net(d).SetRecordingOutgoingCalls(true);
    return d;
  }

  template <class F>
  decltype(auto) On(Device& d, F&& f) {
    return net.Devices().With(d, std::forward<F>(f));
  }
  static NetworkSystem& Net(Device& d) { return NetworkSystem::Of(d); }
  static int32_t Actor(Device& d) { return Net(d).Client().LocalPlayer().actor; }
  static const std::string& Scene(Device& d) { return d.Scenes().ActiveSceneName(); }
  static CarGameManager& Manager(Device& d) { return *Harness::Find<CarGameManager>(d); }
  int Racer(Device& d) {
    return On(d, [] { return CarGameManager::RacerActorNumber(); });
  }
  static std::string RoleText(Device& d) { return Manager(d).roleText->Text(); }
  static bool RolePanelShown(Device& d) { return Manager(d).rolePanel->ActiveSelf(); }

  // Players join in order (the first is master), follow it into "Chase" and wait until each
  // has created its own car.
  void StartChase(const std::vector<Device*>& players) {
    ASSERT_TRUE(net.PutInRoom(players, "Room_Chase"));
    ASSERT_TRUE(net.LoadSceneForRoom(*players.front(), "Chase"));
    ASSERT_TRUE(net.RunUntil(
        [&] {
          for (Device* d : players)
            if (!Manager(*d).SpawnedCar()) return false;
          return true;
        },
        60));
  }

  static SceneObject& OwnCar(Device& d) { return *Manager(d).SpawnedCar(); }
  static bool IsRacerCar(const SceneObject& car) { return car.GetComponent<RacerCar>() != nullptr; }
  // A device's copy of the car with that view id (none before it arrives or after it left).
  static SceneObject* CarOn(Device& d, int32_t viewId) {
    NetworkView* view = Net(d).FindView(viewId);
    return view ? &view->Object() : nullptr;
  }
  static int32_t ViewOf(const SceneObject& car) { return car.GetComponent<NetworkView>()->ViewId(); }

  static int Calls(Device& d, const std::string& method) {
    int n = 0;
    for (const OutgoingCall& c : Net(d).OutgoingCalls()) n += c.method == method;
    return n;
  }
};

void ExpectAt(const SceneObject& car, const Vector3& p, float yaw) {
  const Vector3 at = car.GetTransform().Position();
  EXPECT_NEAR(at.x, p.x, 1e-3f);
  EXPECT_NEAR(at.y, p.y, 1e-3f);
  EXPECT_NEAR(at.z, p.z, 1e-3f);
  EXPECT_LT(Quaternion::Angle(car.GetTransform().Rotation(), Quaternion::Euler({0, yaw, 0})), 0.01f);
}

// ---- the draw, the spawn and the panel ----

TEST_F(ChaseWorld, TheMasterDrawsTheRacerAndEachDeviceSpawnsAndShowsItsRole) {
  Device& a = AddPlayer("a");
  Device& b = AddPlayer("b");
  a.GetRandom().InjectInt(1);  // the second player of the room
  StartChase({&a, &b});

  EXPECT_EQ(a.GetRandom().InjectedIntsLeft(), 0u);
  EXPECT_EQ(Racer(a), Actor(b));
  EXPECT_EQ(Racer(b), Actor(b));
  EXPECT_EQ(Calls(a, "SetRacer"), 1);
  EXPECT_EQ(Calls(b, "SetRacer"), 0);

  ASSERT_TRUE(IsRacerCar(OwnCar(b)));
  ExpectAt(OwnCar(b), kRacerSpawn, 0);
  ASSERT_FALSE(IsRacerCar(OwnCar(a)));
  EXPECT_EQ(OwnCar(a).Tag(), "PoliceCar");
  ExpectAt(OwnCar(a), kPoliceSpawns[0], 10);  // the first police player
  EXPECT_EQ(RoleText(b), "You are the Racer 🚗");
  EXPECT_EQ(RoleText(a), "You are the Police 🚓");

  // Each sees the other's car, and the panels go after three seconds.
  ASSERT_TRUE(net.RunUntil([&] { return CarOn(a, ViewOf(OwnCar(b))) && CarOn(b, ViewOf(OwnCar(a))); }, 30));
  net.Step(130);
  for (Device* d : {&a, &b}) EXPECT_TRUE(RolePanelShown(*d)) << d->Name();
  net.Step(30);
  for (Device* d : {&a, &b}) EXPECT_FALSE(RolePanelShown(*d)) << d->Name();
  for (Device* d : {&a, &b}) EXPECT_EQ(d->Logs().Count(LogLevel::Error), 0) << d->Name();
}

TEST_F(ChaseWorld, InARoomOfThreeExactlyOneIsTheRacerAndThePoliceTakePointsByActorNumber) {
  Device& a = AddPlayer("a");
  Device& b = AddPlayer("b");
  Device& c = AddPlayer("c");
  StartChase({&a, &b, &c});  // the seeded draw

  const int racer = Racer(a);
  int racers = 0;
  for (Device* d : {&a, &b, &c}) {
    SCOPED_TRACE(d->Name());
    EXPECT_EQ(Racer(*d), racer);
    SceneObject& car = OwnCar(*d);
    if (Actor(*d) == racer) {
      ++racers;
      EXPECT_TRUE(IsRacerCar(car));
      ExpectAt(car, kRacerSpawn, 0);
    } else {
      EXPECT_FALSE(IsRacerCar(car));
      // The police take the points by their place among the police, in actor order.
      const int place = Actor(*d) - 1 - (Actor(*d) > racer ? 1 : 0);
      ExpectAt(car, kPoliceSpawns[place], 10.0f + 10.0f * static_cast<float>(place));
    }
  }
  EXPECT_EQ(racers, 1);
}

TEST_F(ChaseWorld, FourPlayersStartOnFourDifferentPoints) {
  std::vector<Device*> players;
  for (const char* name : {"a", "b", "c", "d"}) players.push_back(&AddPlayer(name));
  players[0]->GetRandom().InjectInt(2);  // c races; a, b and d are police
  StartChase(players);
  std::vector<Vector3> at;
  for (Device* d : players) at.push_back(OwnCar(*d).GetTransform().Position());
  for (size_t i = 0; i < at.size(); ++i)
    for (size_t j = i + 1; j < at.size(); ++j)
      EXPECT_GT(Vector3::Distance(at[i], at[j]), 5.0f) << players[i]->Name() << " and " << players[j]->Name();
  ExpectAt(OwnCar(*players[3]), kPoliceSpawns[2], 30);
}

TEST_F(ChaseWorld, EveryChaseDrawsItsRacerAfreshWhateverAnEarlierOneLeft) {
  Device& a = AddPlayer("a");
  Device& b = AddPlayer("b");
  // Left from earlier chases: a racer who is not in this room, and this room's master.
  On(a, [] { CarGameManager::SetRacerActorNumber(7); });
  On(b, [] { CarGameManager::SetRacerActorNumber(1); });
  a.GetRandom().InjectInt(1);
  StartChase({&a, &b});
  EXPECT_EQ(a.GetRandom().InjectedIntsLeft(), 0u);
  EXPECT_EQ(Calls(a, "SetRacer"), 1);
  for (Device* d : {&a, &b}) EXPECT_EQ(Racer(*d), Actor(b)) << d->Name();
  EXPECT_FALSE(IsRacerCar(OwnCar(a)));
  EXPECT_TRUE(IsRacerCar(OwnCar(b)));
}

TEST_F(ChaseWorld, WithoutAConnectionNothingIsDrawnOrCreated) {
  Device& a = AddPlayer("a");
  net.Devices().LoadScene(a, "Chase");
  net.Step(60);
  EXPECT_EQ(Racer(a), -1);
  EXPECT_EQ(Manager(a).SpawnedCar(), nullptr);
  EXPECT_FALSE(RolePanelShown(a));
}

TEST_F(ChaseWorld, ARolePanelShownAgainStaysForTheFullTimeAfterTheSecondShowing) {
  Device& a = AddPlayer("a");
  net.Devices().LoadScene(a, "Chase");
  net.Step(2);
  On(a, [&] { Manager(a).ShowRolePanel("Police 🚓"); });
  net.Step(100);  // 2 s
  On(a, [&] { Manager(a).ShowRolePanel("Racer 🚗"); });
  net.Step(145);  // 4.9 s after the first, 2.9 s after the second
  EXPECT_TRUE(RolePanelShown(a));
  EXPECT_EQ(RoleText(a), "You are the Racer 🚗");
  net.Step(10);
  EXPECT_FALSE(RolePanelShown(a));
}

TEST_F(ChaseWorld, TheRacerIsClearedWhenItsClientLeavesAndNoRoomOfTwoRemains) {
  Device& a = AddPlayer("a");
  Device& b = AddPlayer("b");
  a.GetRandom().InjectInt(1);
  StartChase({&a, &b});
  const int racer = Actor(b);
  ASSERT_EQ(Racer(b), racer);

  On(b, [&] { Net(b).Client().LeaveRoom(); });
  ASSERT_TRUE(net.RunUntil([&] { return !Net(b).Client().InRoom() && Net(a).Client().Room()->PlayerCount() == 1; }, 60));
  net.Step(2);
  EXPECT_EQ(Racer(b), -1);
  EXPECT_EQ(Racer(a), racer);  // another player's leaving is not this client's
  On(a, [&] { Net(a).Client().LeaveRoom(); });
  ASSERT_TRUE(net.RunUntil([&] { return !Net(a).Client().InRoom(); }, 60));
  net.Step(2);
  EXPECT_EQ(Racer(a), -1);
}

// ---- hits and the defeat ----

struct ThreeInAChase : ChaseWorld {
  Device& a = AddPlayer("a");
  Device& b = AddPlayer("b");
  Device& c = AddPlayer("c");
  int32_t racerView = 0;
  int32_t policeView = 0;

  void SetUp() override {
    a.GetRandom().InjectInt(1);  // b drives the racer
    StartChase({&a, &b, &c});
    ASSERT_TRUE(IsRacerCar(OwnCar(b)));
    racerView = ViewOf(OwnCar(b));
    policeView = ViewOf(OwnCar(a));
    ASSERT_TRUE(net.RunUntil([&] { return CarOn(b, policeView) && CarOn(a, racerView) && CarOn(c, racerView); }, 30));
  }

  RacerCar& RacerOn(Device& d) { return *CarOn(d, racerView)->GetComponent<RacerCar>(); }
  bool DefeatShown(Device& d) {
    SceneObject* car = CarOn(d, racerView);
    return car && car->FindChild("DefeatPanel")->ActiveSelf();
  }
  // A collision of the racer with another collider, as the given device's physics saw it.
  void Strike(Device& d, BoxCollider& by, PhysicsWorld::Phase phase = PhysicsWorld::Phase::Enter) {
    On(d, [&] {
      PhysicsWorld::Of(d).DeliverContact(phase, *CarOn(d, racerView)->GetComponent<BoxCollider>(), by, {5, 0, 0});
    });
  }
  BoxCollider& PoliceOn(Device& d, Device& owner) { return *CarOn(d, ViewOf(OwnCar(owner)))->GetComponent<BoxCollider>(); }
  // Separate crashes: the police car touches the racer again after the hold has run out.
  void StrikeByPolice(int times) {
    for (int i = 0; i < times; ++i) {
      AfterTheHold();
      Strike(b, *CarOn(b, policeView)->GetComponent<BoxCollider>());
    }
  }
  void AfterTheHold() { net.Step(static_cast<int>(std::ceil(1.05f / net.Devices().FrameTime()))); }
  BoxCollider& Tagged(Device& d, const std::string& tag) {
    return *On(d, [&] {
      SceneObject& o = Objects::Create(tag + "Thing");
      o.SetTag(tag);
      return &o.AddComponent<BoxCollider>();
    });
  }
  void ExpectAllBackInTheMenu() {
    for (Device* d : {&a, &b, &c}) {
      EXPECT_EQ(Scene(*d), "MainMenu") << d->Name();
      EXPECT_FALSE(Net(*d).Client().InRoom()) << d->Name();
    }
  }
};

TEST_F(ThreeInAChase, TenPoliceHitsDefeatTheRacerEverywhereAndFiveSecondsLaterAllAreInTheMenu) {
  StrikeByPolice(9);
  Strike(b, Tagged(b, "Police"));
  Strike(b, Tagged(b, "Car"));
  EXPECT_EQ(RacerOn(b).CurrentHits(), 9);
  EXPECT_TRUE(b.Logs().Contains(LogLevel::Info, "Racer hit count: 9"));
  EXPECT_EQ(Calls(b, "TriggerDefeat"), 0);
  // Only the racer's own device counts its collisions.
  Strike(a, *CarOn(a, policeView)->GetComponent<BoxCollider>());
  EXPECT_EQ(RacerOn(a).CurrentHits(), 0);

  StrikeByPolice(1);
  EXPECT_TRUE(b.Logs().Contains(LogLevel::Info, "Racer hit count: 10"));
  EXPECT_EQ(Calls(b, "TriggerDefeat"), 1);
  net.Step(2);
  for (Device* d : {&a, &b, &c}) EXPECT_TRUE(DefeatShown(*d)) << d->Name();
  Strike(b, PoliceOn(b, c));  // every further hit sends the defeat again
  EXPECT_EQ(Calls(b, "TriggerDefeat"), 2);

  net.Step(240);  // 4.8 s
  for (Device* d : {&a, &b, &c}) {
    EXPECT_EQ(Scene(*d), "Chase") << d->Name();
    EXPECT_TRUE(Net(*d).Client().InRoom()) << d->Name();
  }
  net.Step(15);
  ExpectAllBackInTheMenu();
}

// A police copy is placed by its owner's pose every frame, so one crash starts its contact
// with the racer again and again; a police car hits anew only after a second without touching.
TEST_F(ThreeInAChase, OneCrashOfOnePoliceCarCountsOnceHoweverOftenItsContactStarts) {
  const int holdFrames = static_cast<int>(std::ceil(1.0f / net.Devices().FrameTime()));
  for (int i = 0; i < 8; ++i) {
    Strike(b, PoliceOn(b, a));
    net.Step(2);
  }
  EXPECT_EQ(RacerOn(b).CurrentHits(), 1);
  // Touching on (contact stays and restarts) for three seconds is still the same crash.
  for (int i = 0; i < 6; ++i) {
    net.Step(holdFrames / 2);
    Strike(b, PoliceOn(b, a), i % 2 ? PhysicsWorld::Phase::Stay : PhysicsWorld::Phase::Enter);
  }
  EXPECT_EQ(RacerOn(b).CurrentHits(), 1);
  // Another police car's crash is its own, within the first one's hold too.
  Strike(b, PoliceOn(b, c));
  EXPECT_EQ(RacerOn(b).CurrentHits(), 2);
  AfterTheHold();
  Strike(b, PoliceOn(b, a));
  EXPECT_EQ(RacerOn(b).CurrentHits(), 3);
  EXPECT_TRUE(b.Logs().Contains(LogLevel::Info, "Racer hit count: 3"));
  EXPECT_FALSE(b.Logs().Contains(LogLevel::Info, "Racer hit count: 4"));
}

// Players who cannot finish the chase are not left in it.
TEST_F(ThreeInAChase, WhenTheRacerLeavesThePoliceReturnToTheMenu) {
  On(b, [&] { Net(b).Client().LeaveRoom(); });
  ASSERT_TRUE(net.RunUntil([&] { return Net(a).Client().Room()->PlayerCount() == 2; }, 60));
  net.Step(static_cast<int>(4.5f / net.Devices().FrameTime()));
  EXPECT_EQ(Scene(a), "Chase");
  ASSERT_TRUE(net.RunUntil([&] { return Scene(a) == "MainMenu" && Scene(c) == "MainMenu"; }, 60));
  for (Device* d : {&a, &c}) EXPECT_FALSE(Net(*d).Client().InRoom()) << d->Name();
}

TEST_F(ThreeInAChase, ARacerWhoseLastPoliceLeftWinsAndReturnsToTheMenu) {
  On(a, [&] { Net(a).Client().LeaveRoom(); });
  ASSERT_TRUE(net.RunUntil([&] { return Net(b).Client().Room()->PlayerCount() == 2; }, 60));
  net.Step(30);
  EXPECT_EQ(Calls(b, "DeclareWinner"), 0) << "one police player is still in";
  EXPECT_EQ(Scene(b), "Chase");
  On(c, [&] { Net(c).Client().LeaveRoom(); });
  ASSERT_TRUE(net.RunUntil([&] { return Net(b).Client().Room()->PlayerCount() == 1; }, 60));
  net.Step(2);
  EXPECT_EQ(Calls(b, "DeclareWinner"), 1);
  ASSERT_TRUE(net.RunUntil([&] { return Scene(b) == "MainMenu"; }, static_cast<int>(5.5f / net.Devices().FrameTime())));
  EXPECT_FALSE(Net(b).Client().InRoom());
}

TEST_F(ThreeInAChase, EveryDeviceReturnsEvenWhenTheRacersDeviceLeavesBeforeTheirWaitIsOver) {
  StrikeByPolice(10);
  net.Step(2);
  // The racer's clock runs half a second ahead of the others' (a hitch on their side): it
  // leaves first, and its car goes from the others before their five seconds are up.
  net.Devices().Step(b, 25);
  ASSERT_TRUE(net.RunUntil([&] { return !Net(b).Client().InRoom(); }, 300));
  ASSERT_TRUE(net.RunUntil([&] { return !CarOn(a, racerView) && !CarOn(c, racerView); }, 30));
  EXPECT_EQ(Scene(a), "Chase");
  ASSERT_TRUE(net.RunUntil([&] { return Scene(a) == "MainMenu" && Scene(c) == "MainMenu"; }, 40));
  ExpectAllBackInTheMenu();
}

TEST_F(ThreeInAChase, OnlyTheMasterSetsTheRacerAndOnlyTheRacersOwnerDefeatsIt) {
  On(c, [&] { Harness::Find<CarGameManager>(c)->Object().GetComponent<NetworkView>()->Call(
                  "SetRacer", RemoteTarget::AllBuffered, Actor(c)); });
  On(a, [&] { CarOn(a, racerView)->GetComponent<NetworkView>()->Call("TriggerDefeat", RemoteTarget::All); });
  net.Step(5);
  for (Device* d : {&a, &b, &c}) {
    EXPECT_EQ(Racer(*d), Actor(b)) << d->Name();
    EXPECT_FALSE(DefeatShown(*d)) << d->Name();
  }
  net.Step(300);
  for (Device* d : {&a, &b, &c}) EXPECT_EQ(Scene(*d), "Chase") << d->Name();
}

}  // namespace
}  // namespace redline::testing
