// The selected-car spawners: readiness branches and their log lines, the spawn point, the car
// on its owner and its copy elsewhere, and the follow camera.
#include <gtest/gtest.h>

#include "core/TypeRegistry.h"
#include "core/math/MathUtil.h"
#include "garage/CarManager.h"
#include "garage/GarageTypes.h"
#include "harness/NetHarness.h"
#include "harness/RegisterAll.h"
#include "multiplayer/CarSpawner.h"
#include "multiplayer/CarSpawnertemp.h"
#include "multiplayer/MultiplayerTypes.h"
#include "multiplayer/offlineCarSpawner.h"
#include "net/views/NetTypes.h"
#include "net/views/NetworkView.h"
#include "online/services/FakePlayerServices.h"
#include "render/Camera.h"

namespace redline::testing {
namespace {

// Three points at x = 10, 20, 30 facing +X, a camera, and a spawner of the given type and
// fields standing at (-5, 0, -5).
std::string MatchScene(const std::string& type, const std::string& fields) {
  // The fields text is spliced into the JSON as it stands, so a caller joins several fields with
  // commas and leaves none at the end. The camera starts inactive, so its active flag tells
  // whether a spawner took it over.
  return R"({"objects": [
    {"id": "p0", "name": "P0", "position": [10, 0, 0], "rotation": [0, 90, 0]},
    {"id": "p1", "name": "P1", "position": [20, 0, 0], "rotation": [0, 90, 0]},
    {"id": "p2", "name": "P2", "position": [30, 0, 0], "rotation": [0, 90, 0]},
    {"id": "cam", "name": "Cam", "active": false, "components": [{"id": "camera", "type": "Camera"}]},
    {"name": "Spawner", "position": [-5, 0, -5], "components": [{"type": ")" +
         type + R"(", "fields": {)" + fields + "}}]}]}";
}

constexpr const char* kPoints = R"("spawnPoints": [{"object": "p0"}, {"object": "p1"}, {"object": "p2"}])";
constexpr const char* kCamera = R"("playerCamera": {"component": "camera"})";

struct SpawnWorld : ::testing::Test {
  NetHarness net;

  SpawnWorld() {
    RegisterAllTypes();
    RegisterNetTypes();
    RegisterGarageTypes();
    RegisterMultiplayerTypes();
    Harness& h = net.Devices();
    // Three cars lead a spawner down different paths: TestCar names the RaceCar template added
    // below, NoPrefab names no template, and Unknown names one that is not added here, so its
    // lookup fails at spawn time.
    h.AddAssetText("cars/TestCar.json", R"({"type": "CarData", "fields": {"carName": "Test", "gamePrefab": "RaceCar"}})");
    h.AddAssetText("cars/NoPrefab.json", R"({"type": "CarData", "fields": {"carName": "Bare"}})");
    h.AddAssetText("cars/Unknown.json", R"({"type": "CarData", "fields": {"carName": "Ghost", "gamePrefab": "Nope"}})");
    // One hub scene is made for each car and its allCars holds just that car, so the choice of
    // scene fixes which car is the selected one.
    for (const char* car : {"TestCar", "NoPrefab", "Unknown"}) {
      h.AddSceneText(std::string("Hub") + car, R"({"objects": [{"name": "Hub", "components": [{"type": "CarManager", "fields": {"allCars": ["cars/)" +
                                                   std::string(car) + R"("]}}]}]})");
    }
    h.AddTemplateText("RaceCar", R"({"name": "RaceCar", "components": [
        {"type": "NetworkView", "fields": {"observed": ["NetworkPoseSync"]}}, {"type": "NetworkPoseSync"}]})");
  }

  // A device whose garage hub is ready with the given car selected (none: no hub at all).
  Device& Player(const std::string& name, const std::string& car = "TestCar") {
    Device& d = net.AddDevice(name);
    FakePlayerServices::Install(d);
    if (!car.empty()) {
      net.Devices().LoadScene(d, "Hub" + car);
      // CarManager::Instance is asked inside With so that it is answered for this device. The
      // check is an EXPECT because gtest's ASSERT macros return void and cannot stand in a
      // function that returns a Device.
      EXPECT_TRUE(net.RunUntil([&] { return net.Devices().With(d, [] { return CarManager::Instance()->IsReady(); }); }, 50));
    }
    return d;
  }
  void Show(Device& d, const std::string& scene, const std::string& text) {
    net.Devices().AddSceneText(scene, text);
    net.Devices().LoadScene(d, scene);
  }
  template <class F>
  decltype(auto) On(Device& d, F&& f) {
    return net.Devices().With(d, std::forward<F>(f));
  }
  static RoomClient& Client(Device& d) { return NetHarness::Net(d).Client(); }
  static Camera& CameraOf(Device& d) { return *Harness::Find<Camera>(d); }
  // Lines of the log that begin with the prefix, in order.
  static std::vector<std::string> Lines(Device& d, const std::string& prefix = "[CarSpawner]") {
    std::vector<std::string> out;
    // rfind with start position 0 can match only at the front, so it tests for a prefix without
    // searching the rest of the text.
    for (const LogEntry& e : d.Logs().Entries())
      if (e.text.rfind(prefix, 0) == 0) out.push_back(e.text);
    return out;
  }
};

