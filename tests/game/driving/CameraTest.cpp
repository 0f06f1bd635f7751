// Follow cameras against their closed forms for one frame, the single follow camera, and
// the pose switcher.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Objects.h"
#include "core/math/MathUtil.h"
#include "driving/CameraFollow.h"
#include "driving/CameraPositionSwitcher.h"
#include "driving/DrivingTypes.h"
#include "driving/FollowBehindCamera.h"
#include "driving/PlayerCameraFollow.h"
#include "harness/Harness.h"
#include "ui/Button.h"
#include "ui/testing/UiDriver.h"

namespace redline::testing {
namespace {

// Compares each component with a tolerance, as turning an offset by 90 degrees leaves small
// rounding errors that exact equality would reject.
void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// Frames of 0.1 s keep the expected values easy to work out: a rate of 5 per second moves a camera
// half way to its goal in a single step.
struct CameraFixture : ::testing::Test {
  Harness h{[] {
    HarnessOptions o;
    o.frameTime = 0.1f;
    o.memoryPreferences = true;
    return o;
  }()};
  // Bound to a device that h owns, so h must stay declared above it.
  Device& d = h.AddDevice();
  SceneObject* target = nullptr;
  SceneObject* camera = nullptr;

  // Returning decltype(auto) passes a reference from the callback through unchanged, which lets a
  // test keep the component it has just added.
  template <class F>
  decltype(auto) With(F&& f) {
    return h.With(d, std::forward<F>(f));
  }
  // The quarter turn maps the target's local z axis onto world x, and the scale of 2 separates
  // cameras that scale their offset from the one that does not: an offset of -10 along z becomes
  // -20 along x with scale, and -10 without.
  void SetUp() override {
    With([&] {
      target = &Objects::Create("Target");
      target->GetTransform().SetPosition({1, 0, 2});
      target->GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
      target->GetTransform().SetLocalScale({2, 2, 2});
      camera = &Objects::Create("Camera");
      camera->GetTransform().SetPosition({0, 0, 0});
    });
  }
  Vector3 CameraPosition() const { return camera->GetTransform().Position(); }
  Quaternion CameraRotation() const { return camera->GetTransform().Rotation(); }
};

TEST_F(CameraFixture, PlayerFollowDampsTheHeightOnTopOfThePosition) {
  With([&] { camera->AddComponent<PlayerCameraFollow>().SetTarget(&target->GetTransform()); });
  h.Step();
  // Offset (0, 5, -10) scaled by 2 and turned 90 degrees: (-20, 10, 0) from the target.
  const Vector3 desired{-19, 10, 2};
  // The goal is 10 up and the height factor is 0.2, so the damped height is 2. The position step
  // then halves it again, which gives the 1 checked below.
  const float height = 0 + (desired.y - 0) * 0.2f;  // dt * heightDamping
  // Works out to (-9.5, 1, 1): half of -19, half of the damped 2, and half of 2.
  const Vector3 expected = Vector3{0, 0, 0} + (Vector3{desired.x, height, desired.z} - Vector3{0, 0, 0}) * 0.5f;
  ExpectNear(CameraPosition(), expected);
  EXPECT_NEAR(CameraPosition().y, 1.0f, 1e-5f);  // the height lags: 1 of 10, the rest half way
  // The look direction starts from the camera's new position, (10.5, -1, 1) here, so the follow
  // must move first and turn afterwards. Turning first would aim from the origin and give another
  // rotation.
  const Quaternion look = Quaternion::LookRotation(Vector3{1, 0, 2} - expected);
  EXPECT_TRUE(MathUtil::Approximately(CameraRotation(), Quaternion::Slerp(Quaternion::Identity(), look, 0.5f)));
}

TEST_F(CameraFixture, PlayerFollowWithoutTargetStandsStill) {
  // The explicit return type is needed, since a plain lambda would return the component by value.
  auto& follow = With([&]() -> PlayerCameraFollow& { return camera->AddComponent<PlayerCameraFollow>(); });
  With([&] {
    // A target is set and then taken away, so a follow that kept the old one would move the camera
    // off the origin during the five steps.
    follow.SetTarget(&target->GetTransform());
    follow.SetTarget(nullptr);
  });
  h.Step(5);
  EXPECT_EQ(CameraPosition(), Vector3::Zero());
}

TEST_F(CameraFixture, CameraFollowSnapsWhenTheFactorReachesOne) {
  // The product is 1.25, and a factor that was not held to 1 would carry the camera past its goal.
  h.SetFrameTime(0.25f);  // followSpeed 5 x 0.25 >= 1
  With([&] { camera->AddComponent<CameraFollow>().SetTarget(&target->GetTransform()); });
  h.Step();
  ExpectNear(CameraPosition(), {-19, 10, 2});
  // From (-19, 10, 2) to the target at (1, 0, 2) is (20, -10, 0). With the factor at one no blend
  // with the starting rotation is left.
  EXPECT_TRUE(MathUtil::Approximately(CameraRotation(), Quaternion::LookRotation(Vector3{20, -10, 0})));
}

TEST_F(CameraFixture, FollowBehindTurnsTheOffsetWithoutScaleAndLooksWhereTheTargetLooks) {
  With([&] {
    auto& follow = camera->AddComponent<FollowBehindCamera>();
    follow.target = target->Handle();
  });
  h.Step();
  // Offset (0, 3, -6) turned 90 degrees: (-6, 3, 0).
  ExpectNear(CameraPosition(), Vector3{-5, 3, 2} * 0.5f);
  // The target's forward axis after its quarter turn. Looking at the target instead would give
  // (3.5, -1.5, 1) from the camera's new place, so the check tells the two rules apart.
  const Quaternion heading = Quaternion::LookRotation({1, 0, 0});
  EXPECT_TRUE(MathUtil::Approximately(CameraRotation(), Quaternion::Slerp(Quaternion::Identity(), heading, 0.5f)));
}

// The second object carries another component besides its CameraFollow, so its disappearance shows
// that the object goes and not just the duplicate component.
const char* kTwoFollowCameras = R"({"objects": [
  {"name": "First", "components": [{"type": "CameraFollow"}]},
  {"name": "Second", "components": [{"type": "FollowBehindCamera"}, {"type": "CameraFollow"}]}
]})";

