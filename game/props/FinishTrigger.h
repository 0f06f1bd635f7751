#pragma once

#include "core/Component.h"

namespace redline {

// Marks the finish area of a map, a box centred on its object and sized by its local scale, for
// whoever builds the map; the running game does nothing with it.
class FinishTrigger : public Component {
  REDLINE_COMPONENT(FinishTrigger)
 public:
  static void Describe(TypeBuilder<FinishTrigger>&) {}
};

}  // namespace redline
