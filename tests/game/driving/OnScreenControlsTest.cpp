// The on-screen steering wheel, the contact burst and sound, the rotation reset, and the
// controls that only a touch screen keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "audio/AudioClip.h"
#include "core/Objects.h"
#include "core/math/MathUtil.h"
#include "driving/DrivingTypes.h"
#include "driving/PlaySoundAtHitPoint.h"
#include "driving/ResetRotation.h"
#include "driving/SteeringWheel.h"
#include "driving/TouchOnly.h"
#include "driving/TouchParticleSpawner.h"
#include "harness/Harness.h"
#include "input/InputSystem.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsWorld.h"
#include "ui/PointerEvent.h"

namespace redline::testing {
namespace {

// Feeds made-up pointer events and physics contacts to the driving controls on a simulated phone
// and checks the result over fixed frames of 0.05 s. A test gives its objects as JSON to Load,
// which registers them as "Scene", loads that scene and runs one frame, so the components have
// started before the test acts on them. Wheel and Contacts extend this fixture with helpers for
// pointer angles and for collisions. The harness is declared before the device because the device
// reference is taken from it.
struct Controls : ::testing::Test {
  Harness h{HarnessOptions::Fixed(0.05f)};
  Device& d = h.AddDevice("phone");

  // Runs once for each test suite, and the fixtures derived from this one inherit it, so
  // RegisterDrivingTypes has to bear being called several times in one process.
  static void SetUpTestSuite() { RegisterDrivingTypes(); }
  void Load(const std::string& objects) {
    h.AddSceneText("Scene", R"({"objects": [)" + objects + "]}");
    h.LoadScene(d, "Scene");
    // The reset test depends on this frame: the rotation it expects back is the one the target had
    // here, before the test turns it.
    h.Step();
  }
  template <class F>
  decltype(auto) On(F&& f) {
    return h.With(d, std::forward<F>(f));
  }
};

// The wheel's centre is at (400, 300) on an overlay canvas, where world units are pixels.
struct Wheel : Controls {
  Wheel() { Load(R"({"name": "Wheel", "position": [400, 300, 0], "components": [{"type": "SteeringWheel"}]})"); }
  SteeringWheel& W() { return *Harness::Find<SteeringWheel>(d); }
  // A pointer event at this angle from straight up, clockwise.
  static PointerEvent At(float degrees) {
    PointerEvent e;
    const float r = degrees * MathUtil::Deg2Rad;
    // Sine goes to x and cosine to y so that 0 is straight up and angles grow clockwise: 0 gives
    // (400, 400), 90 gives (500, 300) and 180 gives (400, 200).
    e.position = {400.0f + 100.0f * std::sin(r), 300.0f + 100.0f * std::cos(r)};
    return e;
  }
  // The pointer goes down at from and then moves in equal steps up to and including to. The sign
  // of step picks the loop's direction, so it must not be zero and must lead from from towards to.
  void DragThrough(float from, float to, float step) {
    On([&] {
      PointerEvent e = At(from);
      W().OnBeginDrag(e);
      for (float a = from + step; step > 0 ? a <= to : a >= to; a += step) {
        PointerEvent m = At(a);
        W().OnDrag(m);
      }
    });
  }
  void Release() {
    On([&] {
      PointerEvent e = At(0);
      W().OnEndDrag(e);
    });
  }
};

TEST_F(Wheel, AFullCircleClockwiseStopsAtTheLimitAndPassingBelowTheCentreDoesNotFlipIt) {
  // Twelve steps of 30 degrees. The wheel reaches its limit of 180 halfway round, just where the
  // pointer is straight below the centre and its angle could jump from 180 to -180; the remaining
  // steps must leave it at the limit.
  DragThrough(0, 360, 30);
  EXPECT_FLOAT_EQ(W().CurrentAngle(), 180.0f);
  EXPECT_FLOAT_EQ(W().SteeringInput(), 1.0f);
  EXPECT_NEAR(Harness::FindObject(d, "Wheel")->GetTransform().LocalEulerAngles().z, 180.0f, 1e-3f);
  // The same circle backwards takes the wheel from 180 through 360 degrees to -180, the other
  // limit. This works only if the turn past the first limit was not stored up.
  DragThrough(360, 0, -30);
  EXPECT_FLOAT_EQ(W().SteeringInput(), -1.0f);
}

TEST_F(Wheel, AReleasedWheelSpringsBackAtItsReturnSpeed) {
  DragThrough(0, 90, 10);
  Release();
  // Eight frames are 0.4 s, and at 200 degrees a second that takes 80 off the 90. The ninth frame
  // could take 10 more, which brings the wheel exactly to 0.
  h.Step(8);
  EXPECT_NEAR(W().CurrentAngle(), 10.0f, 1e-3f);
  h.Step();
  EXPECT_EQ(W().CurrentAngle(), 0.0f) << "90 degrees at 200 a second: 0.45 s";

  DragThrough(0, 0.1f, 0.1f);
  Release();
  h.Step();
  EXPECT_EQ(W().CurrentAngle(), 0.0f) << "0.1 or less snaps to straight";
}

struct Contacts : Controls {
  Contacts() {
    // The last particle can start at 1 s and live for 0.5 s, so a burst from this template is over
    // after 1.5 s.
    h.AddTemplateText("Burst", R"({"name": "Burst", "components": [{"type": "ParticleSystem", "fields": {
        "duration": 1, "startLifetimeMin": 0.2, "startLifetimeMax": 0.5}}]})");
    // Has no particle system to take a lifetime from, which is the case for the fixed two seconds.
    h.AddTemplateText("Plain", R"({"name": "Plain"})");
  }
  // Delivers a single contact point straight to the physics world, with the receiver's collider
  // first and the other's second. Both objects must be in the loaded scene with a BoxCollider,
  // since the lookups are used without a check.
  void Touch(const char* receiver, const char* other, Vector3 point, Vector3 normal, Vector3 relative = {}) {
    On([&] {
      PhysicsWorld::Of(d).DeliverContact(PhysicsWorld::Phase::Enter,
                                         *Harness::FindObject(d, receiver)->GetComponent<BoxCollider>(),
                                         *Harness::FindObject(d, other)->GetComponent<BoxCollider>(), relative,
                                         {ContactPoint{point, normal, 0.0f}});
    });
  }
  static std::string Body(const char* name, const char* tag) {
    return R"({"name": ")" + std::string(name) + R"(", "tag": ")" + tag + R"(", "components": [{"type": "BoxCollider"}]})";
  }
};

