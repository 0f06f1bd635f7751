#pragma once

#include "ui/PointerEvent.h"

namespace redline {

// Implemented by components that want to know when a pointer is released over the element it went down on.
// Every active and enabled handler on the receiving object is called.
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(PointerEvent& event) = 0;
};

}  // namespace redline
