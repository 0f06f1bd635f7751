/*
 * Clicks and SetIsOn share one path, which updates the check graphic before listeners hear of the
 * new value.
 */
#include "ui/Toggle.h"

namespace redline {

void Toggle::SetIsOn(bool on) {
  if (on == isOn) return;
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn = on;
  ShowCheck();
}

void Toggle::OnPointerClick(PointerEvent&) {
  if (IsInteractable()) SetIsOn(!isOn);
}

void Toggle::ShowCheck() {
  if (Image* check = checkGraphic.Get()) check->SetEnabled(isOn);
}

}  // namespace redline