TEST_F(Contacts, ACarsTouchShowsOneBurstAtThePointThatGoesWhenItsParticlesEnd) {
  Load(R"({"name": "Post", "components": [{"type": "BoxCollider"}, {"type": "TouchParticleSpawner", "fields": {"particlePrefab": "Burst"}}]},)" +
       Body("Car", "Car") + "," + Body("Crate", "Untagged"));
  auto& spawner = *Harness::Find<TouchParticleSpawner>(d);
  // The crate does not carry the "Car" tag, so its touch makes no burst.
  Touch("Post", "Crate", {0, 1, 0}, {1, 0, 0});
  EXPECT_EQ(spawner.CurrentParticle(), nullptr);

  Touch("Post", "Car", {0, 1, 0}, {1, 0, 0});
  SceneObject* first = spawner.CurrentParticle();
  ASSERT_NE(first, nullptr);
  // A Ref can be asked whether its object still exists; the raw pointer must not be used once the
  // burst has been destroyed.
  const Ref<SceneObject> firstBurst = Ref<SceneObject>::FromRaw(first);
  EXPECT_EQ(first->GetTransform().Position(), Vector3(0, 1, 0));
  // The burst faces along the contact normal. The length of the difference is compared, which
  // allows for rounding in the rotation.
  EXPECT_NEAR((first->GetTransform().Forward() - Vector3(1, 0, 0)).Magnitude(), 0.0f, 1e-5f);
  Touch("Post", "Car", {0, 2, 0}, {1, 0, 0});
  h.Step();
  EXPECT_FALSE(firstBurst) << "the first burst goes when the second comes";
  ASSERT_NE(spawner.CurrentParticle(), nullptr);
  h.Step(28);  // 1.5 s from the touch
  EXPECT_NE(spawner.CurrentParticle(), nullptr);
  // Makes 31 frames since the second touch, or 1.55 s, just past the burst's 1.5 s. The time
  // counts from the second touch, as the first burst has been replaced.
  h.Step(2);
  EXPECT_EQ(spawner.CurrentParticle(), nullptr);
}