TEST_F(SpawnWorld, TheCarIsCreatedOnItsOwnerAndCopiedToTheOthersWithTheCameraBehindIt) {
  Device& a = Player("a");
  Device& b = Player("b");
  ASSERT_TRUE(net.PutInRoom({&a, &b}, "Room_Race"));
  // Scene sync is turned on at both devices before the load, because LoadSceneForRoom is called on
  // a alone and b must follow it to run its own spawner.
  NetHarness::Net(a).EnableAutomaticSceneSync();
  NetHarness::Net(b).EnableAutomaticSceneSync();
  net.Devices().AddSceneText("Match", MatchScene("CarSpawner", std::string(kPoints) + R"(, "randomSpawn": false, "spawnIndex": 1, )" + kCamera));
  ASSERT_TRUE(net.LoadSceneForRoom(a, "Match"));
  net.Step(4);

  CarSpawner& spawner = *Harness::Find<CarSpawner>(a);
  ASSERT_NE(spawner.SpawnedCar(), nullptr);
  NetworkView& car = *spawner.SpawnedCar()->GetComponent<NetworkView>();
  // View ids are built as actor * 1000 plus a running number, so 1001 is the first object of actor
  // 1 and 2001 the first of actor 2.
  EXPECT_EQ(car.ViewId(), 1001);
  EXPECT_TRUE(car.IsMine());
  EXPECT_EQ(car.GetTransform().Position(), (Vector3{20, 0, 0}));
  EXPECT_EQ(Lines(a).back(), "[CarSpawner] Spawned RaceCar (Selected: Test)");

  // B has its own car and a copy of A's, which drives no camera.
  ASSERT_NE(NetHarness::Net(b).FindView(1001), nullptr);
  EXPECT_FALSE(NetHarness::Net(b).FindView(1001)->IsMine());
  EXPECT_TRUE(NetHarness::Net(b).FindView(2001)->IsMine());
  EXPECT_EQ(NetHarness::Net(b).FindView(1001)->GetTransform().Position(), (Vector3{20, 0, 0}));
  EXPECT_EQ(net.FindRoom("Room_Race")->ObjectCount(), 2u);

  // The camera sat behind A's car (turned to face +X) from the first frame: 5 up, 10 behind.
  EXPECT_TRUE(CameraOf(a).Object().ActiveSelf());
  // The car is at (20, 0, 0) and turned 90 degrees, so ten behind it is x = 10 and five up gives
  // (10, 5, 0). From there the car lies along (10, -5, 0), which is the direction (1, -0.5, 0) of
  // the next check.
  EXPECT_LT(Vector3::Distance(CameraOf(a).GetTransform().Position(), {10, 5, 0}), 1e-3f);
  EXPECT_GT(Vector3::Dot(CameraOf(a).GetTransform().Forward(), Vector3{1, -0.5f, 0}.Normalized()), 0.999f);

  // Leaving puts the client in the lobby again; the lobby join makes no second car.
  On(a, [&] { Client(a).LeaveRoom(); });
  ASSERT_TRUE(net.RunUntil([&] { return Client(a).State() == ClientState::InLobby; }, 30));
  // The last line shows that the spawner did react to the lobby, yet no spawn line follows it;
  // 1002 would be the next id after 1001 in actor 1's block.
  EXPECT_EQ(Lines(a).back(), "[CarSpawner] Ready → spawning car");
  EXPECT_EQ(NetHarness::Net(a).FindView(1002), nullptr);
}

