// Car football from the shipped main menu with three players: a striker of team B, who is not
// the master (the master's device simulates the ball and decides the goals), drives its car
// with its own buttons into the ball until it is in the goal; every device counts the goal.
// Over the loopback link and over real ENet.
#include <algorithm>
#include <cmath>
#include <string>

#include "MatchWorld.h"
#include "garage/QuestProgress.h"
#include "Pilot.h"
#include "football/BallNetwork.h"
#include "football/CarSpawnerfoot.h"
#include "football/GameManager.h"
#include "physics/RigidBody.h"

namespace redline::testing {
namespace {

// Pushes the ball toward a goal: gets behind the ball on the line from the goal through it,
// going round the ball when on its wrong side, then charges through it; backs out when stuck.
class Striker {
 public:
  Striker(Device& device, SceneObject& car, Vector3 goal) : device(device), car(car), pilot(device, car), goal(goal) {}

  void Play() {
    BallNetwork* ball = Harness::Find<BallNetwork>(device);
    if (!ball) return pilot.Lift();
    const Vector3 at = Flat(ball->GetTransform().Position());
    const Vector3 own = Flat(car.GetTransform().Position());
    const Vector3 toGoal = (goal - at).Normalized();
    const Vector3 across{toGoal.z, 0, -toGoal.x};
    const float along = Vector3::Dot(own - at, toGoal);  // > 0: the car is between the ball and the goal
    if (Unstick()) return;
    if (charging) {
      pilot.Toward(at + toGoal, 13);
      if (along > 1.5f || pilot.DistanceTo(at) > 14 || ++chargeFrames > 240) charging = false;
      return;
    }
    // Round the ball on the side the car is on while the car is not well behind it.
    rounding = rounding ? along > -5 : along > -2;
    if (rounding) {
      const float side = Vector3::Dot(own - at, across) >= 0 ? 1.0f : -1.0f;
      Steer(Inside(at + across * (6 * side) - toGoal * 5), 7);
      return;
    }
    // A straight run-up from well behind the ball, on its line to the goal.
    const Vector3 behind = Inside(at - toGoal * 8);
    const float offLine = std::abs(Vector3::Dot(own - at, across));
    if (pilot.DistanceTo(behind) < 4 && offLine < 1.2f && std::abs(pilot.AngleTo(at)) < 8) {
      charging = true;
      chargeFrames = 0;
      return;
    }
    Steer(pilot.DistanceTo(behind) < 2 ? at : behind, pilot.DistanceTo(behind) < 10 ? 3.0f : 7.0f);
  }
  void Lift() { pilot.Lift(); }

 private:
  // Slow through a sharp turn: the car turns tighter the slower it goes.
  void Steer(const Vector3& point, float topSpeed) {
    pilot.Toward(point, std::abs(pilot.AngleTo(point)) > 35 ? 3.0f : topSpeed);
  }
  static Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }
  static Vector3 Inside(Vector3 v) { return {std::clamp(v.x, -18.0f, 18.0f), 0, std::clamp(v.z, -27.0f, 27.0f)}; }
  // Against a wall or a car for a second: back out for a second.
  bool Unstick() {
    if (backing > 0) {
      --backing;
      pilot.AwayFrom(Flat(car.GetTransform().Position()) + Flat(car.GetTransform().Forward()));
      return true;
    }
    slow = pilot.Speed() < 0.5f ? slow + 1 : 0;
    if (slow < 60) return false;
    slow = 0;
    backing = 60;
    charging = false;
    return true;
  }

  Device& device;
  SceneObject& car;
  Pilot pilot;
  Vector3 goal;
  bool charging = false;
  bool rounding = false;
  int chargeFrames = 0;
  int slow = 0;
  int backing = 0;
};

struct Football : MatchWorld, ::testing::WithParamInterface<NetLink> {
  Football() : MatchWorld(GetParam()) {}
  static GameManager& Match(Device& d) { return *Harness::Find<GameManager>(d); }
};

// On the master a non-master's car is a copy placed by pose; it moves the ball only because it
// carries its owner's velocity too.
TEST_P(Football, ANonMastersCarDrivesTheBallIntoTheGoalAndEveryDeviceCountsIt) {
  AddPlayers({{"a", "Sedan"}, {"b", "Coupe"}, {"c", "Roadster"}});
  Device& b = *players[1];  // actor 2: team B, attacking the south goal
  StartTheMenu();
  ASSERT_NO_FATAL_FAILURE(ClickMode(players, "FootballButton"));
  ASSERT_NO_FATAL_FAILURE(FollowTheMaster(players, "Football"));
  ASSERT_TRUE(All([](Device& d) { return Harness::Find<CarSpawnerfoot>(d)->SpawnedCar() && Harness::Find<BallNetwork>(d); },
                  Frames(5)));
  ASSERT_FALSE(Net(b).Client().IsMaster());
  Step(Frames(1));

  Striker striker(b, *Harness::Find<CarSpawnerfoot>(b)->SpawnedCar(), {0, 0, -31});
  float fastestBall = 0;  // on the master, whose ball is the real one
  const bool scored = RunUntil(
      [&] {
        if (Match(b).TeamBScore() >= 1) return true;
        if (BallNetwork* ball = Harness::Find<BallNetwork>(*players[0]))
          fastestBall = std::max(fastestBall, ball->GetComponent<RigidBody>()->Velocity().Magnitude());
        striker.Play();
        return false;
      },
      Frames(120));
  striker.Lift();
  ASSERT_TRUE(scored) << "no goal in 120 s";
  // A charge at 13 m/s sends the 60 kg ball off at 10 m/s or more (a little less over a
  // lagging link); a copy without its owner's velocity pushes it along at under 5 m/s.
  EXPECT_GT(fastestBall, 8.0f);
  ASSERT_TRUE(All([](Device& d) { return Text(d, "TeamBScore") == "1"; }, Frames(2)));
  for (Device* d : players) {
    EXPECT_EQ(Match(*d).TeamAScore(), 0) << d->Name();
    // The goal counts for the quest of team B's player only.
    EXPECT_EQ(d->Preferences().GetInt(QuestProgress::ProgressKey(QuestProgress::kScoreGoals), 0), d == &b ? 1 : 0) << d->Name();
    EXPECT_EQ(d->Logs().Count(LogLevel::Error), 0) << d->Name() << ": " << Errors(*d);
  }
}

INSTANTIATE_TEST_SUITE_P(Link, Football, ::testing::Values(NetLink::Loopback, NetLink::Enet),
                         [](const auto& info) { return info.param == NetLink::Enet ? "Enet" : "Loopback"; });

}  // namespace
}  // namespace redline::testing
