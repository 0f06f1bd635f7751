#pragma once

#include <array>
#include <string_view>

#include <gtest/gtest.h>

#include "core/Device.h"
#include "core/SceneObject.h"
#include "input/InputSystem.h"
#include "ui/testing/UiDriver.h"

namespace redline::testing {

// A player's two thumbs on the car's own canvas: one on race or reverse, one on left or right.
// Each button is a touch of its own at the button's centre, fed to the device's input system as
// a finger would be. A thumb moves to another button over two frames (lift, then press), so a
// release never lands in the frame of the next press, which would zero the held input.
class Thumbs {
 public:
  enum class Pedal { None, Race, Reverse };
  enum class Steer { None, Left, Right };

  // The chase cars call their race button "AccelerateButton".
  Thumbs(Device& device, SceneObject& car, const char* raceButton = "RaceButton")
      : device(device), canvas(*Find(car, "PlayerCanvas")), pedals{nullptr, raceButton, "ReverseButton"} {}

  // Once between frames.
  void Hold(Pedal pedal, Steer steer) {
    Move(pedalHeld, static_cast<int>(pedal), pedals, 1);
    Move(steerHeld, static_cast<int>(steer), {nullptr, "LeftButton", "RightButton"}, 3);
  }
  void Lift() {
    Move(pedalHeld, 0, pedals, 1);
    Move(steerHeld, 0, {nullptr, "LeftButton", "RightButton"}, 3);
  }

 private:
  // The chase cars keep their canvas under their camera.
  static SceneObject* Find(SceneObject& root, std::string_view name) {
    if (SceneObject* child = root.FindChild(name)) return child;
    for (SceneObject* child : root.Children())
      if (SceneObject* found = Find(*child, name)) return found;
    return nullptr;
  }

  // Touch ids: race 1, reverse 2, left 3, right 4.
  void Move(int& held, int wanted, std::array<const char*, 3> buttons, int firstTouch) {
    if (held == wanted) return;
    InputSystem& input = InputSystem::Of(device);
    if (held != 0) {
      input.EndTouch(firstTouch + held - 1);
      held = 0;
      return;
    }
    SceneObject* button = canvas.FindChild(buttons[wanted]);
    ASSERT_NE(button, nullptr) << buttons[wanted];
    input.BeginTouch(firstTouch + wanted - 1, UiDriver(device).CentreOf(*button));
    held = wanted;
  }

  Device& device;
  SceneObject& canvas;
  std::array<const char*, 3> pedals;
  int pedalHeld = 0;
  int steerHeld = 0;
};

}  // namespace redline::testing
