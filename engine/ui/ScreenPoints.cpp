/*
 * Projects a world point to pixels, dropping the depth the camera also reports.
 */
#include "ui/ScreenPoints.h"

#include "ui/ScreenCamera.h"

namespace redline {

Vector2 ScreenPoints::WorldToScreenPoint(const ScreenCamera* camera, const Vector3& world) {
  if (!camera) return world.XY();
  return camera->WorldToScreenPoint(world).XY();
}

}  // namespace redline
