#pragma once

#include "core/Component.h"

namespace redline {

// Keeps its object only on a device with a touch screen: on-screen controls that nothing but a
// finger can use (the steering wheel, the hold button) hide themselves in a desktop window,
// where one mouse cannot hold them beside the driving keys. Decided once, at creation.
class TouchOnly : public Component {
  REDLINE_COMPONENT(TouchOnly)
 public:
  static void Describe(TypeBuilder<TouchOnly>&) {}

  void OnCreated() override;
};

}  // namespace redline
