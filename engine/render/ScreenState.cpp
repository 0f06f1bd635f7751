/*
 * Keeps a device's display modes and current mode, raising a version number with each accepted
 * change.
 */
#include "render/ScreenState.h"

#include <algorithm>

#include "core/Device.h"

namespace redline {

ScreenState::ScreenState() { supported_.push_back(current_); }

ScreenState& ScreenState::Current() { return Device::Current().Slot<ScreenState>(); }

void ScreenState::SetSupportedResolutions(std::vector<Resolution> modes) {
  // Sorting comes first because unique removes only neighbouring duplicates.
  std::sort(modes.begin(), modes.end());
  modes.erase(std::unique(modes.begin(), modes.end()), modes.end());
  supported_ = std::move(modes);
  ++version_;
}

void ScreenState::SetFullScreen(bool fullScreen) {
  fullScreen_ = fullScreen;
  ++version_;
}

void ScreenState::SetResolution(int width, int height, bool fullScreen) {
  if (width < 1 || height < 1) return;
  // The supported list is in ascending order, so the last match wins: 60 and 144 at one size give
  // 144.
  Resolution next{width, height, current_.refreshRate};
  // The highest refresh rate the display offers at that size.
  for (const Resolution& r : supported_)
    if (r.width == width && r.height == height) next.refreshRate = r.refreshRate;
  current_ = next;
  fullScreen_ = fullScreen;
  ++version_;
}

}  // namespace redline
