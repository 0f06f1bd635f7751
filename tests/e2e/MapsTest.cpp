// The maps' worlds: each loads in a map scene as the rooms' scenes include it, and together
// they carry every prop, pickup and driving helper a player meets on a map.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "E2eWorld.h"
#include "MatchWorld.h"
#include "Pilot.h"
#include "garage/CarManager.h"
#include "driving/SmartAutoDrive.h"
#include "input/InputSystem.h"
#include "multiplayer/CarSpawner.h"
#include "render/Camera.h"
#include "ui/Button.h"
#include "ui/testing/UiDriver.h"

namespace redline::testing {
namespace {

// The map scenes and the world each includes.
const std::pair<const char*, const char*> kMaps[] = {
    {"Map1", "Map1World"}, {"GameMap_Mode1", "GameMap_Mode1World"}, {"GameMap_Mode2", "GameMap_Mode2World"}, {"GameScene", "GameSceneWorld"}};

struct Worlds : E2eWorld {
  std::set<std::string> TypesIn(Device& d) {
    std::set<std::string> types;
    for (SceneObject* o : d.GetWorld().Objects())
      for (const auto& c : o->Components()) types.insert(c->TypeName());
    return types;
  }
};

TEST_F(Worlds, EachMapSceneLoadsItsWorldWithoutAWarningAndTogetherTheyCarryEveryMapComponent) {
  std::set<std::string> seen;
  for (const auto& [scene, world] : kMaps) {
    Device& d = Player(scene, "Sedan");
    net.Devices().LoadScene(d, scene);
    net.Step(3);
    ASSERT_EQ(Scene(d), scene);
    EXPECT_NE(Harness::FindObject(d, world), nullptr) << scene << " does not include " << world;
    EXPECT_EQ(d.Logs().Count(LogLevel::Error), 0) << world << ": " << Harness::ErrorLines(d);
    // The scene's spawner waits for a room; nothing of the world may warn.
    for (const LogEntry& e : d.Logs().Entries())
      if (e.text.find("Spawner]") == std::string::npos) {
        EXPECT_NE(e.level, LogLevel::Warning) << world << ": " << e.text;
      }
    const std::set<std::string> types = TypesIn(d);
    seen.insert(types.begin(), types.end());
  }
  for (const char* type :
       {"RotateBackAndForth", "RotateBackAndForthY", "RotatorObstacle", "SpikeMover", "MoveBetweenPoints", "LiftMover",
        "TeleportManager", "TeleportTrigger", "SceneChangeTrigger", "ShowImageOnTouch", "TextTriggerFade",
        "FadeOnceTrigger", "DayNightCycle", "TriggerVideoPlayer", "ZScalePingPong", "FinishTrigger", "CoinRewardOnTouch",
        "CoinTriggerreward", "SmartAutoDrive", "CarMarker", "IntroCamera", "CameraPositionSwitcher", "SteeringWheel",
        "SimpleButton", "TouchParticleSpawner", "PlaySoundAtHitPoint", "ResetRotation", "MobileCharacterController",
        "SavePlayerPosition", "FloatFollowLook", "FloatingFollower", "LookAtYOnly", "PlayAudioByDistance", "RespawnZone",
        "Checkpoint"})
    EXPECT_TRUE(seen.count(type)) << type << " is on no map";
}


// The computer-driven cars of each map that has them drive their road round and round: each
// reaches every waypoint of its route in turn, and the lap goes on past the last.
TEST_F(Worlds, TheComputerDrivenCarsLapTheirRoutes) {
  for (const char* scene : {"Map1", "GameMap_Mode1", "GameMap_Mode2"}) {
    SCOPED_TRACE(scene);
    Device& d = Player(scene, "Sedan");
    net.Devices().LoadScene(d, scene);
    net.Step(2);
    const std::vector<SmartAutoDrive*> cars = d.GetWorld().FindComponents<SmartAutoDrive>();
    ASSERT_GE(cars.size(), 2u);
    std::map<SmartAutoDrive*, int> reached, last;
    for (SmartAutoDrive* car : cars) last[car] = car->CurrentWaypointIndex();
    const auto lapped = [&](SmartAutoDrive* car) { return reached[car] > static_cast<int>(car->waypoints.size()); };
    net.RunUntil(
        [&] {
          for (SmartAutoDrive* car : cars)
            if (car->CurrentWaypointIndex() != last[car]) ++reached[car], last[car] = car->CurrentWaypointIndex();
          return std::all_of(cars.begin(), cars.end(), lapped);
        },
        static_cast<int>(120 / net.Devices().FrameTime()));
    for (SmartAutoDrive* car : cars)
      EXPECT_TRUE(lapped(car)) << car->Object().Name() << " reached " << reached[car] << " waypoints, stands at "
                               << car->GetTransform().Position().x << ", " << car->GetTransform().Position().z;
    EXPECT_EQ(d.Logs().Count(LogLevel::Error), 0) << Harness::ErrorLines(d);
    net.Devices().RemoveDevice(d);
  }
}

// One player from the shipped menu through ROOMS and QUICK MATCH into "GameScene", alone in its
// room: the fly-in, then up the props course on the car's own buttons past every kind of prop,
// through the pickups (paid) and checkpoints; then out of the car into the plaza on foot and
// back, and after a relaunch the walker stands where it was when the game quit.
struct MapDrive : MatchWorld {
  void Open(Device& d, const char* opener, const std::string& scene) {
    ClickButton(d, opener);
    ASSERT_TRUE(RunUntil([&] { return Scene(d) == scene; }, Frames(2))) << d.Name() << " is in " << Scene(d);
    Step(2);
  }
  void IntoTheMap(Device& d) {
    StartTheMenu({&d});
    ASSERT_TRUE(RunUntil([&] { return Net(d).Client().State() == ClientState::InLobby; }, Frames(10)));
    ASSERT_NO_FATAL_FAILURE(Open(d, "RoomsButton", "Rooms"));
    ASSERT_NO_FATAL_FAILURE(Open(d, "QuickMatchButton", "QuickMatch"));
    ASSERT_TRUE(RunUntil([&] { return Net(d).Client().IsConnectedAndReady(); }, Frames(3)));
    ClickButton(d, "PlayButton");
    ASSERT_TRUE(RunUntil([&] { return Scene(d) == "GameScene" && OwnCar(d) != nullptr; }, Frames(5)))
        << "in " << Scene(d) << ", no car";
  }
  static SceneObject* OwnCar(Device& d) {
    CarSpawner* spawner = Harness::Find<CarSpawner>(d);
    return spawner ? spawner->SpawnedCar() : nullptr;
  }
  // By name, also while hidden (the walker waits inactive for the WALK button).
  static SceneObject& Part(Device& d, const char* name) {
    SceneObject* o = nullptr;
    for (SceneObject* each : d.GetWorld().Objects())
      if (each->Name() == name) o = each;
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  int Coins(Device& d) {
    return On(d, [] { return CarManager::Instance()->Coins(); });
  }
  static Vector3 At(Device& d, const char* name) { return Part(d, name).GetTransform().Position(); }
  std::string CameraName(Device& d) {
    return On(d, [] { return Camera::Main() ? Camera::Main()->Object().Name() : std::string("none"); });
  }
  void ClickButton(Device& d, const char* name) {
    Button& b = *Part(d, name).GetComponent<Button>();
    EXPECT_TRUE(On(d, [&] { return UiDriver(d).Click(b); })) << name << " is covered";
  }
  // A thumb held on one of the walker's arrows for a while.
  void HoldArrow(Device& d, const char* name, float seconds) {
    const Vector2 at = On(d, [&] { return UiDriver(d).CentreOf(Part(d, name)); });
    InputSystem::Of(d).BeginTouch(9, at);
    Step(Frames(seconds));
    InputSystem::Of(d).EndTouch(9);
    Step(2);
  }
};

TEST_F(MapDrive, UpTheCoursePastEveryPropThenOnFootAndBackWhereItStoodAfterARelaunch) {
  Device& d = MenuPlayer("Driver", "Sedan");
  ASSERT_NO_FATAL_FAILURE(IntoTheMap(d));

  // The fly-in has the view first, then hands it to the scene's follow camera.
  EXPECT_EQ(CameraName(d), "IntroCamera");
  ASSERT_TRUE(RunUntil([&] { return Harness::FindObject(d, "IntroCamera") == nullptr; }, Frames(8))) << "the fly-in stayed";
  EXPECT_EQ(CameraName(d), "Camera");

  SceneObject& car = *OwnCar(d);
  const int coinsBefore = Coins(d);
  // The props the road passes, each a kind of its own; the closest the car came to each.
  std::map<std::string, float> closest;
  for (const char* prop : {"HammerWest", "GateEast", "PusherWest", "SpikeEast2", "LiftWest", "ShortcutPad", "PlatformWest",
                           "BumperEast", "Pool", "ReturnEast", "CheckpointMiddle"})
    closest[prop] = 1e9f;
  const Quaternion hammerAtStart = Part(d, "Pivot").GetTransform().LocalRotation();
  const Vector3 deckAtStart = At(d, "Deck");
  Pilot pilot(d, car);
  const bool reached = RunUntil(
      [&] {
        for (auto& [prop, best] : closest) best = std::min(best, pilot.DistanceTo(At(d, prop.c_str())));
        const Vector3 at = car.GetTransform().Position();
        if (at.z > 192) return true;
        // Into the middle of the road from the car's place on the pad, then up it.
        pilot.Toward(at.z < 18 ? Vector3{0, 0, 24} : Vector3{0, 0, 200}, at.z < 18 ? 8.0f : 14.0f);
        return false;
      },
      Frames(40));
  pilot.Lift();
  ASSERT_TRUE(reached) << "the car stopped at z " << car.GetTransform().Position().z;
  for (const auto& [prop, best] : closest) EXPECT_LT(best, 20.0f) << "the car never came near " << prop;
  // What moves by itself moved, and the pickups paid.
  EXPECT_NE(Part(d, "Pivot").GetTransform().LocalRotation(), hammerAtStart);
  EXPECT_NE(At(d, "Deck"), deckAtStart);
  EXPECT_GT(Coins(d), coinsBefore + 100) << "the road coin and the coin gate pay";
  EXPECT_TRUE(d.Logs().Contains("Checkpoint Updated to: (0.00, 2.00, 130.00)"));
  EXPECT_EQ(d.Logs().Count(LogLevel::Error), 0) << Errors(d);

  // Out of the car: the walker's view, its arrows, the followers and the one-time hint.
  ClickButton(d, "WalkButton");
  Step(2);
  ASSERT_TRUE(Part(d, "Walker").ActiveInHierarchy());
  EXPECT_EQ(CameraName(d), "WalkerCamera");
  const Vector3 start = At(d, "Walker");
  HoldArrow(d, "ForwardButton", 3.0f);
  const Vector3 stood = At(d, "Walker");
  EXPECT_GT(stood.z - start.z, 8.0f) << "the walker went nowhere";
  EXPECT_EQ(d.Preferences().GetInt("PanelShownOnce", 0), 1) << "the hint did not fire on the way";
  EXPECT_LT((At(d, "Drone") - stood).Magnitude(), 5.0f) << "the drone stayed behind";
  ClickButton(d, "DriveButton");
  Step(2);
  EXPECT_FALSE(Part(d, "Walker").ActiveInHierarchy());
  EXPECT_EQ(CameraName(d), "Camera");

  // On foot again where it left off, and the game quits there.
  ClickButton(d, "WalkButton");
  Step(2);
  EXPECT_EQ(At(d, "Walker"), stood);
  On(d, [&] { Net(d).Client().Disconnect(DisconnectCause::ApplicationQuit); });
  Step(2);
  Device& again = net.Relaunch(d, /*quitFirst=*/true);
  FakePlayerServices::Install(again);
  ShippedMedia::Serve(again);  // the menu's radio and picture
  AdSettings::Install(AdToolkit::Of(again));
  UiEventSystem::Of(again).SetScreenSize({1280, 720});
  players = {&again};
  ASSERT_NO_FATAL_FAILURE(IntoTheMap(again));
  ASSERT_TRUE(RunUntil([&] { return Harness::FindObject(again, "IntroCamera") == nullptr; }, Frames(8)));
  ClickButton(again, "WalkButton");
  Step(2);
  EXPECT_LT((At(again, "Walker") - stood).Magnitude(), 0.01f) << "the walker is not where it saved";
  EXPECT_EQ(again.Logs().Count(LogLevel::Error), 0) << Errors(again);
}

}  // namespace
}  // namespace redline::testing
