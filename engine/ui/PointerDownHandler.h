#pragma once

#include "ui/PointerEvent.h"

namespace redline {

// Implemented by components that want to know when a pointer goes down on the element.
// Every active and enabled handler on the receiving object is called.
class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(PointerEvent& event) = 0;
};

}  // namespace redline
