#pragma once

#include "ui/PointerEvent.h"

namespace redline {

// Implemented by components that want to know when a dragging pointer is released.
// Every active and enabled handler on the receiving object is called.
class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  virtual void OnEndDrag(PointerEvent& event) = 0;
};

}  // namespace redline
