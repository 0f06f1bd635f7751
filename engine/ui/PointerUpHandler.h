#pragma once

#include "ui/PointerEvent.h"

namespace redline {

// Implemented by components that want to know when the pointer that went down on the element is released, wherever it is.
// Every active and enabled handler on the receiving object is called.
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(PointerEvent& event) = 0;
};

}  // namespace redline
