// Rigid bodies: gravity, the centre of mass frame, force modes, explosions, code moves and
// kinematic moves.
#include <gmock/gmock.h>

#include "PhysicsFixture.h"

namespace redline::testing {
namespace {

using ::testing::FloatNear;

TEST_F(PhysicsFixture, ABodyFallsUnderGravityAndItsObjectFollows) {
  SceneObject& ball = Make("Ball", {0, 10, 0});
  AddBody(ball);
  h.Step(50);  // one second
  // Semi-implicit Euler: y = 10 - g dt^2 n(n+1)/2.
  const float expected = 10.0f - 9.81f * 0.02f * 0.02f * 50 * 51 / 2;
  EXPECT_NEAR(ball.GetTransform().Position().y, expected, 1e-3f);
  With([&] { EXPECT_NEAR(ball.GetComponent<RigidBody>()->Velocity().y, -9.81f, 1e-3f); });
}

TEST_F(PhysicsFixture, CentreOfMassMovesTheBodyFrameNotTheObject) {
  SceneObject& car = Make("Car", {1, 2, 3});
  With([&] { car.GetTransform().SetRotation(Quaternion::Euler(0, 90, 0)); });
  AddBox(car);
  RigidBody& body = AddBody(car, 1.0f, false);
  With([&] { body.SetCenterOfMass({0, -0.5f, 1}); });
  h.Step();
  EXPECT_THAT(car.GetTransform().Position().x, FloatNear(1, 1e-5f));
  EXPECT_THAT(car.GetTransform().Position().y, FloatNear(2, 1e-5f));
  const Vector3 com = With([&] { return body.WorldCenterOfMass(); });
  // Local +Z turned 90 degrees about Y is world +X.
  EXPECT_THAT(com.x, FloatNear(2, 1e-5f));
  EXPECT_THAT(com.y, FloatNear(1.5f, 1e-5f));
  EXPECT_THAT(com.z, FloatNear(3, 1e-5f));
  // Spinning about the centre of mass swings the object's origin around it.
  With([&] { body.SetAngularVelocity({0, 3.14159265f, 0}); });
  h.Step(50);
  EXPECT_NEAR(Vector3::Distance(car.GetTransform().Position(), With([&] { return body.WorldCenterOfMass(); })),
              std::sqrt(0.25f + 1.0f), 1e-3f);
  EXPECT_GT(Vector3::Distance(car.GetTransform().Position(), {1, 2, 3}), 1.0f);
}

struct ForceCase {
  ForceMode mode;
  float amount;
  float expectedVelocity;  // after one step, 2 kg body
};

class ForceModeTest : public PhysicsFixture, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, ChangesTheVelocityOverTheNextStepOnly) {
  const ForceCase c = GetParam();
  SceneObject& o = Make("Box", {});
  AddBox(o);
  RigidBody& body = AddBody(o, 2.0f, false);
  With([&] {
    body.AddForce({c.amount, 0, 0}, c.mode);
    // Queued: nothing has acted yet.
    EXPECT_EQ(body.Velocity().x, 0.0f);
  });
  h.Step();
  With([&] { EXPECT_NEAR(body.Velocity().x, c.expectedVelocity, 1e-5f); });
  h.Step();  // a continuous force is cleared after its step
  With([&] { EXPECT_NEAR(body.Velocity().x, c.expectedVelocity, 1e-5f); });
}

INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{ForceMode::Force, 100.0f, 100.0f / 2 * 0.02f},
                                           ForceCase{ForceMode::Acceleration, 100.0f, 100.0f * 0.02f},
                                           ForceCase{ForceMode::Impulse, 3.0f, 1.5f},
                                           ForceCase{ForceMode::VelocityChange, 3.0f, 3.0f}));

