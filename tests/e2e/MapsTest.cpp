// The maps' worlds: each loads in a map scene as the rooms' scenes include it, and together
// they carry every prop, pickup and driving helper a player meets on a map.
#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "E2eWorld.h"
#include "MatchWorld.h"
#include "Pilot.h"
#include "garage/CarManager.h"
#include "input/InputSystem.h"
#include "multiplayer/CarSpawner.h"
#include "render/Camera.h"
#include "ui/Button.h"
#include "ui/testing/UiDriver.h"

namespace redline::testing {
namespace {

// A map scene as the rooms' scenes are made: a camera, a spawn point on the pad and the spawner,
// and the world as one instance.
std::string MapScene(const std::string& world) {
  return R"({"objects": [
    {"id": "cam", "name": "Camera", "tag": "MainCamera", "position": [0, 25, -35], "rotation": [35, 0, 0],
     "components": [{"id": "camera", "type": "Camera"}]},
    {"template": ")" + world + R"(", "name": "World"},
    {"id": "start", "name": "Start", "position": [0, 1, 0]},
    {"name": "Spawner", "components": [{"type": "CarSpawner", "fields": {"spawnPoints": [{"object": "start"}],
      "randomSpawn": false, "playerCamera": {"component": "camera"}}}]}]})";
}

const char* const kWorlds[] = {"Map1World", "GameMap_Mode1World", "GameMap_Mode2World", "GameSceneWorld"};

struct Worlds : E2eWorld {
  std::set<std::string> TypesIn(Device& d) {
    std::set<std::string> types;
    for (SceneObject* o : d.GetWorld().Objects())
      for (const auto& c : o->Components()) types.insert(c->TypeName());
    return types;
  }
};

TEST_F(Worlds, EachLoadsInAMapSceneWithoutAnErrorAndTogetherTheyCarryEveryMapComponent) {
  std::set<std::string> seen;
  for (const char* world : kWorlds) {
    net.Devices().AddSceneText(std::string("Check") + world, MapScene(world));
    Device& d = Player(world, "Sedan");
    net.Devices().LoadScene(d, std::string("Check") + world);
    net.Step(3);
    EXPECT_EQ(Scene(d), std::string("Check") + world);
    EXPECT_EQ(d.Logs().Count(LogLevel::Error), 0) << world << ": " << Harness::ErrorLines(d);
    for (const LogEntry& e : d.Logs().Entries())
      EXPECT_NE(e.level, LogLevel::Warning) << world << ": " << e.text;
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


// One player on the first map, from the shipped menu into a room of its own: the fly-in, then up
// the props course on the car's own buttons past every kind of prop, through the pickups (paid)
// and checkpoints; then out of the car into the plaza on foot and back, and after a relaunch the
// walker stands where it was when the game quit.
struct MapDrive : MatchWorld {
  MapDrive() { net.Devices().AddSceneText("MapDrive", MapScene("Map1World")); }

  void IntoTheMap(Device& d) {
    StartTheMenu({&d});
    ASSERT_TRUE(RunUntil([&] { return Net(d).Client().State() == ClientState::InLobby; }, Frames(10)));
    RoomSettings room;
    room.maxPlayers = 4;
    On(d, [&] { Net(d).Client().JoinOrCreateRoom("Room_Map1", room); });
    ASSERT_TRUE(RunUntil([&] { return Net(d).Client().InRoom(); }, Frames(5)));
    net.Devices().LoadScene(d, "MapDrive");
    ASSERT_TRUE(RunUntil([&] { return OwnCar(d) != nullptr; }, Frames(5))) << "no car spawned";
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
                           "BumperEast", "Pool", "ReturnEast", "Finish", "CheckpointMiddle"})
    closest[prop] = 1e9f;
  const Quaternion hammerAtStart = Part(d, "Pivot").GetTransform().LocalRotation();
  const Vector3 deckAtStart = At(d, "Deck");
  Pilot pilot(d, car);
  const bool reached = RunUntil(
      [&] {
        for (auto& [prop, best] : closest) best = std::min(best, pilot.DistanceTo(At(d, prop.c_str())));
        if (car.GetTransform().Position().z > 192) return true;
        pilot.Toward({0, 0, 200}, 14.0f);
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
