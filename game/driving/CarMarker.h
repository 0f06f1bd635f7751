#pragma once

#include "core/Component.h"

namespace redline {

// An empty marker for car objects.
class CarMarker : public Component {
  REDLINE_COMPONENT(CarMarker)
 public:
  static void Describe(TypeBuilder<CarMarker>&) {}
};

}  // namespace redline
