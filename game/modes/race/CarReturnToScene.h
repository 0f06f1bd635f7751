#pragma once

#include <string>

#include "core/NetworkedComponent.h"

namespace redline {

class Collider;

// On the networked car: when the player's own car touches a trigger tagged "ReturnCube", the
// player leaves the room and this device loads sceneName at once, without waiting for the
// leave to complete. Copies of other players' cars do nothing here.
class CarReturnToScene : public NetworkedComponent {
  REDLINE_COMPONENT(CarReturnToScene)
 public:
  static void Describe(TypeBuilder<CarReturnToScene>& t) { t.Field("sceneName", &CarReturnToScene::sceneName); }

  std::string sceneName = "MainMenu";

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace redline