TEST_F(CameraFixture, SecondFollowCameraDestroysItsWholeObjectAndASceneReloadHandsOver) {
  // The scene text names its components by type, so the types must be registered before it loads;
  // the tests above add theirs directly and do without.
  RegisterDrivingTypes();
  h.AddSceneText("Cameras", kTwoFollowCameras);
  h.LoadScene(d, "Cameras");
  SceneObject* first = h.FindObject(d, "First");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(With([] { return CameraFollow::Instance(); }), first->GetComponent<CameraFollow>());
  // The duplicate's removal is checked after a step, which gives the requested destruction time to
  // take effect.
  h.Step();
  EXPECT_EQ(h.FindObject(d, "Second"), nullptr);
  // A new scene: the old instance is gone and the new scene's first camera takes over.
  h.LoadScene(d, "Cameras");
  h.Step();
  SceneObject* again = h.FindObject(d, "First");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(With([] { return CameraFollow::Instance(); }), again->GetComponent<CameraFollow>());
  EXPECT_EQ(h.FindObject(d, "Second"), nullptr);
}

// A canvas with the switch button, a camera and the switcher. Poses are at x = 10, 20, 30...,
// turned by x degrees; "none" stands for an unset entry.
std::string SwitcherScene(const std::vector<std::string>& poses, bool camera = true, bool button = true) {
  std::string objects = R"({"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"id": "next", "name": "Next", "components": [
        {"type": "ScreenRect", "fields": {"sizeDelta": [100, 40]}}, {"type": "Image"}, {"type": "Button"}]}]},
    {"id": "camera", "name": "MainCamera", "components": [{"type": "Camera"}]})";
  std::string list;
  for (std::size_t i = 0; i < poses.size(); ++i) {
    // The separator is added before the unset check, so a null entry is set apart from its
    // neighbours like a real one.
    if (!list.empty()) list += ", ";
    if (poses[i] == "none") {
      // The null keeps its place in the list but gets no pose object: "10" and "none" give two
      // entries, the second of them empty.
      list += "null";
      continue;
    }
    const std::string x = poses[i];
    // The index makes each id unique, so two equal poses would still be separate objects though
    // they share the name "Pose".
    objects += R"(, {"id": "pose)" + std::to_string(i) + R"(", "name": "Pose", "position": [)" + x +
               R"(, 1, 0], "rotation": [0, )" + x + ", 0]}";
    list += R"({"object": "pose)" + std::to_string(i) + R"("})";
  }
  // Passing false for the camera or the button writes null into the switcher's field and leaves
  // the object itself in the scene, so tests can still read the camera's position and click the
  // button.
  objects += R"(, {"name": "Switcher", "components": [{"type": "CameraPositionSwitcher", "fields": {
      "mainCamera": )" + std::string(camera ? R"({"object": "camera"})" : "null") +
             R"(, "switchButton": )" + (button ? R"({"object": "next"})" : "null") + R"(, "cameraPositions": [)" +
             list + "]}}]}";
  return R"({"objects": [)" + objects + "]}";
}

