#pragma once

#include "ui/Image.h"
#include "ui/PointerClickHandler.h"
#include "ui/Selectable.h"
#include "ui/UiEvent.h"

namespace redline {

// An on/off box. A click flips it; onValueChanged fires only when the value really changes.
// The optional check graphic is enabled while on.
class Toggle : public Selectable, public PointerClickHandler {
  REDLINE_COMPONENT(Toggle)
 public:
  static void Describe(TypeBuilder<Toggle>& t) {
    DescribeSelectable(t);
    t.Field("isOn", &Toggle::isOn)
        .Field("checkGraphic", &Toggle::checkGraphic)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Method("SetIsOn", &Toggle::SetIsOn);
  }

  bool IsOn() const { return isOn; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  void OnPointerClick(PointerEvent&) override;
  void OnCreated() override { ShowCheck(); }

  bool isOn = false;
  Ref<Image> checkGraphic;
  UiEvent<bool> onValueChanged;

 private:
  void ShowCheck();
};

}  // namespace redline
