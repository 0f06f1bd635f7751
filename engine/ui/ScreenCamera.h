#pragma once

#include "core/math/Vector3.h"

namespace redline {

// What the UI needs of a camera: where a world point lands on the screen. x and y are pixels
// (origin bottom left, y up); z is the distance in front of the camera, negative behind it.
// The render library's cameras are bridged in through ViewProjectionCamera.
class ScreenCamera {
 public:
  virtual ~ScreenCamera() = default;
  virtual Vector3 WorldToScreenPoint(const Vector3& world) const = 0;
};

}  // namespace redline
