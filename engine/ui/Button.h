#pragma once

#include "ui/PointerClickHandler.h"
#include "ui/Selectable.h"
#include "ui/UiEvent.h"

namespace redline {

// A push button: a click over it raises onClick while it can take input.
class Button : public Selectable, public PointerClickHandler {
  REDLINE_COMPONENT(Button)
 public:
  static void Describe(TypeBuilder<Button>& t) {
    DescribeSelectable(t);
    t.Field("onClick", &Button::onClick).Method("Press", &Button::Press);
  }

  // Raises onClick if the button can take input now.
  void Press();
  // Whether the last Press reached the listeners.
  bool LastPressDelivered() const { return lastDelivered_; }
  void OnPointerClick(PointerEvent&) override { Press(); }

  UiEvent<> onClick;

 private:
  bool lastDelivered_ = false;
};

}  // namespace redline
