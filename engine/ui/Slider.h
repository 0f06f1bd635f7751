#pragma once

#include "ui/DragHandler.h"
#include "ui/PointerDownHandler.h"
#include "ui/Selectable.h"
#include "ui/UiEvent.h"

namespace redline {

// A value between minValue and maxValue (whole numbers when asked), set from code or by
// pressing and dragging along the element from left (min) to right (max). The value is kept
// clamped, also when the range changes; onValueChanged fires only on a real change.
class Slider : public Selectable, public PointerDownHandler, public DragHandler {
  REDLINE_COMPONENT(Slider)
 public:
  static void Describe(TypeBuilder<Slider>& t) {
    DescribeSelectable(t);
    t.Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::value)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Method("SetValue", &Slider::SetValue);
  }

  float Value() const { return value; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float MinValue() const { return minValue; }
  float MaxValue() const { return maxValue; }
  void SetMinValue(float v);
  void SetMaxValue(float v);
  // Where the value sits in the range, 0..1.
  float NormalizedValue() const;
  void SetNormalizedValue(float t);

  void OnCreated() override { value = Clamped(value); }
  void OnPointerDown(PointerEvent& e) override { FollowPointer(e); }
  void OnDrag(PointerEvent& e) override { FollowPointer(e); }

  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  float value = 0.0f;
  UiEvent<float> onValueChanged;

 private:
  float Clamped(float v) const;
  void FollowPointer(const PointerEvent& e);
};

}  // namespace redline
