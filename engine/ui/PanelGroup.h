#pragma once

#include "core/Component.h"

namespace redline {

class SceneObject;

// Alpha, interactable and blocks-pointer for a whole subtree. The effective values combine the
// enabled groups on an object and all its ancestors: alphas multiply, the flags are AND-ed.
class PanelGroup : public Component {
  REDLINE_COMPONENT(PanelGroup)
 public:
  static void Describe(TypeBuilder<PanelGroup>& t) {
    t.Field("alpha", &PanelGroup::alpha)
        .Field("interactable", &PanelGroup::interactable)
        .Field("blocksPointer", &PanelGroup::blocksPointer)
        .Method("SetAlpha", &PanelGroup::SetAlpha)
        .Method("SetInteractable", &PanelGroup::SetInteractable)
        .Method("SetBlocksPointer", &PanelGroup::SetBlocksPointer);
  }

  void SetAlpha(float a) { alpha = a; }
  void SetInteractable(bool on) { interactable = on; }
  void SetBlocksPointer(bool on) { blocksPointer = on; }

  static float EffectiveAlpha(const SceneObject& object);
  static bool EffectiveInteractable(const SceneObject& object);
  static bool EffectiveBlocksPointer(const SceneObject& object);

  float alpha = 1.0f;
  bool interactable = true;
  bool blocksPointer = true;
};

}  // namespace redline
