// The shipped Football scene and its templates, under real physics: both players get their
// team's car and camera, and a ball rolled into each goal scores for the team attacking it.
#include "FootballWorld.h"
#include "driving/MultiplayerCarControllerWithPowers.h"
#include "render/Camera.h"

namespace redline::testing {
namespace {

struct ShippedPitch : FootballWorld {
  Device& a = AddPlayer("a");
  Device& b = AddPlayer("b");

  // The master's ball rolled from a point along the pitch; runs until both devices count it.
  void Roll(float fromZ, float speed, int team) {
    ASSERT_TRUE(BallsEverywhere({&a, &b}));
    const int32_t id = BallId(a);
    On(a, [&] {
      Ball(a, id)->GetTransform().SetPosition({0, 1, fromZ});
      Ball(a, id)->GetComponent<RigidBody>()->SetVelocity({0, 0, speed});
    });
    auto goals = [&](Device& d) { return team == 0 ? Manager(d).TeamAScore() : Manager(d).TeamBScore(); };
    ASSERT_TRUE(net.RunUntil([&] { return goals(a) == 1 && goals(b) == 1; }, 150));
  }
};

TEST_F(ShippedPitch, BothTeamsSpawnAndEachGoalScoresForTheTeamAttackingIt) {
  StartMatch({&a, &b}, "Football");
  net.Step(10);
  for (Device* d : {&a, &b}) {
    for (const LogEntry& e : d->Logs().Entries())
      EXPECT_NE(e.level, LogLevel::Error) << d->Name() << ": " << e.text;
    EXPECT_EQ(Manager(*d).maxScore, 5);
    const CarSpawnerfoot& spawner = *Harness::Find<CarSpawnerfoot>(*d);
    EXPECT_EQ(spawner.teamASpawnPoints.size(), 3u);
    EXPECT_EQ(spawner.teamBSpawnPoints.size(), 3u);
  }
  const struct {
    Device* device;
    const char* tag;
  } players[] = {{&a, "TeamA"}, {&b, "TeamB"}};
  for (const auto& p : players) {
    const CarSpawnerfoot& spawner = *Harness::Find<CarSpawnerfoot>(*p.device);
    SceneObject* car = spawner.SpawnedCar();
    ASSERT_NE(car, nullptr) << p.tag;
    EXPECT_EQ(car->Tag(), p.tag);
    EXPECT_NE(car->GetComponent<MultiplayerCarControllerWithPowers>(), nullptr) << p.tag;
    ASSERT_NE(spawner.SpawnedCamera(), nullptr) << p.tag;
    Camera* main = On(*p.device, [] { return Camera::Main(); });
    ASSERT_NE(main, nullptr) << p.tag;
    EXPECT_EQ(&main->Object(), spawner.SpawnedCamera()) << p.tag;
  }
  EXPECT_EQ(Text(b, "TeamAScore") + ":" + Text(b, "TeamBScore"), "0:0");

  Roll(20.0f, 12.0f, 0);  // into the north goal
  EXPECT_EQ(Text(b, "TeamAScore") + ":" + Text(b, "TeamBScore"), "1:0");
  Roll(-20.0f, -12.0f, 1);  // into the south goal
  EXPECT_EQ(Text(b, "TeamAScore") + ":" + Text(b, "TeamBScore"), "1:1");
  EXPECT_EQ(Text(a, "TeamAScore") + ":" + Text(a, "TeamBScore"), "1:1");
}

}  // namespace
}  // namespace redline::testing
