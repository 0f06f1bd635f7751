#pragma once

#include "core/Component.h"
#include "ui/PointerDownHandler.h"
#include "ui/PointerUpHandler.h"

namespace redline {

// An on-screen hold button: isPressed stays set while a pointer holds it down.
class SimpleButton : public Component, public PointerDownHandler, public PointerUpHandler {
  REDLINE_COMPONENT(SimpleButton)
 public:
  static void Describe(TypeBuilder<SimpleButton>&) {}

  bool isPressed = false;

  void OnPointerDown(PointerEvent&) override { isPressed = true; }
  void OnPointerUp(PointerEvent&) override { isPressed = false; }
};

}  // namespace redline