TEST_F(SpawnWorld, StartedWithoutAConnectionItConnectsJoinsTheLobbyAndWaits) {
  Device& a = Player("a");
  Show(a, "Match", MatchScene("CarSpawner", kPoints));
  ASSERT_TRUE(net.RunUntil([&] { return Client(a).State() == ClientState::InLobby; }, 30));
  net.Step(2);
  // The whole list is compared, so a missing, repeated or reordered line fails. The client stops
  // at the lobby and joins no room, so the sequence ends in the waiting line with no car.
  EXPECT_EQ(Lines(a), (std::vector<std::string>{"[CarSpawner] Not connected → Connecting to Vorrel...",
                                                 "[CarSpawner] Connected → joining lobby...",
                                                 "[CarSpawner] Ready → spawning car",
                                                 "[CarSpawner] Vorrel not ready yet. Waiting..."}));
  EXPECT_EQ(Harness::Find<CarSpawner>(a)->SpawnedCar(), nullptr);
}

// One row of the readiness table: the state a device is put in and the outcome it must show. The
// level is compared only when line is not empty.
struct ReadinessCase {
  const char* what;
  std::string car;        // the hub's car; empty: no hub
  bool inRoom;
  std::string spawner;
  std::string line;       // the spawner's last log line; empty: it logs nothing
  LogLevel level;
};

TEST_F(SpawnWorld, EachReadinessBranchSaysWhyNoCarCame) {
  const ReadinessCase cases[] = {
      {"lobby only", "TestCar", false, "CarSpawner", "[CarSpawner] Vorrel not ready yet. Waiting...", LogLevel::Warning},
      {"offline, lobby only", "TestCar", false, "offlineCarSpawner", "[CarSpawner] Vorrel not ready or not local player.",
       LogLevel::Warning},
      {"no hub", "", true, "CarSpawner", "[CarSpawner] CarManager.Instance not found.", LogLevel::Error},
      {"no template named", "NoPrefab", true, "offlineCarSpawner", "[CarSpawner] Selected car or gamePrefab missing.",
       LogLevel::Error},
      {"template unknown", "Unknown", true, "CarSpawner", "", LogLevel::Info},
  };
  int n = 0;
  for (const ReadinessCase& c : cases) {
    // Every row gets a fresh device, and thus a log without lines of earlier rows. Devices are
    // added in row order, which is why the check after the loop finds the unknown template's
    // device at index 4; a row put in before it shifts that index.
    Device& d = Player("d" + std::to_string(n), c.car);
    if (c.inRoom) {
      ASSERT_TRUE(net.PutInRoom({&d}, "Room_" + std::to_string(n))) << c.what;
    } else {
      On(d, [&] { Client(d).Connect(); });
      ASSERT_TRUE(net.RunUntil([&] { return Client(d).IsConnectedAndReady(); }, 30));
      On(d, [&] { Client(d).JoinLobby(); });
      ASSERT_TRUE(net.RunUntil([&] { return Client(d).State() == ClientState::InLobby; }, 30));
    }
    // The scene comes after the connection work, so the spawner starts in the state of its row
    // rather than making the connection itself.
    Show(d, "Case" + std::to_string(n), MatchScene(c.spawner, std::string(kPoints) + ", " + kCamera));
    net.Step(3);
    std::vector<std::string> lines = Lines(d);
    if (c.line.empty()) {
      EXPECT_TRUE(lines.empty()) << c.what;
    } else {
      ASSERT_FALSE(lines.empty()) << c.what;
      EXPECT_EQ(lines.back(), c.line) << c.what;
      EXPECT_EQ(d.Logs().Count(c.level, c.line), 1) << c.what;
    }
    EXPECT_EQ(NetHarness::Net(d).FindView(Client(d).LocalPlayer().actor * 1000 + 1), nullptr) << c.what;
    // The camera is left as the scene had it.
    EXPECT_FALSE(CameraOf(d).Object().ActiveSelf()) << c.what;
    ++n;
  }
  // The unknown template: the service said why, the spawner stopped before its own line.
  EXPECT_TRUE(net.Devices().At(4).Logs().Contains(LogLevel::Error, "No template named Nope"));
}

struct PointCase {
  std::string fields;
  Vector3 expected;
};

