// An overlay canvas under a moving object (a car's on-screen buttons) stays on the screen.
#include "UiFixture.h"

namespace redline::testing {
namespace {

struct OverlayUnderCar : UiFixture {
  SceneObject* car = nullptr;
  Button* button = nullptr;

  OverlayUnderCar() {
    With([&] {
      car = &Objects::Create("Car");
      Objects::Create("CarCanvas", car).AddComponent<Canvas>();
    });
    SceneObject& carCanvas = *car->FindChild("CarCanvas");
    // ButtonAt measures from the parent's ScreenRect, which CarCanvas has although only a Canvas
    // was added to it. With the canvas centred at (400, 300), the button's anchored position is
    // (300, -200).
    button = &ButtonAt("Throttle", 700, 100, &carCanvas);
    h.Step();
  }
};

TEST_F(OverlayUnderCar, ItsButtonsStayWhereTheyAreAndTakeClicksWhileTheCarDrivesAndTurns) {
  const Vector2 before = ui.CentreOf(button->Object());
  int clicks = 0;
  With([&] { button->onClick.AddListener([&] { ++clicks; }); });
  // Position, rotation and scale change together, so a canvas that took on the car's transform
  // would carry its button away from where it was.
  car->GetTransform().SetPosition({35, 2, -80});
  car->GetTransform().SetEulerAngles({0, 90, 0});
  car->GetTransform().SetLocalScale({2, 2, 2});
  h.Step();
  const Vector2 after = ui.CentreOf(button->Object());
  EXPECT_NEAR(after.x, before.x, 1e-3f);
  EXPECT_NEAR(after.y, before.y, 1e-3f);
  EXPECT_TRUE(ui.Click(*button));
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace redline::testing
