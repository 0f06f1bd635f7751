// Screen rectangles: the anchored/local position relation, parent resizes, and world-to-screen
// for an overlay and for a camera.
#include <cmath>

#include "UiFixture.h"
#include "ui/ScreenPoints.h"
#include "ui/ViewProjectionCamera.h"

namespace redline::testing {
namespace {

using Layout = UiFixture;

TEST_F(Layout, AnchoredAndLocalPositionFollowTheDefinedRelation) {
  struct Case {
    std::string name;
    Vector2 anchorMin, anchorMax, pivot, anchored;
    Vector3 local;   // expected, relative to the parent's pivot (parent 400 x 200, pivot centre)
    Vector2 size;    // expected, with sizeDelta (50, 20)
  };
  const std::vector<Case> cases = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 5}, {10, 5, 0}, {50, 20}},
      {"bottom-left anchor", {0, 0}, {0, 0}, {0.5f, 0.5f}, {10, 5}, {-190, -95, 0}, {50, 20}},
      {"top-right anchor, pivot corner", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {200, 100, 0}, {50, 20}},
      {"stretched width", {0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {0, 0}, {-200, 0, 0}, {450, 20}},
  };
  SceneObject& parent = Element("Parent", 400, 300, 400, 200);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    With([&] {
      SceneObject& o = Objects::Create(c.name, &parent);
      ScreenRect& r = o.AddComponent<ScreenRect>();
      r.SetAnchors(c.anchorMin, c.anchorMax);
      r.SetPivot(c.pivot);
      r.SetSizeDelta({50, 20});
      r.SetAnchoredPosition(c.anchored);
      EXPECT_EQ(r.LocalPosition(), c.local);
      EXPECT_EQ(r.Size(), c.size);
      // Writing the local position moves the anchored position by the same amount.
      r.SetLocalPosition(c.local + Vector3(3, -4, 7));
      EXPECT_EQ(r.AnchoredPosition(), c.anchored + Vector2(3, -4));
      o.GetTransform().SetLocalPosition(c.local);  // straight through the transform
      EXPECT_EQ(r.AnchoredPosition(), c.anchored);
    });
  }
}

TEST_F(Layout, ElementsKeepAnchoredPositionsWhenTheScreenResizes) {
  SceneObject& corner = With([&]() -> SceneObject& {
    SceneObject& o = Objects::Create("Corner", &canvas->Object());
    ScreenRect& r = o.AddComponent<ScreenRect>();
    r.SetAnchors({1, 1}, {1, 1});
    r.SetSizeDelta({100, 50});
    r.SetAnchoredPosition({-60, -35});
    o.AddComponent<Image>();
    return o;
  });
  EXPECT_EQ(ui.CentreOf(corner), Vector2(740, 565));
  With([&] { UiEventSystem::Of(d).SetScreenSize({1000, 1000}); });
  EXPECT_EQ(ui.CentreOf(corner), Vector2(940, 965));
  EXPECT_EQ(corner.GetComponent<ScreenRect>()->AnchoredPosition(), Vector2(-60, -35));
  EXPECT_EQ(ui.ElementAt({940, 965}), &corner);
}

TEST_F(Layout, AReferenceResolutionScalesTheLayoutByTheSmallerRatioForDrawingAndHits) {
  // A button laid out for 1280 x 720 in the top-right corner, and a label's box in the middle.
  SceneObject& corner = With([&]() -> SceneObject& {
    canvas->referenceResolution = {1280, 720};
    SceneObject& o = Objects::Create("Corner", &canvas->Object());
    ScreenRect& r = o.AddComponent<ScreenRect>();
    r.SetAnchors({1, 1}, {1, 1});
    r.SetSizeDelta({200, 60});
    r.SetAnchoredPosition({-110, -40});
    o.AddComponent<Image>();
    return o;
  });
  struct Case {
    Vector2 screen;
    float scale;
    Vector2 centre;  // of the corner button, in screen pixels
  };
  for (const Case& c : {Case{{1280, 720}, 1.0f, {1170, 680}}, Case{{640, 360}, 0.5f, {585, 340}},
                        Case{{800, 600}, 0.625f, {731.25f, 575}},     // 4:3: the width decides
                        Case{{1920, 720}, 1.0f, {1810, 680}}}) {      // wide: the height decides
    SCOPED_TRACE(c.screen.x);
    With([&] { UiEventSystem::Of(d).SetScreenSize(c.screen); });
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(c.screen), c.scale);
    const auto corners = corner.GetComponent<ScreenRect>()->ScreenCorners();
    EXPECT_NEAR((corners[2] - corners[0]).x, 200 * c.scale, 1e-3);
    EXPECT_NEAR((corners[2] - corners[0]).y, 60 * c.scale, 1e-3);
    EXPECT_NEAR(ui.CentreOf(corner).x, c.centre.x, 1e-3);
    EXPECT_NEAR(ui.CentreOf(corner).y, c.centre.y, 1e-3);
    EXPECT_EQ(ui.ElementAt(c.centre), &corner);
    // The whole reference layout stays on the screen.
    EXPECT_LE(corners[2].x, c.screen.x);
    EXPECT_LE(corners[2].y, c.screen.y);
    // A frame later the canvas has not been fitted back to pixels.
    h.Step(d);
    EXPECT_NEAR(ui.CentreOf(corner).x, c.centre.x, 1e-3);
  }
}

