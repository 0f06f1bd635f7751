// Whole matches on several devices: the master's ball, goals counted once everywhere, the
// first team to five, late joiners, who may send a goal, and a scene set up wrongly.
#include "FootballWorld.h"

namespace redline::testing {
namespace {

// Plays whole matches on several simulated devices in one room and compares what each device shows
// on its own labels and in its own manager. The fixtures add their devices after the base
// constructor has registered scenes and templates, and StartMatch makes the first listed player
// the master. Goals then arrive in two ways: the two-argument Score moves the ball into a goal and
// runs five steps, while Enter delivers the trigger at once without a step, so state can be read
// before other devices hear of it. A test that needs another pitch registers it under the same
// name before the match starts.
struct TwoPlayers : FootballWorld {
  Device& a = AddPlayer("a");
  Device& b = AddPlayer("b");
};

// With a third device, two players still remain to be compared after the master has left.
struct ThreePlayers : FootballWorld {
  Device& a = AddPlayer("a");
  Device& b = AddPlayer("b");
  Device& c = AddPlayer("c");
};

TEST_F(ThreePlayers, TheMastersBallIsSharedAndAGoalCountsOnceOnEveryDevice) {
  StartMatch({&a, &b, &c});
  const int32_t first = BallId(a);
  EXPECT_EQ(Ball(a, first)->Tag(), "Ball");
  for (Device* d : {&a, &b, &c}) {
    EXPECT_EQ(Score(*d), "0:0") << d->Name();
    EXPECT_FALSE(WinShown(*d)) << d->Name();
    EXPECT_EQ(BallCount(*d), 1) << d->Name();
    EXPECT_EQ(Net(*d).FindView(first)->Owner(), Actor(a)) << d->Name();
  }
  EXPECT_TRUE(Net(a).FindView(first)->IsMine());
  EXPECT_FALSE(Net(b).FindView(first)->IsMine());
  EXPECT_NE(Ball(b, first)->Tag(), "Ball");  // only the master's copy is tagged

  // One step may report the same ball twice, and in both goals.
  SceneObject& ball = *Ball(a, first);
  On(a, [&] { ball.GetTransform().SetPosition({0, 0, 40}); });
  Enter(a, "GoalA", ball);
  EXPECT_EQ(Manager(a).TeamAScore(), 1);  // at once on the master
  // No step has run since the trigger, so the goal has not travelled to b yet.
  EXPECT_EQ(Manager(b).TeamAScore(), 0);
  Enter(a, "GoalA", ball);
  Enter(a, "GoalB", ball);
  net.Step(5);

  // A counted goal replaces the ball, so the id has to be read again; the old id finds nothing on
  // any device from here on.
  const int32_t second = BallId(a);
  EXPECT_NE(second, first);
  EXPECT_EQ(Ball(a, second)->GetTransform().Position(), Vector3(0, 1, 0));
  EXPECT_EQ(Ball(a, second)->Tag(), "Ball");
  for (Device* d : {&a, &b, &c}) {
    EXPECT_EQ(Score(*d), "1:0") << d->Name();
    EXPECT_EQ(Ball(*d, first), nullptr) << d->Name();
    EXPECT_NE(Ball(*d, second), nullptr) << d->Name();
    EXPECT_EQ(BallCount(*d), 1) << d->Name();
  }
}

TEST_F(TwoPlayers, ABallInAGoalOnAnotherDeviceCountsNothing) {
  StartMatch({&a, &b});
  const int32_t ball = BallId(a);
  // Only the master's copy carries the tag. Setting it here by hand rules out the tag as the
  // reason why the goal is refused.
  On(b, [&] { Ball(b, ball)->SetTag("Ball"); });
  Enter(b, "GoalA", *Ball(b, ball));
  net.Step(5);
  EXPECT_EQ(Score(a), "0:0");
  EXPECT_EQ(Score(b), "0:0");
  EXPECT_EQ(BallId(a), ball);
}

// One match. The last letter of goals must be the winner's fifth goal, because the test expects no
// win panel before it.
struct MatchCase {
  const char* goals;  // the scoring team of each goal in turn
  const char* final;
  int winner;
  const char* message;
};

// TwoPlayers already derives from the test base class, so only the parameter interface is added;
// TestWithParam would bring in a second copy of that base.
struct FirstToFive : TwoPlayers, ::testing::WithParamInterface<MatchCase> {};

TEST_P(FirstToFive, TheFifthGoalShowsTheWinnerEverywhereAndStopsTheBall) {
  const MatchCase& m = GetParam();
  StartMatch({&a, &b});
  const std::string goals = m.goals;
  // Plays every goal but the last: for "ABBABBB" six goals lead to 2:4, and the seventh, played
  // after the loop, makes it 2:5.
  for (std::size_t i = 0; i + 1 < goals.size(); ++i) {
    Score(a, goals[i] == 'A' ? 0 : 1);
    EXPECT_FALSE(WinShown(a));
    EXPECT_FALSE(WinShown(b));
  }
  // The ball made after the previous goal must have reached both devices before its id is taken as
  // the last one.
  ASSERT_TRUE(BallsEverywhere({&a, &b}));
  const int32_t last = BallId(a);
  Score(a, goals.back() == 'A' ? 0 : 1);

  EXPECT_EQ(BallId(a), last);  // no fresh ball
  EXPECT_TRUE(Ball(a, last)->GetComponent<RigidBody>()->IsKinematic());
  for (Device* d : {&a, &b}) {
    EXPECT_EQ(Score(*d), m.final) << d->Name();
    EXPECT_TRUE(WinShown(*d)) << d->Name();
    EXPECT_EQ(WinMessage(*d), m.message) << d->Name();
    EXPECT_EQ(Manager(*d).Winner(), m.winner) << d->Name();
    EXPECT_EQ(BallCount(*d), 1) << d->Name();
  }

  // No exit of its own: the pitch stays, with the room, until the players leave.
  On(a, [&] { Ball(a, last)->GetComponent<RigidBody>()->SetVelocity({0, 0, 5}); });
  // The velocity is already set here. A simulated body would drift along z during the 200 steps,
  // so an unchanged position shows that the kinematic ball ignores it.
  const Vector3 at = Ball(a, last)->GetTransform().Position();
  net.Step(200);
  for (Device* d : {&a, &b}) {
    EXPECT_EQ(Scene(*d), "Pitch") << d->Name();
    EXPECT_TRUE(Net(*d).Client().InRoom()) << d->Name();
    EXPECT_EQ(Score(*d), m.final) << d->Name();
  }
  EXPECT_EQ(Ball(a, last)->GetTransform().Position(), at);
}

// A run of five, a win for team B with goals on both sides, and a comeback from 0:4 in which four
// goals are not yet a win.
INSTANTIATE_TEST_SUITE_P(Matches, FirstToFive,
                         ::testing::Values(MatchCase{"AAAAA", "5:0", 0, "Team A Wins!"},
                                           MatchCase{"ABBABBB", "2:5", 1, "Team B Wins!"},
                                           MatchCase{"BBBBAAAAA", "5:4", 0, "Team A Wins!"}));

TEST_F(ThreePlayers, OnlyTheMasterMaySendAGoal) {
  StartMatch({&a, &b, &c});
  const int32_t ball = BallId(a);
  for (Device* d : {&b, &c})
    On(*d, [&] {
      NetworkView& view = *Manager(*d).Object().GetComponent<NetworkView>();
      // Each way of addressing the call is tried, buffered ones included. Team 0 goes through the
      // RPC and team 1 through GoalScored, so a wrong score would tell which path let the goal in.
      for (RemoteTarget target :
           {RemoteTarget::All, RemoteTarget::Others, RemoteTarget::AllBuffered, RemoteTarget::OthersBuffered})
        view.Call("RPC_GoalScored", target, int32_t{0});
      Manager(*d).GoalScored(1);
    });
  net.Step(5);
  for (Device* d : {&a, &b, &c}) EXPECT_EQ(Score(*d), "0:0") << d->Name();
  EXPECT_EQ(BallId(a), ball);

  // The same call from the master does count, which shows that the refusals above depend on the
  // sender and not on the call.
  On(a, [&] { Manager(a).GoalScored(1); });
  net.Step(5);
  for (Device* d : {&a, &b, &c}) EXPECT_EQ(Score(*d), "0:1") << d->Name();
  EXPECT_NE(BallId(a), ball);
}

TEST_F(ThreePlayers, WhenTheMasterLeavesTheNewMasterPutsABallOnTheSpotAndTheMatchGoesOn) {
  StartMatch({&a, &b, &c});
  Score(a, 0);
  const int32_t first = BallId(a);
  ASSERT_TRUE(On(a, [&] { return Net(a).Client().LeaveRoom(); }));
  // Both conditions are needed: b becomes master first and creates its ball on its own account, so
  // its manager may hold none for a while.
  ASSERT_TRUE(net.RunUntil([&] { return Net(b).Client().IsMaster() && BallId(b) != 0; }, 60))
      << "the new master never made a ball";
  const int32_t second = BallId(b);
  EXPECT_NE(second, first);
  ASSERT_TRUE(BallsEverywhere({&b, &c}));
  for (Device* d : {&b, &c}) {
    EXPECT_EQ(BallCount(*d), 1) << d->Name();
    EXPECT_EQ(Score(*d), "1:0") << d->Name();
  }
  Score(b, 1);
  EXPECT_EQ(Score(c), "1:1");
}

TEST_F(TwoPlayers, ALateJoinerStartsFromNilAllWithTheCurrentBall) {
  StartMatch({&a, &b});
  for (int team : {0, 0, 1}) Score(a, team);
  ASSERT_EQ(Score(b), "2:1");

  Device& c = AddPlayer("c");
  ASSERT_TRUE(net.PutInRoom({&c}, "Room_Football"));
  ASSERT_TRUE(net.RunUntil([&] { return Scene(c) == "Pitch" && Ball(c, BallId(a)); }, 60));
  net.Step(5);
  EXPECT_EQ(Score(c), "0:0");
  EXPECT_EQ(BallCount(c), 1);  // the balls replaced before it came are gone from the room
  ASSERT_NE(Harness::Find<CarSpawnerfoot>(c)->SpawnedCar(), nullptr);
  EXPECT_EQ(Harness::Find<CarSpawnerfoot>(c)->SpawnedCar()->GetComponent<CarTeam>()->teamID, 0);  // actor 3

  // Each device adds the goal to its own count. The joiner began at nil, so one goal gives 3:1 on
  // a and b but 1:0 on c.
  Score(a, 0);
  EXPECT_EQ(Score(a), "3:1");
  EXPECT_EQ(Score(b), "3:1");
  EXPECT_EQ(Score(c), "1:0");
}

TEST_F(TwoPlayers, AManagerWithoutAViewCountsNoGoalAnywhere) {
  PitchOptions o;
  o.managerView = false;
  // Takes the place of the pitch registered by the constructor, so it must come before StartMatch
  // loads the scene.
  net.Devices().AddSceneText("Pitch", PitchScene(o));
  StartMatch({&a, &b});
  const int32_t ball = BallId(a);
  Score(a, 0);
  EXPECT_TRUE(a.Logs().Contains(LogLevel::Error, "⚠️ GameManager vorrelView is missing!"));
  EXPECT_EQ(Score(a), "0:0");
  EXPECT_EQ(Score(b), "0:0");
  EXPECT_EQ(BallId(a), ball);
}

TEST_F(TwoPlayers, AGoalWithoutAManagerLogsAndCountsNothing) {
  PitchOptions o;
  o.managers = 0;
  net.Devices().AddSceneText("Pitch", PitchScene(o));
  // StartMatch cannot be used here: it waits for the manager's ball, and Manager throws when the
  // device has none.
  ASSERT_TRUE(net.PutInRoom({&a, &b}, "Room_Football"));
  ASSERT_TRUE(net.LoadSceneForRoom(a, "Pitch"));
  net.Step(2);
  SceneObject* ball = On(a, [&] { return Net(a).Instantiate("Ball", {0, 0, 40}, Quaternion::Identity()); });
  ASSERT_NE(ball, nullptr);
  On(a, [&] { ball->SetTag("Ball"); });
  Enter(a, "GoalA", *ball);
  EXPECT_TRUE(a.Logs().Contains(LogLevel::Error, "⚠️ No GameManager.Instance found in scene!"));
}

TEST_F(TwoPlayers, ASecondManagerRemovesItselfAndTheFirstKeepsTheMatch) {
  PitchOptions o;
  o.managers = 2;
  net.Devices().AddSceneText("Pitch", PitchScene(o));
  StartMatch({&a, &b});
  net.Step(5);
  for (Device* d : {&a, &b}) {
    EXPECT_EQ(On(*d, [] { return GameManager::Instance(); })->Object().Name(), "Manager1") << d->Name();
    EXPECT_EQ(d->GetWorld().FindComponents<GameManager>(true).size(), 1u) << d->Name();
    EXPECT_EQ(BallCount(*d), 1) << d->Name();
  }
  Score(a, 1);
  EXPECT_EQ(Score(b), "0:1");

  // A manager gone with its scene is no instance: the next pitch's manager takes over.
  ASSERT_TRUE(net.LoadSceneForRoom(a, "Lobby"));
  // Instance is asked for inside On because the answer belongs to the current device.
  EXPECT_EQ(On(a, [] { return GameManager::Instance(); }), nullptr);
  ASSERT_TRUE(net.LoadSceneForRoom(a, "Pitch"));
  ASSERT_TRUE(BallsEverywhere({&a, &b}));
  EXPECT_EQ(Score(b), "0:0");
}

}  // namespace
}  // namespace redline::testing
