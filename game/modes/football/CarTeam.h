#pragma once

#include "core/Component.h"

namespace redline {

// The team of a car: 0 is team A, 1 is team B. Only the creating device's copy carries it.
class CarTeam : public Component {
  REDLINE_COMPONENT(CarTeam)
 public:
  static void Describe(TypeBuilder<CarTeam>& t) { t.Field("teamID", &CarTeam::teamID); }

  int teamID = 0;
};

}  // namespace redline