TEST_F(Layout, WorldToScreenForAnOverlayAndForACamera) {
  // An overlay's world units are pixels: the point's x and y.
  EXPECT_EQ(ScreenPoints::WorldToScreenPoint(nullptr, {120, 80, 5}), Vector2(120, 80));

  // A camera at the origin looking along +Z with a 90 degree vertical view on 800 x 600.
  const auto cam = ViewProjectionCamera::Perspective({0, 0, 0}, Quaternion::Identity(), 90.0f, {800, 600});
  struct Case {
    Vector3 world;
    Vector3 screen;
  };
  const std::vector<Case> cases = {
      {{0, 0, 10}, {400, 300, 10}},              // straight ahead: the centre
      {{0, 10, 10}, {400, 600, 10}},             // 45 degrees up: the top edge
      {{10 * 4.0f / 3.0f, 0, 10}, {800, 300, 10}},  // right edge through the aspect
      {{-5, -5, 10}, {250, 150, 10}},               // x is scaled by the aspect
  };
  for (const auto& c : cases) {
    const Vector3 s = cam.WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
    EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
    EXPECT_NEAR(s.z, c.screen.z, 1e-3f);
  }
  EXPECT_LT(cam.WorldToScreenPoint({0, 0, -10}).z, 0.0f);  // behind the camera

  // Turned 90 degrees about Y, the camera looks along +X.
  const auto turned = ViewProjectionCamera::Perspective({0, 0, 0}, Quaternion::Euler({0, 90, 0}), 90.0f, {800, 600});
  const Vector3 s = turned.WorldToScreenPoint({10, 0, 0});
  EXPECT_NEAR(s.x, 400, 1e-3f);
  EXPECT_NEAR(s.z, 10, 1e-3f);
  EXPECT_NEAR(turned.WorldToScreenPoint({10, 0, -5}).x, 550, 1e-3f);  // -Z is to its right
}

TEST_F(Layout, AWorldCanvasIsHitThroughItsCamera) {
  SceneObject& board = With([&]() -> SceneObject& {
    SceneObject& o = Objects::Create("Board");
    Canvas& c = o.AddComponent<Canvas>();
    c.worldSpace = true;
    o.GetComponent<ScreenRect>()->SetSizeDelta({2, 2});
    o.GetTransform().SetPosition({0, 0, 10});
    o.AddComponent<Image>();
    return o;
  });
  EXPECT_EQ(ui.ElementAt({400, 300}), nullptr);  // no camera yet: out of reach
  auto cam = std::make_shared<ViewProjectionCamera>(
      ViewProjectionCamera::Perspective({0, 0, 0}, Quaternion::Identity(), 90.0f, {800, 600}));
  With([&] { board.GetComponent<Canvas>()->SetEventCamera(cam); });
  EXPECT_EQ(ui.ElementAt({400, 300}), &board);
  EXPECT_EQ(ui.ElementAt({400 + 40, 300}), nullptr);  // the 2 x 2 board spans 30 pixels each way
  EXPECT_NEAR(ui.CentreOf(board).x, 400, 1e-3f);
}

}  // namespace
}  // namespace redline::testing

namespace redline::testing {
namespace {

// A root canvas fits itself to the screen while its children are still being created; their
// anchored positions from the file must survive that, also under a plain parent object.
TEST_F(Layout, AnchoredPositionsFromASceneFileSurviveTheCanvasFittingItself) {
  const std::string button = R"({"name": "B", "components": [
      {"type": "ScreenRect", "fields": {"anchoredPosition": [120, -40], "sizeDelta": [100, 30]}},
      {"type": "Image"}, {"type": "Button"}]})";
  h.AddSceneText("Menu", R"({"objects": [
      {"name": "C", "components": [{"type": "ScreenRect"}, {"type": "Canvas"}], "children": [)" + button + R"(]},
      {"name": "Car", "children": [
        {"name": "CarCanvas", "components": [{"type": "ScreenRect"}, {"type": "Canvas"}], "children": [)" +
                                  button + R"(]}]}]})");
  h.LoadScene(d, "Menu");
  With([&] {
    for (SceneObject* canvasObject : {Harness::FindObject(d, "C"), Harness::FindObject(d, "CarCanvas")}) {
      ASSERT_NE(canvasObject, nullptr);
      ScreenRect* r = canvasObject->FindChild("B")->GetComponent<ScreenRect>();
      EXPECT_EQ(r->AnchoredPosition(), Vector2(120, -40)) << canvasObject->Name();
      EXPECT_EQ(r->ScreenCenter(), Vector2(400 + 120, 300 - 40)) << canvasObject->Name();
    }
  });
}

}  // namespace
}  // namespace redline::testing