TEST_F(PhysicsFixture, ExplosionPushesAwayWithFalloffAndStopsAtTheRadius) {
  struct Case {
    Vector3 at;
    float upwards;
    ForceMode mode;
    Vector3 expected;  // velocity change of a 1 kg body from 100 over radius 10
  };
  const Case cases[] = {
      {{5, 0, 0}, 0, ForceMode::Impulse, {50, 0, 0}},     // half way: half the push, straight away
      {{0, 0, -2}, 0, ForceMode::Impulse, {0, 0, -80}},   // the other way
      {{0, 0, 10.5f}, 0, ForceMode::Impulse, {0, 0, 0}},  // past the radius: nothing
      {{3, 0, 0}, 3, ForceMode::Impulse, {70 * 0.70710678f, 70 * 0.70710678f, 0}},  // centre lowered: tilted up
      {{5, 0, 0}, 0, ForceMode::Force, {50 * 0.02f, 0, 0}},  // a force acts over the one step
  };
  for (const Case& c : cases) {
    SceneObject& o = Make("Box", c.at);
    AddBox(o, {0.1f, 0.1f, 0.1f});
    RigidBody& body = AddBody(o, 1.0f, false);
    With([&] { body.AddExplosionForce(100, {0, 0, 0}, 10, c.upwards, c.mode); });
    h.Step();
    const Vector3 v = With([&] { return body.Velocity(); });
    EXPECT_NEAR(v.x, c.expected.x, 1e-3f) << c.at.x << "," << c.at.z;
    EXPECT_NEAR(v.y, c.expected.y, 1e-3f) << c.at.x << "," << c.at.z;
    EXPECT_NEAR(v.z, c.expected.z, 1e-3f) << c.at.x << "," << c.at.z;
    With([&] { Objects::Destroy(o); });
    h.Step();
  }
}

TEST_F(PhysicsFixture, WritingTheTransformMovesTheBodyAndKeepsItsVelocity) {
  SceneObject& o = Make("Box", {});
  AddBox(o);
  RigidBody& body = AddBody(o, 1.0f, false);
  With([&] { body.SetVelocity({0, 0, 5}); });
  h.Step();
  With([&] { o.GetTransform().SetPosition({10, 0, 0}); });
  h.Step();
  EXPECT_NEAR(o.GetTransform().Position().x, 10.0f, 1e-5f);
  EXPECT_NEAR(o.GetTransform().Position().z, 0.1f, 1e-4f);  // placed at z = 0, then one step at 5 m/s
  With([&] { EXPECT_NEAR(body.Velocity().z, 5.0f, 1e-5f); });
}

TEST_F(PhysicsFixture, KinematicMovePushesADynamicBodyOutOfTheWay) {
  SceneObject& pusher = Make("Pusher", {0, 0, 0});
  AddBox(pusher);
  RigidBody& kinematic = AddBody(pusher);
  With([&] { kinematic.SetKinematic(true); });
  SceneObject& box = Make("Box", {0, 0, 1.2f});
  AddBox(box);
  AddBody(box, 1.0f, false);
  for (int i = 1; i <= 50; ++i) {
    With([&] { kinematic.MovePosition({0, 0, 0.04f * i}); });
    h.Step();
  }
  EXPECT_NEAR(pusher.GetTransform().Position().z, 2.0f, 1e-4f);
  EXPECT_GT(box.GetTransform().Position().z, 2.9f);  // ahead of the pusher's front face
}

TEST_F(PhysicsFixture, ForceSpyLogsEachPushOnceRecordingIsOn) {
  SceneObject& o = Make("Box", {});
  AddBox(o);
  RigidBody& body = AddBody(o, 1.0f, false);
  With([&] {
    body.AddForce({9, 0, 0});  // before recording: not logged
    World().RecordForces(true);
    body.AddForce({1, 0, 0}, ForceMode::Impulse);
    body.AddExplosionForce(10, {0, 0, -5}, 10, 0, ForceMode::Force);
  });
  const auto& log = World().RecordedForces();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].body.Get(), &body);
  EXPECT_EQ(log[0].force, (Vector3{1, 0, 0}));
  EXPECT_EQ(log[0].mode, ForceMode::Impulse);
  EXPECT_FALSE(log[0].explosion);
  EXPECT_TRUE(log[1].explosion);
  EXPECT_EQ(log[1].mode, ForceMode::Force);
  EXPECT_NEAR(log[1].force.z, 5.0f, 1e-4f);  // the push as applied, after the falloff
}

}  // namespace
}  // namespace redline::testing