TEST_F(SpawnWorld, TheSpawnPointIsClampedOrDrawnOrTheSpawnersOwn) {
  // With three points an index of 7 is held to 2 (x = 30) and -1 to 0 (x = 10). A null entry at
  // the chosen index and an absent list both fall back to the spawner's own place, (-5, 0, -5).
  const PointCase cases[] = {
      {std::string(kPoints) + R"(, "randomSpawn": false, "spawnIndex": 7)", {30, 0, 0}},
      {std::string(kPoints) + R"(, "randomSpawn": false, "spawnIndex": -1)", {10, 0, 0}},
      {std::string(kPoints) + R"(, "randomSpawn": false, "spawnIndex": 1)", {20, 0, 0}},
      {std::string(kPoints) + R"(, "randomSpawn": true)", {20, 0, 0}},  // draws 1
      {R"("spawnPoints": [{"object": "p0"}, null], "randomSpawn": false, "spawnIndex": 1)", {-5, 0, -5}},
      {R"("randomSpawn": false)", {-5, 0, -5}},
  };
  int n = 0;
  for (const PointCase& c : cases) {
    Device& d = Player("d" + std::to_string(n));
    ASSERT_TRUE(net.PutInRoom({&d}, "Room_" + std::to_string(n)));
    // The draw is injected before the scene loads, because the spawner picks its point soon after.
    // The fixed-index rows get it as well: a spawner that drew there would put the first row at x
    // = 20 instead of 30.
    d.GetRandom().InjectInt(1);
    Show(d, "Case" + std::to_string(n), MatchScene("offlineCarSpawner", c.fields));
    net.Step(2);
    SceneObject* car = Harness::Find<offlineCarSpawner>(d)->SpawnedCar();
    ASSERT_NE(car, nullptr) << c.fields;
    EXPECT_EQ(car->GetTransform().Position(), c.expected) << c.fields;
    ++n;
  }
}

TEST_F(SpawnWorld, BothSelectedCarSpawnersCanTakeThePointOfThePlayersPlaceInTheRoom) {
  for (const char* type : {"CarSpawner", "offlineCarSpawner"}) {
    SCOPED_TRACE(type);
    Device& a = Player(std::string(type) + "a");
    Device& b = Player(std::string(type) + "b");
    const std::string room = std::string("Room_") + type;
    ASSERT_TRUE(net.PutInRoom({&a, &b}, room));
    for (Device* d : {&a, &b}) NetHarness::Net(*d).EnableAutomaticSceneSync();
    const std::string scene = std::string("Slots") + type;
    // A random spawn would draw the same injected point for both; the place in the room wins.
    net.Devices().AddSceneText(scene, MatchScene(type, std::string(kPoints) + R"(, "randomSpawn": true, "spawnByPlayerSlot": true)"));
    // An injected 2 stands for x = 30, a point neither player is expected to get, so a random draw
    // would fail for both.
    for (Device* d : {&a, &b}) d->GetRandom().InjectInt(2);
    ASSERT_TRUE(net.LoadSceneForRoom(a, scene));
    net.Step(4);
    const Vector3 expected[] = {{10, 0, 0}, {20, 0, 0}};
    // The loop order must be the order given to PutInRoom: a came first and has place 0 (x = 10),
    // b has place 1 (x = 20).
    int place = 0;
    for (Device* d : {&a, &b}) {
      NetworkView* own = NetHarness::Net(*d).FindView(Client(*d).LocalPlayer().actor * 1000 + 1);
      ASSERT_NE(own, nullptr) << d->Name();
      EXPECT_EQ(own->GetTransform().Position(), expected[place++]) << d->Name();
    }
    On(a, [&] { Client(a).LeaveRoom(); });
    On(b, [&] { Client(b).LeaveRoom(); });
    net.Step(10);
  }
}

