// Main camera lookup and world-to-screen projection.
#include <gtest/gtest.h>

#include "core/Objects.h"
#include "harness/Harness.h"
#include "render/Camera.h"
#include "render/RenderTypes.h"
#include "render/ScreenState.h"

namespace redline::testing {
namespace {

// Checks how the main camera is chosen and how world points map to screen pixels. Tests build
// objects on one simulated device inside h.With, because calls such as Camera::Main and
// ScreenState::Current take no device argument. The lookup tests change tags, enabled state,
// activity and depth step by step, so each expectation depends on the objects left by the steps
// before it. The last test gets its camera from scene text instead.
struct CameraFixture : ::testing::Test {
  Harness h;
  Device& d = h.AddDevice();
};

TEST_F(CameraFixture, MainIsTheFirstEnabledTaggedCameraOnAnActiveObject) {
  h.With(d, [&] {
    EXPECT_EQ(Camera::Main(), nullptr);
    Objects::Create("Untagged").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), nullptr);

    SceneObject& off = Objects::Create("Disabled");
    // Both rejected cameras carry the right tag, so only the disabled component or the inactive
    // object can explain the null result.
    off.SetTag(Camera::kMainCameraTag);
    off.AddComponent<Camera>().SetEnabled(false);
    SceneObject& hidden = Objects::Create("Inactive");
    hidden.SetTag(Camera::kMainCameraTag);
    hidden.AddComponent<Camera>();
    hidden.SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);

    SceneObject& main = Objects::Create("Main");
    main.SetTag(Camera::kMainCameraTag);
    Camera& cam = main.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), &cam);
    hidden.SetActive(true);
    EXPECT_EQ(Camera::Main(), hidden.GetComponent<Camera>());  // created earlier, so first
  });
}

TEST_F(CameraFixture, AHigherDepthTakesOverWhileItIsThere) {
  h.With(d, [&] {
    SceneObject& scene = Objects::Create("SceneCamera");
    scene.SetTag(Camera::kMainCameraTag);
    Camera& sceneCam = scene.AddComponent<Camera>();
    SceneObject& flyIn = Objects::Create("FlyIn");
    flyIn.SetTag(Camera::kMainCameraTag);
    Camera& flyInCam = flyIn.AddComponent<Camera>();
    flyInCam.depth = 2;
    EXPECT_EQ(Camera::Main(), &flyInCam);  // made later, still first
    // The object is deactivated, not destroyed: the next lookup must drop it and fall back to the
    // remaining camera.
    flyIn.SetActive(false);
    EXPECT_EQ(Camera::Main(), &sceneCam);
  });
}

TEST_F(CameraFixture, ProjectsThroughTheObjectsPoseWithAVerticalFieldOfView) {
  h.With(d, [&] {
    SceneObject& o = Objects::Create("Cam");
    Camera& cam = o.AddComponent<Camera>();
    cam.fieldOfView = 90.0f;  // half-height of 1 at distance 1
    const Vector2 view{200.0f, 100.0f};
    // Ten units back, the plane z = 0 is 10 high each way from the centre and, at aspect 200/100 =
    // 2, 20 wide. So x = 20 lands at 100 + 20/20 * 100 = 200.
    o.GetTransform().SetPosition({0, 0, -10});

    struct Case {
      Vector3 world;
      Vector3 screen;
    };
    const Case cases[] = {
        {{0, 0, 0}, {100, 50, 10}},     // straight ahead: the centre
        {{0, 10, 0}, {100, 100, 10}},   // top edge
        {{20, 0, 0}, {200, 50, 10}},    // right edge: the aspect widens x
        {{-20, -10, 0}, {0, 0, 10}},    // bottom left is the origin
    };
    for (const Case& c : cases) {
      const Vector3 s = cam.WorldToScreenPoint(c.world, view);
      EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
      EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
      // Screen z is the distance along the view direction in world units, not a normalised depth.
      EXPECT_NEAR(s.z, c.screen.z, 1e-4f);
    }

    // Turned a quarter right, the camera looks along +X; the scale must not matter.
    o.GetTransform().SetPosition({0, 0, 0});
    o.GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
    // If the scale leaked into the view transform, the depth below would be 5/3 rather than 5.
    o.GetTransform().SetLocalScale({3, 3, 3});
    const Vector3 ahead = cam.WorldToScreenPoint({5, 0, 0}, view);
    EXPECT_NEAR(ahead.x, 100.0f, 1e-3f);
    EXPECT_NEAR(ahead.z, 5.0f, 1e-4f);
    EXPECT_LT(cam.WorldToScreenPoint({-5, 0, 0}, view).z, 0.0f);  // behind

    // Without a size, the device's screen is the view.
    ScreenState::Current().SetResolution(400, 300);
    const Vector3 centre = cam.WorldToScreenPoint({5, 0, 0});
    EXPECT_NEAR(centre.x, 200.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 150.0f, 1e-3f);
  });
}

TEST(CameraScene, FieldsLoadFromSceneData) {
  // The scene text names its component by the string "Camera", so the types are registered before
  // the load.
  RegisterRenderTypes();
  Harness h;
  Device& d = h.AddDevice();
  h.AddSceneText("Cam", R"({"objects":[{"name":"Main","tag":"MainCamera","components":[
      {"type":"Camera","fields":{"fieldOfView":45,"nearClip":0.1,"farClip":500}}]}]})");
  h.LoadScene(d, "Cam");
  h.With(d, [&] {
    Camera* cam = Camera::Main();
    // A failed ASSERT returns from the lambda, which keeps the reads below off a null pointer.
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 45.0f);
    EXPECT_FLOAT_EQ(cam->farClip, 500.0f);
  });
}

}  // namespace
}  // namespace redline::testing
