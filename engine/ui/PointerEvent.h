#pragma once

#include <memory>

#include "core/math/Vector2.h"
#include "ui/ScreenCamera.h"

namespace redline {

class SceneObject;

// One pointer's event: screen pixels, origin bottom left, y up. Each touch is its own pointer
// (its touch id); the mouse is pointer -1.
struct PointerEvent {
  static constexpr int kMouse = -1;

  int pointerId = 0;
  Vector2 position;
  Vector2 delta;          // since the pointer's last event
  Vector2 pressPosition;
  // The camera of the canvas the pointer went down on; none for an overlay canvas.
  std::shared_ptr<const ScreenCamera> pressCamera;
  SceneObject* pressed = nullptr;  // the object that received pointer-down, if any
  bool dragging = false;

  const ScreenCamera* PressCamera() const { return pressCamera.get(); }
};

}  // namespace redline
