/*
 * Computes effective panel settings on demand by walking from an object up to its root, with
 * nothing cached.
 */
#include "ui/PanelGroup.h"

#include "core/SceneObject.h"

namespace redline {
namespace {
// Several groups on one object all count, and disabled ones are skipped. Two nested groups of
// alpha 0.5 give 0.25; no groups leave the caller's starting value.
template <class F>
void ForEachGroup(const SceneObject& object, F&& f) {
  for (const SceneObject* o = &object; o; o = o->Parent())
    for (PanelGroup* g : o->GetComponents<PanelGroup>())
      if (g->Enabled()) f(*g);
}
}  // namespace

float PanelGroup::EffectiveAlpha(const SceneObject& object) {
  float a = 1.0f;
  ForEachGroup(object, [&](const PanelGroup& g) { a *= g.alpha; });
  return a;
}

bool PanelGroup::EffectiveInteractable(const SceneObject& object) {
  bool on = true;
  ForEachGroup(object, [&](const PanelGroup& g) { on = on && g.interactable; });
  return on;
}

bool PanelGroup::EffectiveBlocksPointer(const SceneObject& object) {
  bool on = true;
  ForEachGroup(object, [&](const PanelGroup& g) { on = on && g.blocksPointer; });
  return on;
}

}  // namespace redline
