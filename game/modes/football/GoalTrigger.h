#pragma once

#include "core/Component.h"

namespace redline {

class Collider;

// A goal volume. On the master, the ball (its collider tagged "Ball") entering it scores for
// scoringTeam: 0 is team A, any other value team B.
//
// A ball counts once: once it has scored, the master has already asked for its destruction,
// so a second entry of the same ball (another of its colliders, another volume of the goal,
// a later physics step of the same frame) scores nothing.
class GoalTrigger : public Component {
  REDLINE_COMPONENT(GoalTrigger)
 public:
  static void Describe(TypeBuilder<GoalTrigger>& t) { t.Field("scoringTeam", &GoalTrigger::scoringTeam); }

  int scoringTeam = 0;

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace redline
