// Each player's team car: the team and point from the actor number, the team mark on the
// creator's copy, the follow camera on its own car, and a spawner set up wrongly.
#include "FootballWorld.h"
#include "driving/PlayerCameraFollow.h"

namespace redline::testing {
namespace {

// Checks which car, spawn point, team mark and camera each device ends up with. Players join in
// order, so the n-th device added has actor number n, and the expected team and slot follow from
// that. The helpers look things up on one given device, since each device has its own spawner and
// its own copy of the scene. Tests for odd setups register a changed pitch before StartMatch; the
// last one loads the scene without any room.
struct Spawning : FootballWorld {
  static CarSpawnerfoot& Spawner(Device& d) { return *Harness::Find<CarSpawnerfoot>(d); }
  static Vector3 Point(Device& d, const std::string& name) { return Harness::FindObject(d, name)->GetTransform().Position(); }
  // Counts follower components and not camera objects, so a "BareCam" would not be included.
  static int Cameras(Device& d) { return static_cast<int>(d.GetWorld().FindComponents<PlayerCameraFollow>(true).size()); }
};

TEST_F(Spawning, TeamsAndPointsFollowTheActorNumbers) {
  std::vector<Device*> players;
  for (const char* name : {"a", "b", "c", "d"}) players.push_back(&AddPlayer(name));
  StartMatch(players);
  net.Step(5);

  struct Expected {
    const char* tag;
    int team;
    const char* point;
    const char* log;
  };
  // Odd actors go to team A and even ones to team B, and the slot is (actor - 1) / 2 in whole
  // numbers. Actor 3 gives slot 1, which is point "A2": slots count from 0, the point names from
  // 1.
  const Expected expected[] = {{"TeamA", 0, "A1", "Spawned Player 1 on Team A at slot 0"},
                               {"TeamB", 1, "B1", "Spawned Player 2 on Team B at slot 0"},
                               {"TeamA", 0, "A2", "Spawned Player 3 on Team A at slot 1"},
                               {"TeamB", 1, "B2", "Spawned Player 4 on Team B at slot 1"}};
  for (std::size_t i = 0; i < players.size(); ++i) {
    Device& d = *players[i];
    const Expected& e = expected[i];
    // The table is indexed by join order, so it only applies if the actor numbers match that
    // order.
    ASSERT_EQ(Actor(d), static_cast<int32_t>(i + 1));
    SceneObject* car = Spawner(d).SpawnedCar();
    ASSERT_NE(car, nullptr) << d.Name();
    EXPECT_EQ(car->Tag(), e.tag) << d.Name();
    EXPECT_EQ(car->GetTransform().Position(), Point(d, e.point)) << d.Name();
    // Team B's points are turned by 180 degrees, so a car that took only the position would be
    // noticed here.
    EXPECT_EQ(car->GetTransform().Rotation(), Harness::FindObject(d, e.point)->GetTransform().Rotation()) << d.Name();
    ASSERT_NE(car->GetComponent<CarTeam>(), nullptr) << d.Name();
    EXPECT_EQ(car->GetComponent<CarTeam>()->teamID, e.team) << d.Name();
    EXPECT_TRUE(d.Logs().Contains(LogLevel::Info, e.log)) << d.Name();

    // Every player's car is everywhere; only the creator's copy is marked with its team.
    const int32_t id = car->GetComponent<NetworkView>()->ViewId();
    // The copies are looked up by the car's view id, which is the same on every device.
    for (Device* other : players) {
      if (other == &d) continue;
      NetworkView* copy = Net(*other).FindView(id);
      ASSERT_NE(copy, nullptr) << other->Name();
      EXPECT_EQ(copy->Object().GetComponent<CarTeam>(), nullptr) << other->Name();
    }

    // One camera per device, on its own car, from the template's pose on.
    EXPECT_EQ(Cameras(d), 1) << d.Name();
    ASSERT_NE(Spawner(d).SpawnedCamera(), nullptr);
    EXPECT_NE(Spawner(d).SpawnedCamera()->GetComponent<PlayerCameraFollow>(), nullptr);
  }

  // The camera trails its car, 10 behind it, its height still climbing to 5 above.
  Device& b = *players[1];
  net.Step(300);
  const Transform& car = Spawner(b).SpawnedCar()->GetTransform();
  const Vector3 camera = Spawner(b).SpawnedCamera()->GetTransform().Position();
  // The offset is in the car's own space. At B1, which is (-5, 0, 10) and turned by 180 degrees,
  // 10 behind lies at z = 20, so the goal is (-5, 5, 20).
  const Vector3 behind = car.TransformPoint({0, 5, -10});
  EXPECT_NEAR(camera.x, behind.x, 0.01f);
  EXPECT_NEAR(camera.z, behind.z, 0.01f);
  // The height follows more slowly than x and z, so after 300 steps it is only held between
  // bounds: past the middle of the climb from 2 to 5, but not yet at the top.
  EXPECT_GT(camera.y, 3.5f);  // from the template's 2
  EXPECT_LT(camera.y, behind.y);
}

TEST_F(Spawning, PlayersBeyondATeamsPointsShareItsLastPoint) {
  PitchOptions o;
  o.teamAPoints = 1;
  net.Devices().AddSceneText("Pitch", PitchScene(o));
  Device& a = AddPlayer("a");
  Device& b = AddPlayer("b");
  Device& c = AddPlayer("c");
  StartMatch({&a, &b, &c});
  net.Step(2);
  // Actor 3 has slot 1, but the list holds one point, so the index is held at the last entry. The
  // log still names slot 1.
  EXPECT_EQ(Spawner(c).SpawnedCar()->GetTransform().Position(), Point(c, "A1"));
  EXPECT_EQ(Spawner(a).SpawnedCar()->GetTransform().Position(), Point(a, "A1"));
  EXPECT_TRUE(c.Logs().Contains(LogLevel::Info, "Spawned Player 3 on Team A at slot 1"));
}

TEST_F(Spawning, AMissingTemplateStopsThatTeamsSpawnAndACameraWithoutFollowerIsNoFault) {
  PitchOptions o;
  // An empty name leaves teamBCarPrefab out of the scene altogether. Only actor 2 needs it, so
  // team A's spawn goes on as usual.
  o.teamBCar = "";
  o.camera = "BareCam";
  net.Devices().AddSceneText("Pitch", PitchScene(o));
  Device& a = AddPlayer("a");
  Device& b = AddPlayer("b");
  StartMatch({&a, &b});
  net.Step(2);

  EXPECT_TRUE(b.Logs().Contains(LogLevel::Error, "CarSpawner setup is missing prefabs or spawn points!"));
  EXPECT_EQ(Spawner(b).SpawnedCar(), nullptr);
  // The setup check comes before anything is created, so no camera is left without a car.
  EXPECT_EQ(Spawner(b).SpawnedCamera(), nullptr);
  EXPECT_FALSE(b.Logs().Contains("Spawned Player"));

  ASSERT_NE(Spawner(a).SpawnedCar(), nullptr);
  ASSERT_NE(Spawner(a).SpawnedCamera(), nullptr);
  EXPECT_EQ(Spawner(a).SpawnedCamera()->Name(), "BareCam(Copy)");
  EXPECT_TRUE(a.Logs().Contains(LogLevel::Info, "Spawned Player 1 on Team A at slot 0"));
  EXPECT_EQ(a.Logs().Count(LogLevel::Error), 0);
}

TEST_F(Spawning, OutsideAConnectionNothingIsSpawned) {
  Device& d = AddPlayer("alone");
  // The scene is loaded on the device directly and not through a room, so there is no actor number
  // to derive a team from.
  net.Devices().LoadScene(d, "Pitch");
  net.Step(3);
  EXPECT_EQ(Spawner(d).SpawnedCar(), nullptr);
  EXPECT_EQ(Cameras(d), 0);
  EXPECT_EQ(d.Logs().Count(LogLevel::Error), 0);
  EXPECT_EQ(BallCount(d), 0);  // not the master of any room either
}

}  // namespace
}  // namespace redline::testing
