/*
 * Passes a name and health numbers straight to the row's label and slider, keeping no copy.
 */
#include "arena/UIHealthEntry.h"

#include <utility>

namespace redline {

void UIHealthEntry::SetName(std::string name) { nameText->SetText(std::move(name)); }

void UIHealthEntry::SetHealth(int current, int max) {
  healthSlider->SetMaxValue(static_cast<float>(max));
  healthSlider->SetValue(static_cast<float>(current));
}

}  // namespace redline
