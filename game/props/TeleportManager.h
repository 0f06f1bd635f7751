#pragma once

#include "core/Component.h"
#include "core/Ref.h"
#include "core/SceneObject.h"

namespace redline {

// Swaps the world positions of prefabA and prefabB once, on the first frame (rotations stay);
// with either missing it changes nothing. Each device swaps its own copies.
class TeleportManager : public Component {
  REDLINE_COMPONENT(TeleportManager)
 public:
  static void Describe(TypeBuilder<TeleportManager>& t) {
    t.Field("prefabA", &TeleportManager::prefabA).Field("prefabB", &TeleportManager::prefabB);
  }

  Ref<SceneObject> prefabA;
  Ref<SceneObject> prefabB;

  void OnFirstFrame() override;
};

}  // namespace redline