// Both ui and d depend on the harness, so the declaration order here is also the required order of
// construction.
struct SwitcherFixture : ::testing::Test {
  Harness h{[] {
    HarnessOptions o;
    o.frameTime = 0.1f;
    o.memoryPreferences = true;
    return o;
  }()};
  Device& d = h.AddDevice();
  UiDriver ui{d};
  Button* button = nullptr;
  CameraPositionSwitcher* switcher = nullptr;

  // Must run before Click or CameraPosition, which use the button and the camera object of the
  // loaded scene.
  void Load(const std::string& scene) {
    h.AddSceneText("Switcher", scene);
    h.LoadScene(d, "Switcher");
    button = Harness::Find<Button>(d);
    switcher = Harness::Find<CameraPositionSwitcher>(d);
    ASSERT_NE(switcher, nullptr);
    // A switcher that hooked itself on each of the three frames would move three poses per click.
    // With three poses that ends on the first again, x = 10 instead of 20.
    h.Step(3);  // hooked once on the first frame, not again
  }
  Vector3 CameraPosition() const { return h.FindObject(d, "MainCamera")->GetTransform().Position(); }
  // Clicks through hit testing and the event system, as a player would.
  void Click() { ASSERT_TRUE(ui.Click(*button)); }
};

TEST_F(SwitcherFixture, EachClickShowsTheNextPoseStartingWithTheSecond) {
  Load(SwitcherScene({"10", "20", "30"}));
  EXPECT_EQ(CameraPosition(), Vector3::Zero());  // nothing before the first click
  // The index moves on before the pose is shown, so it runs 1, 2, 0, 1; the fourth click shows
  // that counting goes on normally after the wrap.
  for (float expectedX : {20.0f, 30.0f, 10.0f, 20.0f}) {
    Click();
    // Exact equality, because a click puts the camera on the pose at once rather than blending
    // towards it.
    EXPECT_EQ(CameraPosition(), (Vector3{expectedX, 1, 0}));
    EXPECT_TRUE(MathUtil::Approximately(h.FindObject(d, "MainCamera")->GetTransform().Rotation(),
                                        Quaternion::Euler(0, expectedX, 0)));
  }
}

TEST_F(SwitcherFixture, OnePoseIsShownOnEveryClick) {
  Load(SwitcherScene({"10"}));
  for (int i = 0; i < 2; ++i) {
    // With one pose the next index wraps straight back to 0, yet the pose must still be applied.
    Click();
    EXPECT_EQ(CameraPosition().x, 10.0f);
    EXPECT_EQ(switcher->CurrentIndex(), 0);
  }
}

struct QuietCase {
  const char* name;
  std::vector<std::string> poses;
  bool camera;
  // The index can move although the camera does not, so it is checked separately from the
  // position.
  int indexAfterClick;
};

class SwitcherQuietTable : public SwitcherFixture, public ::testing::WithParamInterface<QuietCase> {};

TEST_P(SwitcherQuietTable, ClickMovesNothing) {
  const QuietCase& c = GetParam();
  Load(SwitcherScene(c.poses, c.camera));
  Click();
  EXPECT_EQ(CameraPosition(), Vector3::Zero());
  EXPECT_EQ(switcher->CurrentIndex(), c.indexAfterClick);
}

// An empty list must leave the index at 0, with no wrap by a count of zero. In the other two rows
// it goes from 0 to 1 even though the pose or the camera there is unset.
INSTANTIATE_TEST_SUITE_P(Cases, SwitcherQuietTable,
                         ::testing::Values(QuietCase{"NoPoses", {}, true, 0},
                                           QuietCase{"UnsetPose", {"10", "none"}, true, 1},
                                           QuietCase{"UnsetCamera", {"10", "20"}, false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SwitcherFixture, WithoutAButtonTheSwitcherRunsQuietly) {
  Load(SwitcherScene({"10", "20"}, true, false));
  // The button is in the scene but not assigned to the switcher, so the click itself succeeds and
  // nothing reacts to it.
  Click();
  EXPECT_EQ(CameraPosition(), Vector3::Zero());
  EXPECT_EQ(d.Logs().Count(LogLevel::Error), 0);
}

TEST_F(SwitcherFixture, DestroyedSwitcherHearsNoClick) {
  Load(SwitcherScene({"10", "20"}));
  // The button outlives the switcher, so a listener left on it would be called for a destroyed
  // object. The step that follows lets the destruction finish before the click.
  h.With(d, [&] { Objects::Destroy(switcher->Object()); });
  h.Step();
  Click();
  EXPECT_EQ(CameraPosition(), Vector3::Zero());
  EXPECT_EQ(d.Logs().Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace redline::testing
