/*
 * Flips the panel's own active state; isVisible only records the outcome and is never consulted
 * here.
 */
#include "menus/TogglePanel.h"

namespace redline {

void TogglePanel::OnFirstFrame() {
  targetPanel->SetActive(false);
  toggleButton->onClick.AddListener(*this, [this] { Toggle(); });
}

void TogglePanel::Toggle() {
  isVisible = !targetPanel->ActiveSelf();
  targetPanel->SetActive(isVisible);
}

}  // namespace redline
