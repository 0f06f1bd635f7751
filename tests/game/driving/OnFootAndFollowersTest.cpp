// The on-foot character and its saved position, the hovering followers, the level facing and
// the sound heard within a distance.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "audio/AudioClip.h"
#include "audio/AudioSource.h"
#include "core/math/MathUtil.h"
#include "core/prefs/LocalPreferences.h"
#include "driving/DrivingTypes.h"
#include "driving/FloatFollowLook.h"
#include "driving/FloatingFollower.h"
#include "driving/MobileCharacterController.h"
#include "harness/Harness.h"
#include "input/InputSystem.h"
#include "render/Camera.h"

namespace redline::testing {
namespace {

// Runs driving components on a simulated device with a fixed frame of 0.1 s and checks transforms,
// logs and audio after a counted number of steps. Load wraps a JSON object list into a scene,
// loads it and steps once, so a component has had its first frame before a test looks at it.
// Direct calls on a component go through On, which runs them with the device. The helpers share
// the device pointer, so a test that relaunches must reassign it before it loads or looks up
// anything.
struct World : ::testing::Test {
  Harness h{HarnessOptions::Fixed(0.1f)};
  Device* d = &h.AddDevice("phone");

  static void SetUpTestSuite() { RegisterDrivingTypes(); }
  void Load(const std::string& objects) {
    h.AddSceneText("Scene", R"({"objects": [)" + objects + "]}");
    h.LoadScene(*d, "Scene");
    h.Step();
  }
  template <class F>
  decltype(auto) On(F&& f) {
    return h.With(*d, std::forward<F>(f));
  }
  Transform& At(const char* name) { return Harness::FindObject(*d, name)->GetTransform(); }
};

struct Walker : World {
  Walker() {
    Load(R"({"id": "cam", "name": "Cam", "components": [{"type": "Camera"}]},
            {"name": "Walker", "components": [{"type": "MobileCharacterController", "fields": {"playerCamera": {"object": "cam"}}}]})");
  }
  MobileCharacterController& C() { return *Harness::Find<MobileCharacterController>(*d); }
};

TEST_F(Walker, HeldButtonsMoveAlongTheCharactersOwnAxesWithoutNormalising) {
  On([&] {
    C().OnMoveForwardDown();
    C().OnMoveBackDown();
  });
  h.Step(10);
  EXPECT_EQ(At("Walker").Position(), Vector3(0, 0, 0)) << "forward and back cancel";
  On([&] {
    C().OnMoveBackUp();
    C().OnMoveRightDown();
  });
  h.Step(10);
  // Ten frames of 0.1 s make 1 s, in which forward and right each add 5 units: about 7.07 along
  // the diagonal, where a normalised direction would give 5.
  EXPECT_NEAR(At("Walker").Position().Magnitude(), 5.0f * std::sqrt(2.0f), 1e-3f);
  EXPECT_NEAR(At("Walker").Position().x, 5.0f, 1e-3f);
}

TEST_F(Walker, OneMovingFingerTurnsTheCharacterAndTiltsTheCameraAndASecondFingerStopsIt) {
  InputSystem& input = InputSystem::Of(*d);
  input.BeginTouch(0, {100, 100});
  h.Step();
  input.MoveTouch(0, {150, 120});
  h.Step();
  EXPECT_NEAR(At("Walker").LocalEulerAngles().y, 10.0f, 1e-3f) << "50 px right at 0.2 degrees a pixel";
  // The finger also rose 20 px, which at 0.2 degrees a pixel is 4 degrees. DeltaAngle makes the
  // check hold whether the angle reads as -4 or as 356.
  EXPECT_NEAR(MathUtil::DeltaAngle(0.0f, At("Cam").LocalEulerAngles().x), -4.0f, 1e-3f) << "up tilts the view up";
  h.Step();
  EXPECT_NEAR(At("Walker").LocalEulerAngles().y, 10.0f, 1e-3f) << "a finger that stands still turns nothing";

  input.BeginTouch(1, {400, 400});
  h.Step();
  input.MoveTouch(0, {250, 120});
  h.Step();
  // The first finger moved another 100 px, worth 20 degrees, so a yaw still at 10 shows that the
  // second touch blocks the turn.
  EXPECT_NEAR(At("Walker").LocalEulerAngles().y, 10.0f, 1e-3f);
}

TEST_F(World, APositionIsRestoredOnlyAfterAPauseOrQuitStoredIt) {
  constexpr const char* kPlayer = R"({"name": "Player", "position": [1, 2, 3], "components": [{"type": "SavePlayerPosition"}]})";
  Load(kPlayer);
  EXPECT_EQ(At("Player").Position(), Vector3(1, 2, 3)) << "first launch: where the scene put it";
  At("Player").SetPosition({7, 0, -4});
  d->Pause(true);
  // Relaunching yields another device, so d must be replaced before Load and At use it.
  d = &h.Relaunch(*d);
  Load(kPlayer);
  // The scene text still says (1, 2, 3), so this position can only come from what the pause
  // stored.
  EXPECT_EQ(At("Player").Position(), Vector3(7, 0, -4));
}

TEST_F(World, LevelFacingTurnsOnlyAboutTheVerticalAndIgnoresATargetStraightAbove) {
  Load(R"({"id": "t", "name": "Target", "position": [0, 5, 0]},
          {"name": "Turret", "components": [{"type": "LookAtYOnly", "fields": {"target": {"object": "t"}}}]})");
  h.Step(5);
  // With the target straight above, the direction has no horizontal part and so gives no yaw to
  // turn to.
  EXPECT_EQ(At("Turret").Rotation(), Quaternion::Identity());
  At("Target").SetPosition({10, 5, 0});
  h.Step(40);
  EXPECT_NEAR(At("Turret").EulerAngles().y, 90.0f, 0.5f);
  // The target stays 5 units up and 10 away, so a full look-at would pitch by about 27 degrees;
  // zero shows that the height is left out.
  EXPECT_NEAR(MathUtil::DeltaAngle(0.0f, At("Turret").EulerAngles().x), 0.0f, 1e-3f);
}

TEST_F(World, AFollowerOnItsGoalBobsBetweenItsHeightsAndReadsItsHeightOnce) {
  // A follow speed of 10 at frames of 0.1 s puts it right on its goal each frame.
  Load(R"({"id": "car", "name": "Car", "position": [3, 0, 0]},
          {"name": "Drone", "components": [{"type": "FloatingFollower", "fields": {"target": {"object": "car"}, "followSpeed": 10}}]},
          {"name": "Bird", "components": [{"type": "FloatFollowLook", "fields": {"followTarget": {"object": "car"}, "followSpeed": 10}}]})");
  // Both start outside the expected range, so the first frame replaces them.
  float low = 100, high = -100;
  for (int i = 0; i < 70; ++i) {
    h.Step();
    low = std::min(low, At("Drone").Position().y);
    high = std::max(high, At("Drone").Position().y);
  }
  EXPECT_NEAR(low, 1.5f, 0.01f);
  EXPECT_NEAR(high, 2.5f, 0.01f);
  EXPECT_EQ(At("Bird").Rotation(), Quaternion::Identity()) << "no look points: it never turns";

  // Changed after the first frames, the new height reaches only the component that reads the field
  // again: the drone stays in its old band below 3, the bird rises above 9.
  Harness::Find<FloatingFollower>(*d)->hoverHeight = 10;
  Harness::Find<FloatFollowLook>(*d)->hoverHeight = 10;
  h.Step();
  EXPECT_LT(At("Drone").Position().y, 3.0f);
  EXPECT_GT(At("Bird").Position().y, 9.0f);
}

TEST_F(World, AFollowerWithoutATargetWarnsAndSwitchesOff) {
  Load(R"({"name": "Drone", "components": [{"type": "FloatingFollower"}]})");
  // The step inside Load is enough for the component to warn and disable itself, so no further
  // frame is needed.
  EXPECT_TRUE(d->Logs().Contains(LogLevel::Warning, "FloatingFollower: No target assigned."));
  EXPECT_FALSE(Harness::Find<FloatingFollower>(*d)->Enabled());
}

TEST_F(World, TheLookPointIsDrawnAgainEachInterval) {
  Load(R"({"id": "car", "name": "Car"}, {"id": "p1", "name": "P1", "position": [5, 0, 0]},
          {"id": "p2", "name": "P2", "position": [-5, 0, 0]},
          {"name": "Bird", "components": [{"type": "FloatFollowLook", "fields": {"followTarget": {"object": "car"},
              "lookTargets": [{"object": "p1"}, {"object": "p2"}], "changeLookInterval": 0.5}}]})");
  auto& bird = *Harness::Find<FloatFollowLook>(*d);
  bool sawBoth[2] = {false, false};
  // 100 frames are 10 s, about 20 draws at an interval of 0.5 s, so a random choice is very
  // unlikely to miss one of two points throughout.
  for (int i = 0; i < 100; ++i) {
    h.Step();
    sawBoth[bird.CurrentLookTarget() == Harness::FindObject(*d, "P1") ? 0 : 1] = true;
  }
  EXPECT_TRUE(sawBoth[0] && sawBoth[1]);
}

TEST_F(World, TheSoundPlaysWithinItsDistanceAndPausesBeyond) {
  Load(R"({"id": "ear", "name": "Ear", "position": [10, 0, 0]},
          {"name": "Radio", "components": [{"type": "PlayAudioByDistance", "fields": {"listener": {"object": "ear"}}}]})");
  // The scene lists no AudioSource for the radio; it comes with PlayAudioByDistance.
  auto& source = *Harness::FindObject(*d, "Radio")->GetComponent<AudioSource>();
  source.clip = std::make_shared<AudioClip>("hum", 1, 8000, std::vector<float>(8000, 0.1f));
  h.Step();
  EXPECT_TRUE(source.IsPlaying()) << "at exactly the distance";
  EXPECT_TRUE(source.loop);
  At("Ear").SetPosition({10.5f, 0, 0});
  h.Step();
  EXPECT_FALSE(source.IsPlaying());
  At("Ear").SetPosition({2, 0, 0});
  h.Step();
  EXPECT_TRUE(source.IsPlaying());
}

}  // namespace
}  // namespace redline::testing
