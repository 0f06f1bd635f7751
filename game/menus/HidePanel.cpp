/*
 * Links a button click to switching off a panel; an unset panel is skipped.
 */
#include "menus/HidePanel.h"

namespace redline {

void HidePanel::OnFirstFrame() {
  hideButton->onClick.AddListener(*this, [this] { Hide(); });
}

void HidePanel::Hide() {
  if (SceneObject* panel = targetPanel.Get()) panel->SetActive(false);
}

}  // namespace redline
