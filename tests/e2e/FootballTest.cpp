// Car football from the shipped main menu with three players: a striker of team B, who is not
// the master (the master's device simulates the ball and decides the goals), drives its car
// with its own buttons into the ball from the kick-off until it is in the goal; every device
// counts the goal. Then every player leaves by the match's way out and a second match starts
// from the menu afresh. Over the loopback link and over real ENet.
#include <algorithm>
#include <string>

#include "MatchWorld.h"
#include "Striker.h"
#include "football/BallNetwork.h"
#include "football/CarSpawnerfoot.h"
#include "football/GameManager.h"
#include "input/InputSystem.h"
#include "physics/RigidBody.h"

namespace redline::testing {
namespace {

// Team B attacks the south goal, whose mouth opens toward +z.
constexpr Striker::Pitch kSouthGoal{21, 31, {0, 0, -28}, 5, {0, 0, 1}};

struct Football : MatchWorld, ::testing::WithParamInterface<NetLink> {
  Football() : MatchWorld(GetParam()) {}
  static GameManager& Match(Device& d) { return *Harness::Find<GameManager>(d); }
  static SceneObject* OwnCar(Device& d) { return Harness::Find<CarSpawnerfoot>(d)->SpawnedCar(); }

  // Every player clicks football and follows the master onto the pitch, where each has a car
  // and sees the ball.
  void IntoTheMatch() {
    ASSERT_NO_FATAL_FAILURE(ClickMode(players, "FootballButton"));
    ASSERT_NO_FATAL_FAILURE(FollowTheMaster(players, "Football"));
    ASSERT_TRUE(All([](Device& d) { return OwnCar(d) && Harness::Find<BallNetwork>(d); }, Frames(5)));
    Step(Frames(1));
  }

  // The striker drives from its spot into the ball until its team has one goal more; on the
  // master, whose ball is the real one, the ball's top speed is noted.
  bool ScoresFromTheKickOff(Device& striker, float& fastestBall) {
    Striker player(striker, *OwnCar(striker), kSouthGoal);
    const int before = Match(striker).TeamBScore();
    const bool scored = RunUntil(
        [&] {
          if (Match(striker).TeamBScore() > before) return true;
          if (BallNetwork* ball = Harness::Find<BallNetwork>(*players[0]))
            fastestBall = std::max(fastestBall, ball->GetComponent<RigidBody>()->Velocity().Magnitude());
          if (BallNetwork* ball = Harness::Find<BallNetwork>(striker)) player.Play(ball->GetTransform().Position());
          return false;
        },
        Frames(120));
    player.Lift();
    return scored;
  }

  bool EveryDeviceShows(const std::string& a, const std::string& b) {
    return All([&](Device& d) { return Text(d, "TeamAScore") == a && Text(d, "TeamBScore") == b; }, Frames(2));
  }
};

// On the master a non-master's car is a copy placed by pose; it moves the ball only because it
// carries its owner's velocity too. Football has no end of its own: the players leave by the
// match's way out (Escape, or the MENU button), and the next match starts from 0 : 0.
TEST_P(Football, ANonMastersCarScoresEveryDeviceCountsItAndTheNextMatchFromTheMenuStartsAfresh) {
  AddPlayers({{"a", "Sedan"}, {"b", "Coupe"}, {"c", "Roadster"}});
  Device& a = *players[0];
  Device& b = *players[1];  // actor 2: team B, attacking the south goal
  StartTheMenu();
  for (int match = 1; match <= 2; ++match) {
    SCOPED_TRACE("match " + std::to_string(match));
    ASSERT_NO_FATAL_FAILURE(IntoTheMatch());
    ASSERT_FALSE(Net(b).Client().IsMaster());
    ASSERT_TRUE(EveryDeviceShows("0", "0"));

    float fastestBall = 0;
    ASSERT_TRUE(ScoresFromTheKickOff(b, fastestBall)) << "no goal in 120 s";
    // A charge at 7 m/s sends the 60 kg ball off at 9 m/s or more (a little less over a
    // lagging link); a copy without its owner's velocity pushes it along at under 5 m/s.
    EXPECT_GT(fastestBall, 7.0f);
    ASSERT_TRUE(EveryDeviceShows("0", "1"));
    for (Device* d : players) EXPECT_EQ(d->Logs().Count(LogLevel::Error), 0) << d->Name() << ": " << Errors(*d);

    // The master leaves by Escape, the others by the MENU button.
    InputSystem::Of(a).PressKey(KeyCode::Escape);
    Step();
    InputSystem::Of(a).ReleaseKey(KeyCode::Escape);
    for (Device* d : {players[1], players[2]}) {
      Button& menu = *Harness::FindObject(*d, "ExitButton")->GetComponent<Button>();
      EXPECT_TRUE(On(*d, [&] { return UiDriver(*d).Click(menu); })) << "MENU is covered on " << d->Name();
    }
    ASSERT_NO_FATAL_FAILURE(BackInTheMenu(players, 5));
  }
}

INSTANTIATE_TEST_SUITE_P(Link, Football, ::testing::Values(NetLink::Loopback, NetLink::Enet),
                         [](const auto& info) { return info.param == NetLink::Enet ? "Enet" : "Loopback"; });

}  // namespace
}  // namespace redline::testing
