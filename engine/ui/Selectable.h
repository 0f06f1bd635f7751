#pragma once

#include "core/Component.h"
#include "core/Reflection.h"

namespace redline {

// Base of the widgets a player operates. One takes input only while it is interactable,
// active and enabled, and every panel group above it is interactable.
class Selectable : public Component {
 public:
  bool Interactable() const { return interactable; }
  void SetInteractable(bool on) { interactable = on; }
  bool IsInteractable() const;

  bool interactable = true;

 protected:
  template <class T>
  static void DescribeSelectable(TypeBuilder<T>& t) {
    t.Field("interactable", static_cast<bool T::*>(&T::interactable))
        .Method("SetInteractable", static_cast<void (T::*)(bool)>(&T::SetInteractable));
  }
};

}  // namespace redline
