#pragma once

#include <string>

#include "core/Component.h"
#include "core/Ref.h"
#include "ui/Label.h"
#include "ui/Slider.h"

namespace redline {

// A row of a name and a health bar, for scenes that want one per player; the battle's own
// code does not fill it.
class UIHealthEntry : public Component {
  REDLINE_COMPONENT(UIHealthEntry)
 public:
  static void Describe(TypeBuilder<UIHealthEntry>& t) {
    t.Field("nameText", &UIHealthEntry::nameText)
        .Field("healthSlider", &UIHealthEntry::healthSlider)
        .Method("SetName", &UIHealthEntry::SetName);
  }

  Ref<Label> nameText;
  Ref<Slider> healthSlider;

  void SetName(std::string name);
  // The maximum first, so the value is not clamped by the old range.
  void SetHealth(int current, int max);
};

}  // namespace redline
