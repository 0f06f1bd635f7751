// Car football from the shipped main menu with three players: a striker of team B, who is not
// the master (the master's device simulates the ball and decides the goals), drives its car
// with its own buttons into the ball until it is in the goal; every device counts the goal.
// Every player leaves by the match's way out, and the next match starts from the menu afresh.
#include <algorithm>
#include <string>

#include "MatchWorld.h"
#include "garage/QuestProgress.h"
#include "Striker.h"
#include "football/BallNetwork.h"
#include "football/CarSpawnerfoot.h"
#include "football/GameManager.h"
#include "input/InputSystem.h"
#include "physics/RigidBody.h"

namespace redline::testing {
namespace {

// Team B attacks the south goal, whose mouth opens toward +z; team A the north one.
constexpr Striker::Pitch kSouthGoal{21, 31, {0, 0, -28}, 5, {0, 0, 1}};
constexpr Striker::Pitch kNorthGoal{21, 31, {0, 0, 28}, 5, {0, 0, -1}};

struct FootballWorld : MatchWorld {
  using MatchWorld::MatchWorld;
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
  static bool ShowsTheWin(Device& d) {
    SceneObject* panel = Harness::FindObject(d, "WinPanel");
    return panel && panel->ActiveInHierarchy();
  }

  // The master leaves by Escape, the others by the MENU button.
  void EveryoneLeavesForTheMenu() {
    InputSystem::Of(*players[0]).PressKey(KeyCode::Escape);
    Step();
    InputSystem::Of(*players[0]).ReleaseKey(KeyCode::Escape);
    for (auto it = players.begin() + 1; it != players.end(); ++it) {
      Device& d = **it;
      Button& menu = *Harness::FindObject(d, "ExitButton")->GetComponent<Button>();
      EXPECT_TRUE(On(d, [&] { return UiDriver(d).Click(menu); })) << "MENU is covered on " << d.Name();
    }
    ASSERT_NO_FATAL_FAILURE(BackInTheMenu(players, 5));
  }
};

struct Football : FootballWorld, ::testing::WithParamInterface<NetLink> {
  Football() : FootballWorld(GetParam()) {}
};

// On the master a non-master's car is a copy placed by pose; it moves the ball only because it
// carries its owner's velocity too. Football has no end of its own: the players leave by the
// match's way out (Escape, or the MENU button), and the next match starts from 0 : 0.
TEST_P(Football, ANonMastersCarScoresEveryDeviceCountsItAndTheNextMatchFromTheMenuStartsAfresh) {
  AddPlayers({{"a", "Sedan"}, {"b", "Coupe"}, {"c", "Roadster"}});
  Device& b = *players[1];  // actor 2: team B, attacking the south goal
  StartTheMenu();
  for (int match = 1; match <= 2; ++match) {
    SCOPED_TRACE("match " + std::to_string(match));
    ASSERT_NO_FATAL_FAILURE(IntoTheMatch());
    ASSERT_FALSE(Net(b).Client().IsMaster());
    ASSERT_TRUE(EveryDeviceShows("0", "0"));

    float fastestBall = 0;
    ASSERT_TRUE(ScoresFromTheKickOff(b, fastestBall)) << "no goal in 120 s";
    // A charge at 7 m/s sends the 60 kg ball off at 9 m/s or more (less over a lagging link,
    // down to 7); a copy without its owner's velocity pushes it along at under 5 m/s.
    EXPECT_GT(fastestBall, 6.0f);
    ASSERT_TRUE(EveryDeviceShows("0", "1"));
    for (Device* d : players) {
      EXPECT_EQ(d->Logs().Count(LogLevel::Error), 0) << d->Name() << ": " << Errors(*d);
      // Each goal counts for the quest of team B's player only.
      EXPECT_EQ(d->Preferences().GetInt(QuestProgress::ProgressKey(QuestProgress::kScoreGoals), 0), d == &b ? match : 0)
          << d->Name();
    }

    ASSERT_NO_FATAL_FAILURE(EveryoneLeavesForTheMenu());
  }
}

INSTANTIATE_TEST_SUITE_P(Link, Football, ::testing::Values(NetLink::Loopback, NetLink::Enet),
                         [](const auto& info) { return info.param == NetLink::Enet ? "Enet" : "Loopback"; });

// Whole matches to five goals, every device counting each and showing the winner's win, then
// the next match from the menu from 0 : 0 with no win shown.
struct ToFive : FootballWorld {
  using FootballWorld::FootballWorld;

