#pragma once

#include "core/Component.h"
#include "core/Ref.h"
#include "core/math/Vector3.h"
#include "ui/ScreenRect.h"

namespace redline {

// Slides its own screen element in a straight line to targetPosition (local, in the parent's
// space) at moveSpeed units a second of game time, and keeps it there; a new target starts a
// new move.
class MoveUIImage : public Component {
  REDLINE_COMPONENT(MoveUIImage)
 public:
  static void Describe(TypeBuilder<MoveUIImage>& t) {
    t.Field("targetPosition", &MoveUIImage::targetPosition).Field("moveSpeed", &MoveUIImage::moveSpeed);
  }

  Vector3 targetPosition;
  float moveSpeed = 300.0f;

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  Ref<ScreenRect> rectTransform;
};

}  // namespace redline
