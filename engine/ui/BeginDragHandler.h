#pragma once

#include "ui/PointerEvent.h"

namespace redline {

// Implemented by components that want to know when a pointer pressed on the element has moved past the drag threshold.
// Every active and enabled handler on the receiving object is called.
class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEvent& event) = 0;
};

}  // namespace redline
