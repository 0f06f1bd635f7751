#pragma once

#include "core/Component.h"
#include "core/Ref.h"
#include "core/SceneObject.h"

namespace redline {

// A platform that starts on startPoint and travels to endPoint at speed units per second of
// game time; with moveBackAndForth it turns round at each end, otherwise it stays on endPoint
// (and follows it). The points are read every frame, so moving points carry the path along.
// Without both points it never moves. It moves only its transform.
class MoveBetweenPoints : public Component {
  REDLINE_COMPONENT(MoveBetweenPoints)
 public:
  static void Describe(TypeBuilder<MoveBetweenPoints>& t) {
    t.Field("startPoint", &MoveBetweenPoints::startPoint)
        .Field("endPoint", &MoveBetweenPoints::endPoint)
        .Field("speed", &MoveBetweenPoints::speed)
        .Field("moveBackAndForth", &MoveBetweenPoints::moveBackAndForth);
  }

  Ref<SceneObject> startPoint;
  Ref<SceneObject> endPoint;
  float speed = 2.0f;
  bool moveBackAndForth = false;
  Ref<SceneObject> target;  // the point travelled to; none until the first frame

  void OnFirstFrame() override;
  void OnFrame() override;
};

}  // namespace redline
