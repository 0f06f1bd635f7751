#pragma once

#include <vector>

#include "render/Resolution.h"

namespace redline {

// One device's screen: the modes the display offers, the current one and the full-screen
// flag. A device slot (device.Slot<ScreenState>()); headless it is plain state that tests
// set, the window backend fills the modes from the display and applies changes.
class ScreenState {
 public:
  ScreenState();

  // The current device's screen.
  static ScreenState& Current();

  // Sorted from smallest to largest, without duplicates.
  const std::vector<Resolution>& SupportedResolutions() const { return supported_; }
  void SetSupportedResolutions(std::vector<Resolution> modes);

  Resolution CurrentResolution() const { return current_; }
  int Width() const { return current_.width; }
  int Height() const { return current_.height; }
  bool FullScreen() const { return fullScreen_; }
  void SetFullScreen(bool fullScreen);

  // Takes the refresh rate of the matching supported mode (the current rate otherwise).
  // Sizes below one pixel are ignored.
  void SetResolution(int width, int height, bool fullScreen);
  // Keeps the full-screen mode as it is.
  void SetResolution(int width, int height) { SetResolution(width, height, fullScreen_); }

  // Bumped on every change, so a backend can tell it must apply one.
  unsigned Version() const { return version_; }

 private:
  std::vector<Resolution> supported_;
  Resolution current_{1280, 720, 60};
  bool fullScreen_ = false;
  unsigned version_ = 0;
};

}  // namespace redline
