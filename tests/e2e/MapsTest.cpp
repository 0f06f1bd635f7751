// The maps' worlds: each loads in a map scene as the rooms' scenes include it, and together
// they carry every prop, pickup and driving helper a player meets on a map.
#include <set>
#include <string>

#include "E2eWorld.h"
#include "core/Objects.h"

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

}  // namespace
}  // namespace redline::testing