  // The striker plays on from each kick-off until its team (0: A, 1: B) has five; the win
  // never shows before.
  void PlaysToFive(Device& d, const Striker::Pitch& goal, int team) {
    Striker striker(d, *OwnCar(d), goal);
    int goals = 0;
    const bool five = RunUntil(
        [&] {
          goals = team == 0 ? Match(d).TeamAScore() : Match(d).TeamBScore();
          if (goals >= 5) return true;
          EXPECT_FALSE(ShowsTheWin(d)) << "the win shows at " << goals;
          if (BallNetwork* ball = Harness::Find<BallNetwork>(d)) striker.Play(ball->GetTransform().Position());
          return false;
        },
        Frames(1200));
    striker.Lift();
    ASSERT_TRUE(five) << "team " << (team == 0 ? "A" : "B") << " scored " << goals << " in 1200 s";
  }
  void EveryDeviceShowsTheWin(const std::string& scoreA, const std::string& scoreB, int winner) {
    ASSERT_TRUE(All([](Device& d) { return ShowsTheWin(d); }, Frames(2)));
    ASSERT_TRUE(EveryDeviceShows(scoreA, scoreB));
    for (Device* d : players) {
      EXPECT_EQ(Text(*d, "WinMessage"), winner == 0 ? "Team A Wins!" : "Team B Wins!") << d->Name();
      EXPECT_EQ(Match(*d).Winner(), winner) << d->Name();
      EXPECT_EQ(d->Logs().Count(LogLevel::Error), 0) << d->Name() << ": " << Errors(*d);
    }
  }
  void TheNextMatchStartsAfresh() {
    ASSERT_NO_FATAL_FAILURE(EveryoneLeavesForTheMenu());
    ASSERT_NO_FATAL_FAILURE(IntoTheMatch());
    ASSERT_TRUE(EveryDeviceShows("0", "0"));
    for (Device* d : players) {
      EXPECT_FALSE(ShowsTheWin(*d)) << d->Name();
      EXPECT_EQ(Match(*d).Winner(), -1) << d->Name();
    }
  }
};

// Over the loopback link: team B's striker, not the master, scores all five.
struct FootballToFive : ToFive {
  FootballToFive() : ToFive(NetLink::Loopback) {}
};

TEST_F(FootballToFive, ANonMastersCarScoresFiveGoalsEveryDeviceShowsTheWinAndTheNextMatchStartsAfresh) {
  AddPlayers({{"a", "Sedan"}, {"b", "Coupe"}, {"c", "Roadster"}});
  Device& b = *players[1];
  StartTheMenu();
  ASSERT_NO_FATAL_FAILURE(IntoTheMatch());
  ASSERT_FALSE(Net(b).Client().IsMaster());
  ASSERT_NO_FATAL_FAILURE(PlaysToFive(b, kSouthGoal, 1));
  ASSERT_NO_FATAL_FAILURE(EveryDeviceShowsTheWin("0", "5", 1));
  TheNextMatchStartsAfresh();
}

// Over real ENet: team B's striker, not the master, scores from the kick-off, then the master's
// striker plays on for team A until five.
struct FootballToFiveOverEnet : ToFive {
  FootballToFiveOverEnet() : ToFive(NetLink::Enet) {}
};

TEST_F(FootballToFiveOverEnet, ANonMastersGoalThenTheMastersFiveEveryDeviceShowsTheWin) {
  AddPlayers({{"a", "Sedan"}, {"b", "Coupe"}, {"c", "Roadster"}});
  Device& a = *players[0];
  Device& b = *players[1];
  StartTheMenu();
  ASSERT_NO_FATAL_FAILURE(IntoTheMatch());
  ASSERT_TRUE(Net(a).Client().IsMaster());
  float fastestBall = 0;
  ASSERT_TRUE(ScoresFromTheKickOff(b, fastestBall)) << "no goal of team B in 120 s";
  ASSERT_TRUE(EveryDeviceShows("0", "1"));
  ASSERT_NO_FATAL_FAILURE(PlaysToFive(a, kNorthGoal, 0));
  ASSERT_NO_FATAL_FAILURE(EveryDeviceShowsTheWin("5", "1", 0));
  TheNextMatchStartsAfresh();
}

}  // namespace
}  // namespace redline::testing
