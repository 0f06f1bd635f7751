// The ball's stream and smoothing on the copies, the last team car to touch it, and the
// score, timer and win display.
#include <cmath>

#include "FootballWorld.h"
#include "football/BallTracker.h"
#include "football/UIManager.h"

namespace redline::testing {
namespace {

// Checks the ball across two networked devices, then the hit tracking and the match display on one
// device each. In the match test the ball on a is the owner's and the one on b is a copy, and both
// are found by the same id. The ball tests tell apart what moves a ball: states received from the
// owner, the pull toward the last state, and its own physics. The display test builds its labels
// and panel by hand and reads back what the manager writes.
struct BallCopies : FootballWorld {
  Device& a = AddPlayer("a");
  Device& b = AddPlayer("b");
  static RigidBody& Body(SceneObject* ball) { return *ball->GetComponent<RigidBody>(); }
};

TEST_F(BallCopies, ACopyTakesTheVelocityAndIsPulledAFifthOfTheWayEachStep) {
  StartMatch({&a, &b});
  const int32_t id = BallId(a);
  const Quaternion turned = Quaternion::Euler(0, 90, 0);
  On(a, [&] {
    Ball(a, id)->GetTransform().SetPositionAndRotation({4, 1, 2}, turned);
    Body(Ball(a, id)).SetVelocity({0, 0, 3});
  });
  // Waits up to 30 steps for a state to arrive; the velocity is a good sign of it because the copy
  // takes it over whole, while the position is only approached.
  ASSERT_TRUE(net.RunUntil([&] { return Body(Ball(b, id)).Velocity() == Vector3(0, 0, 3); }, 30));
  EXPECT_LT(Quaternion::Angle(Ball(b, id)->GetComponent<BallNetwork>()->NetworkRotation(), turned), 0.01f);

  // No further state: the copy closes 0.2 of its gap to the last one at each 0.02 s step,
  // on top of what its own velocity does.
  net.SetPaused(a, true);
  // One more step before the target is read lets the copy settle on the last state it gets from a.
  net.Step(1);
  const Vector3 target = Ball(b, id)->GetComponent<BallNetwork>()->NetworkPosition();
  On(b, [&] {
    Ball(b, id)->GetTransform().SetPosition(target + Vector3(10, 0, 0));
    // With no velocity of its own the copy is moved by the pull alone, so the gap of 10 shrinks to
    // 8 and then to 6.4.
    Body(Ball(b, id)).SetVelocity(Vector3::Zero());
  });
  net.Step(1);
  EXPECT_NEAR(Ball(b, id)->GetTransform().Position().x, target.x + 8.0f, 1e-4f);
  net.Step(1);
  EXPECT_NEAR(Ball(b, id)->GetTransform().Position().x, target.x + 6.4f, 1e-4f);

  // The owner's ball is moved by physics alone.
  const Vector3 before = Ball(a, id)->GetTransform().Position();
  net.Step(1);
  // Pausing a holds back its states but not its physics: at speed 3 a step of 0.02 s moves the
  // ball 0.06.
  EXPECT_NEAR(Ball(a, id)->GetTransform().Position().z, before.z + 0.06f, 1e-4f);
}

TEST_F(BallCopies, BeforeAnyStateACopyIsPulledTowardTheOriginAndKeepsItsRotation) {
  const Quaternion turned = Quaternion::Euler(0, 45, 0);
  // Instantiated on a alone and outside a match, this ball gets no state, so its pull goes to the
  // default position at the origin: from 10 to 8 in one step.
  SceneObject& ball = On(a, [&]() -> SceneObject& { return Objects::Instantiate("Ball", {10, 0, 0}, turned); });
  net.Step(1);  // its first frame comes after this frame's physics
  EXPECT_EQ(ball.GetTransform().Position().x, 10.0f);
  net.Step(1);
  EXPECT_NEAR(ball.GetTransform().Position().x, 8.0f, 1e-4f);
  EXPECT_LT(Quaternion::Angle(ball.GetTransform().Rotation(), turned), 0.01f);
}

TEST_F(BallCopies, TheLastTeamCarToStrikeTheBallIsRemembered) {
  SceneObject& ball = On(a, [&]() -> SceneObject& { return Objects::Instantiate("Ball", {0, 0, 0}, Quaternion::Identity()); });
  // Makes a new object with the given tag and delivers its contact to the ball. It returns the
  // object so that the test can compare identity, not just names.
  auto strike = [&](const std::string& name, const std::string& tag) -> SceneObject& {
    return On(a, [&]() -> SceneObject& {
      SceneObject& o = Objects::Create(name);
      o.SetTag(tag);
      auto& box = o.AddComponent<BoxCollider>();
      PhysicsWorld::Of(a).DeliverContact(PhysicsWorld::Phase::Enter, *ball.GetComponent<SphereCollider>(), box, {1, 0, 0});
      return o;
    });
  };
  BallTracker& tracker = *ball.GetComponent<BallTracker>();
  SceneObject& blue = strike("Blue", "TeamA");
  EXPECT_EQ(tracker.lastHitBy.Get(), &blue);
  strike("Wall", "Untagged");
  strike("Someone", "Car");
  // Neither tag names a team, not even the plain car's, so the earlier hit stays.
  EXPECT_EQ(tracker.lastHitBy.Get(), &blue);
  SceneObject& red = strike("Red", "TeamB");
  EXPECT_EQ(tracker.lastHitBy.Get(), &red);
}

struct Display : FootballWorld {
  Device& d = AddPlayer("d");
  // This initialiser uses d, so d has to be declared before it.
  UIManager& ui = On(d, [&]() -> UIManager& {
    SceneObject& o = Objects::Create("Ui");
    auto& m = o.AddComponent<UIManager>();
    auto label = [&](const char* name) { return Objects::Create(name).AddComponent<Label>().Self<Label>(); };
    m.teamAScoreText = label("A");
    m.teamBScoreText = label("B");
    m.timerText = label("Timer");
    m.winText = label("Win");
    SceneObject& panel = Objects::Create("Panel");
    // The panel starts hidden, so finding it active later proves that ShowWin switched it on.
    panel.SetActive(false);
    m.winPanel = panel.Handle();
    return m;
  });
};

TEST_F(Display, TheTimerShowsWholeMinutesAndSeconds) {
  // Fractions are cut off, not rounded, so 59.99 stays at 00:59. Two digits are a minimum width:
  // 6000.5 s is 100 minutes and shows all three.
  const std::pair<float, const char*> cases[] = {
      {125.7f, "02:05"}, {0.0f, "00:00"}, {59.99f, "00:59"}, {60.0f, "01:00"}, {6000.5f, "100:00"}};
  for (const auto& [time, text] : cases) {
    On(d, [&] { ui.UpdateTimer(time); });
    EXPECT_EQ(ui.timerText->Text(), text) << time;
  }
}

TEST_F(Display, ScoresAndTheWinnerGoToTheLabelsThatAreSet) {
  On(d, [&] {
    ui.UpdateScores(3, 12);
    ui.ShowWin(0);
  });
  EXPECT_EQ(ui.teamAScoreText->Text(), "3");
  EXPECT_EQ(ui.teamBScoreText->Text(), "12");
  EXPECT_TRUE(ui.winPanel->ActiveSelf());
  EXPECT_EQ(ui.winText->Text(), "Team A Wins!");
  // Only 0 means team A; 2 and -1 show that other numbers tried here fall to team B.
  for (int team : {1, 2, -1}) {
    On(d, [&] { ui.ShowWin(team); });
    EXPECT_EQ(ui.winText->Text(), "Team B Wins!") << team;
  }

  // Without labels or panel nothing is written and nothing fails.
  UIManager& bare = On(d, [&]() -> UIManager& { return Objects::Create("Bare").AddComponent<UIManager>(); });
  On(d, [&] {
    bare.UpdateScores(1, 2);
    bare.UpdateTimer(10);
    bare.ShowWin(1);
  });
  EXPECT_EQ(d.Logs().Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace redline::testing
