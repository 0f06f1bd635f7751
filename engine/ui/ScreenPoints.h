#pragma once

#include "core/math/Vector2.h"
#include "core/math/Vector3.h"

namespace redline {

class ScreenCamera;

// World-to-screen conversion as pointer events need it: with no camera (an overlay canvas,
// whose world units are screen pixels) the point's x and y; with a camera its projection.
struct ScreenPoints {
  static Vector2 WorldToScreenPoint(const ScreenCamera* camera, const Vector3& world);
};

}  // namespace redline
