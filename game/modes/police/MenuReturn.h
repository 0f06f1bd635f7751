#pragma once

#include "core/Component.h"
#include "core/Routine.h"

namespace redline {

// Leaves the room and loads "MainMenu" on this device (a plain local load) a number of
// seconds of game time after Begin. It sits on an object of its own, so the return does not
// depend on the object that asked for it; the scene load removes it.
class MenuReturn : public Component {
  REDLINE_COMPONENT(MenuReturn)
 public:
  static void Describe(TypeBuilder<MenuReturn>&) {}

  void Begin(float seconds);

 private:
  Routine ReturnAfter(float seconds);
};

}  // namespace redline