TEST_F(SpawnWorld, TheFixedTemplateGoesToThePointOfTheActorNumber) {
  Device& a = Player("a", "");
  Device& b = Player("b", "");
  Device& c = Player("c", "");
  ASSERT_TRUE(net.PutInRoom({&a, &b, &c}, "Room_Temp"));
  for (Device* d : {&a, &b, &c}) NetHarness::Net(*d).EnableAutomaticSceneSync();
  net.Devices().AddSceneText("Temp", MatchScene("CarSpawnertemp", std::string(kPoints) + R"(, "carPrefab": "RaceCar")"));
  ASSERT_TRUE(net.LoadSceneForRoom(a, "Temp"));
  net.Step(4);
  // The points fit the actor number modulo 3, the number of points: 1 gives index 1 (x = 20), 2
  // gives index 2 (x = 30), and 3 wraps to index 0 (x = 10).
  const std::pair<int32_t, Vector3> expected[] = {{1001, {20, 0, 0}}, {2001, {30, 0, 0}}, {3001, {10, 0, 0}}};
  for (auto [view, position] : expected) {
    for (Device* d : {&a, &b, &c}) {
      NetworkView* car = NetHarness::Net(*d).FindView(view);
      ASSERT_NE(car, nullptr) << view;
      EXPECT_EQ(car->GetTransform().Position(), position) << view;
    }
  }
  EXPECT_FALSE(CameraOf(a).Object().ActiveSelf());

  Show(a, "TempBare", MatchScene("CarSpawnertemp", R"("carPrefab": "RaceCar")"));
  net.Step(2);
  EXPECT_TRUE(a.Logs().Contains(LogLevel::Error, "Car prefab or spawn points not set!"));
}

TEST_F(SpawnWorld, TheCameraTrailsWithSmoothDampAndSlerpOnGameTime) {
  Device& a = Player("a");
  ASSERT_TRUE(net.PutInRoom({&a}, "Room_Cam"));
  Show(a, "Match", MatchScene("offlineCarSpawner", std::string(kPoints) + R"(, "randomSpawn": false, )" + kCamera));
  net.Step(1);
  SceneObject& car = *Harness::Find<offlineCarSpawner>(a)->SpawnedCar();
  Transform& camera = CameraOf(a).GetTransform();

  // The reference: the follow's own formulas, stepped beside it.
  const Vector3 offset{0, 5, -10};
  Vector3 position = camera.Position();
  Quaternion rotation = camera.Rotation();
  // SmoothDamp reads and updates this speed, so it must live outside the lambda; reset in each
  // frame, the reference would start from rest every time and part from the camera.
  Vector3 velocity;
  auto follow = [&](float dt) {
    Vector3 target = car.GetTransform().Position() + car.GetTransform().Rotation() * offset;
    position = MathUtil::SmoothDamp(position, target, velocity, 0.15f, dt);
    // The look direction uses the position just damped, so the move has to come before the turn.
    // At 0.02 s the Slerp share is 10 * 0.02 = 0.2, a fifth of the remaining angle per frame.
    Quaternion wanted = Quaternion::LookRotation(car.GetTransform().Position() - position);
    rotation = Quaternion::Slerp(rotation, wanted, std::min(1.0f, 10.0f * dt));
  };
  for (int frame = 0; frame < 30; ++frame) {
    // The car is moved before the step and the reference runs after it, so camera and reference
    // see the same car pose. Thirty frames of 2 degrees turn it by 60, which exercises the
    // rotation as well as the position.
    car.GetTransform().SetPositionAndRotation(car.GetTransform().Position() + Vector3{0.2f, 0, 0.1f},
                                              car.GetTransform().Rotation() * Quaternion::Euler(0, 2, 0));
    net.Step(1);
    follow(0.02f);
  }
  EXPECT_LT(Vector3::Distance(camera.Position(), position), 1e-4f);
  EXPECT_LT(Quaternion::Angle(camera.Rotation(), rotation), 0.01f);
  // It lags behind the car's true offset point.
  EXPECT_GT(Vector3::Distance(camera.Position(), car.GetTransform().Position() + car.GetTransform().Rotation() * offset), 0.1f);

  // At time scale 0 it stands still; a frame of 0.1 s turns it fully toward the car.
  a.Clock().timeScale = 0;
  // The car moves 3 while time stands still, so a camera driven by real time would be seen to
  // move.
  car.GetTransform().SetPosition(car.GetTransform().Position() + Vector3{3, 0, 0});
  Vector3 still = camera.Position();
  net.Step(3);
  EXPECT_EQ(camera.Position(), still);
  a.Clock().timeScale = 1;
  // At 0.1 s the share is 10 * 0.1 = 1, the cap in the formula, so a single frame ends on the
  // wanted rotation.
  net.Devices().SetFrameTime(0.1f);
  net.Step(1);
  Quaternion facing = Quaternion::LookRotation(car.GetTransform().Position() - camera.Position());
  EXPECT_LT(Quaternion::Angle(camera.Rotation(), facing), 0.01f);
}

}  // namespace
}  // namespace redline::testing
