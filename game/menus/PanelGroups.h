#pragma once

#include "core/Ref.h"
#include "ui/PanelGroup.h"

namespace redline {

class SceneObject;

namespace PanelGroups {

// The panel's own group, added when it has none.
Ref<PanelGroup> OfPanel(SceneObject& panel);

// Alpha, interactable and blocks-pointer at once: a panel shown or hidden in full.
void SetShown(PanelGroup& group, bool shown);

}  // namespace PanelGroups
}  // namespace redline
