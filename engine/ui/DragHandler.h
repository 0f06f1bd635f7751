#pragma once

#include "ui/PointerEvent.h"

namespace redline {

// Implemented by components that want to know when a dragging pointer moves.
// Every active and enabled handler on the receiving object is called.
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnDrag(PointerEvent& event) = 0;
};

}  // namespace redline
