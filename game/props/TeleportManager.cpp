/*
 * Exchanges the positions of two objects once, at the start.
 */
#include "props/TeleportManager.h"

namespace redline {

void TeleportManager::OnFirstFrame() {
  SceneObject* a = prefabA.Get();
  SceneObject* b = prefabB.Get();
  if (!a || !b) return;
  // Saved first, because the next line overwrites a's position.
  const Vector3 formerA = a->GetTransform().Position();
  a->GetTransform().SetPosition(b->GetTransform().Position());
  b->GetTransform().SetPosition(formerA);
}

}  // namespace redline
