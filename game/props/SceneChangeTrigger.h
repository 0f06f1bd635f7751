#pragma once

#include <string>

#include "core/NetworkedComponent.h"

namespace redline {

class Collider;

// A volume that takes the whole room to sceneToLoad: on the room's master, every object tagged
// "Player" that it sees enter (its own or a copy) starts the room-wide load; elsewhere, and
// outside a room, nothing happens.
class SceneChangeTrigger : public NetworkedComponent {
  REDLINE_COMPONENT(SceneChangeTrigger)
 public:
  static void Describe(TypeBuilder<SceneChangeTrigger>& t) { t.Field("sceneToLoad", &SceneChangeTrigger::sceneToLoad); }

  std::string sceneToLoad;

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace redline
