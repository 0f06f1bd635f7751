/*
 * Finds or creates the group that controls a panel, and switches its visibility and input
 * together.
 */
#include "menus/PanelGroups.h"

#include "core/SceneObject.h"

namespace redline::PanelGroups {

Ref<PanelGroup> OfPanel(SceneObject& panel) {
  PanelGroup* group = panel.GetComponent<PanelGroup>();
  // Added only when the lookup fails, so repeated calls reuse one group.
  if (!group) group = &panel.AddComponent<PanelGroup>();
  return Ref<PanelGroup>::FromRaw(group);
}

void SetShown(PanelGroup& group, bool shown) {
  group.SetAlpha(shown ? 1.0f : 0.0f);
  group.SetInteractable(shown);
  group.SetBlocksPointer(shown);
}

}  // namespace redline::PanelGroups
