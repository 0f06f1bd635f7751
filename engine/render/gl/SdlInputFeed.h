#pragma once

#include <cstdint>
#include <map>

#include "core/DeviceSystem.h"
#include "core/math/Vector2.h"
#include "input/KeyCode.h"

union SDL_Event;

namespace redline {

class InputSystem;
class SdlWindow;

// Feeds SDL's events into the device's input system at frame step 1, before the input
// update (add it before anything adds the input system). Positions become window pixels with
// the origin at the bottom left.
// - Keys: SDL key codes to KeyCode; auto-repeat is ignored.
// - The left mouse button is touch 0 (press, move, release) with the mouse position, so the
//   UI sees it once, as that touch; the right and middle buttons are Mouse1 and Mouse2.
// - SDL touch fingers are touches 1, 2, ... (the lowest free number), and the mouse events
//   SDL makes up from them are dropped.
// - Typed text goes to the input system's text; closing the window asks the game to quit.
// - The device has a touch screen when SDL knows a direct touch device (a touch pad is not one).
class SdlInputFeed : public DeviceSystem {
 public:
  static constexpr int kMouseTouch = 0;

  explicit SdlInputFeed(SdlWindow& window);

  void UpdateInput(Device& device) override;
  // One event, as UpdateInput hands them over (tests may call it with made-up events).
  void Feed(Device& device, const SDL_Event& event);

  static KeyCode MapKey(std::int32_t sdlKey);
  static bool TouchScreenPresent();

 private:
  Vector2 FromWindow(float x, float y) const;
  int TouchFor(std::int64_t finger, bool begin);

  SdlWindow& window_;
  bool mouseDown_ = false;
  std::map<std::int64_t, int> fingers_;
};

}  // namespace redline
