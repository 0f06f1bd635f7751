/*
 * Combines the widget's own flag, its active state and the panel groups' verdict.
 */
#include "ui/Selectable.h"

#include "core/SceneObject.h"
#include "ui/PanelGroup.h"

namespace redline {

bool Selectable::IsInteractable() const {
  return interactable && IsActiveAndEnabled() && PanelGroup::EffectiveInteractable(Object());
}

}  // namespace redline
