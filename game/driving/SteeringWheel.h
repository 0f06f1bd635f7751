#pragma once

#include "core/Component.h"
#include "core/Ref.h"
#include "ui/BeginDragHandler.h"
#include "ui/DragHandler.h"
#include "ui/EndDragHandler.h"
#include "ui/ScreenRect.h"

namespace redline {

// An on-screen steering wheel turned by dragging around its centre, at most maxSteeringAngle
// either way; each drag event adds the short way round, so passing below the centre does not
// flip it. Released, it springs back to straight at returnSpeed degrees a second.
class SteeringWheel : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
  REDLINE_COMPONENT(SteeringWheel)
 public:
  static void Describe(TypeBuilder<SteeringWheel>& t) {
    t.Field("maxSteeringAngle", &SteeringWheel::maxSteeringAngle).Field("returnSpeed", &SteeringWheel::returnSpeed);
  }

  float maxSteeringAngle = 180.0f;
  float returnSpeed = 200.0f;

  // -1 full left, 0 straight, 1 full right.
  float SteeringInput() const { return currentAngle_ / maxSteeringAngle; }
  float CurrentAngle() const { return currentAngle_; }

  void OnFirstFrame() override;
  void OnFrame() override;
  void OnBeginDrag(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void OnEndDrag(PointerEvent& event) override;

 private:
  // The pointer's angle around the wheel's centre: 0 straight up, growing clockwise.
  float GetAngle(const PointerEvent& event) const;
  void ShowAngle();

  float currentAngle_ = 0.0f;
  float previousAngle_ = 0.0f;
  bool isDragging_ = false;
  Ref<ScreenRect> wheelRect_;
};

}  // namespace redline