TEST_F(Contacts, ABurstWithoutParticlesLastsTwoSeconds) {
  Load(R"({"name": "Post", "components": [{"type": "BoxCollider"}, {"type": "TouchParticleSpawner", "fields": {"particlePrefab": "Plain"}}]},)" +
       Body("Car", "Car"));
  Touch("Post", "Car", {0, 0, 0}, {0, 1, 0});
  auto& spawner = *Harness::Find<TouchParticleSpawner>(d);
  // 39 frames are 1.95 s and the two more below make 2.05 s, so the two checks stand on either
  // side of the two seconds.
  h.Step(39);
  EXPECT_NE(spawner.CurrentParticle(), nullptr);
  h.Step(2);
  EXPECT_EQ(spawner.CurrentParticle(), nullptr);
}

TEST_F(Contacts, AHitSoundsAtTheContactPointLouderForHarderImpacts) {
  Load(R"({"name": "Wall", "components": [{"type": "BoxCollider"}, {"type": "PlaySoundAtHitPoint"}]},)" + Body("Ball", ""));
  auto& sound = *Harness::Find<PlaySoundAtHitPoint>(d);
  // The volume rises in a straight line from 0.1 at rest to 1 at a speed of 10 and stays there: at
  // 5 it is 0.1 + 0.9 * 5 / 10 = 0.55.
  for (const auto& [speed, volume] : {std::pair{5.0f, 0.55f}, std::pair{10.0f, 1.0f}, std::pair{25.0f, 1.0f}, std::pair{0.0f, 0.1f}})
    EXPECT_FLOAT_EQ(sound.VolumeFor(speed), volume) << speed;

  Touch("Wall", "Ball", {1, 2.5f, -3}, {0, 1, 0}, {3, 4, 0});
  // Has to come before the touch with a clip, because Contains searches what has been logged so
  // far and would find that later line.
  EXPECT_FALSE(d.Logs().Contains("Playing sound")) << "no clip, no sound";
  sound.collisionSound = std::make_shared<AudioClip>("thud", 1, 8000, std::vector<float>(800, 0.5f));
  Touch("Wall", "Ball", {1, 2.5f, -3}, {0, 1, 0}, {3, 4, 0});
  EXPECT_TRUE(d.Logs().Contains("Playing sound at contact point: (1.00, 2.50, -3.00)"));
}

TEST_F(Controls, TheResetPutsTheTargetBackToItsFirstFrameRotation) {
  Load(R"({"id": "t", "name": "Target", "rotation": [0, 30, 0]}, {"name": "Reset", "components": [{"type": "ResetRotation", "fields": {"target": {"object": "t"}}}]})");
  SceneObject& target = *Harness::FindObject(d, "Target");
  // Turns the target after its first frame, so y has to come back from 80 to 30 and not stay where
  // it was last set.
  target.GetTransform().SetLocalEulerAngles({10, 80, 0});
  On([&] { Harness::Find<ResetRotation>(d)->ResetTargetRotation(); });
  EXPECT_NEAR(target.GetTransform().LocalEulerAngles().y, 30.0f, 1e-3f);
  EXPECT_TRUE(d.Logs().Contains("Rotation reset."));
}

TEST_F(Controls, TouchOnlyControlsStayOnAPhoneAndHideInADesktopWindow) {
  const std::string wheel = R"({"name": "Wheel", "components": [{"type": "TouchOnly"}]})";
  Load(wheel);
  EXPECT_NE(d.GetWorld().Find("Wheel"), nullptr) << "a phone keeps them";
  Device& desktop = h.AddDevice("desktop");
  // Set before the scene is loaded, so the control finds no touch screen from its first frame on.
  InputSystem::Of(desktop).SetTouchScreen(false);
  // Load registered "Scene" with the harness, not with the phone, so the second device can load
  // the same text.
  h.LoadScene(desktop, "Scene");
  h.Step();
  EXPECT_EQ(desktop.GetWorld().Find("Wheel"), nullptr) << "a window without touch hides them";
}

}  // namespace
}  // namespace redline::testing
