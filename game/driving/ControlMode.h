#pragma once

namespace redline {

// Which driving controls a car uses on this device: its on-screen buttons where the car asks
// for them and the device has a touch screen to press them on, the keyboard axes otherwise.
// A desktop window cannot hold two on-screen buttons with one mouse, so a car there drives
// from the keys whatever its template says.
class ControlMode {
 public:
  static bool UsesOnScreenButtons(bool useMobileControls);
};

}  // namespace redline
