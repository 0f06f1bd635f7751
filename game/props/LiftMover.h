#pragma once

#include "core/Component.h"
#include "core/Ref.h"
#include "core/Routine.h"
#include "core/SceneObject.h"
#include "core/math/Vector3.h"

namespace redline {

// A lift between where it stands on the first frame and topPoint: up first at speed units per
// second of game time, a rest of restTime seconds at each stop, then the other way. It moves
// only its transform. Without topPoint it warns "Top point not set! Lift will not move." once
// and stays. Hidden during a rest and shown again, it rests anew before going on.
class LiftMover : public Component {
  REDLINE_COMPONENT(LiftMover)
 public:
  static void Describe(TypeBuilder<LiftMover>& t) {
    t.Field("topPoint", &LiftMover::topPoint).Field("speed", &LiftMover::speed).Field("restTime", &LiftMover::restTime);
  }

  Ref<SceneObject> topPoint;
  float speed = 2.0f;
  float restTime = 2.0f;
  Vector3 startPoint;     // the lower stop, from the first frame
  bool movingUp = true;   // the goal is topPoint, else startPoint
  bool isResting = false;

  void OnEnabled() override;
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  Routine Rest();

  RoutineHandle rest_;
};

}  // namespace redline
