#pragma once

#include "core/Component.h"
#include "core/Reflection.h"
#include "ui/PointerClickHandler.h"

namespace redline {

class Dropdown;

// One option in an open dropdown's list; a click on it chooses the option.
class DropdownItem : public Component, public PointerClickHandler {
  REDLINE_COMPONENT(DropdownItem)
 public:
  void OnPointerClick(PointerEvent&) override;

  Ref<Dropdown> dropdown;
  int index = 0;
};

}  // namespace redline
