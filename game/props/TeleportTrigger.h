#pragma once

#include "core/NetworkedComponent.h"
#include "core/Ref.h"
#include "core/SceneObject.h"

namespace redline {

class Collider;

// A teleport volume. The local player's networked object entering it (the view must be on the
// collider's own object) jumps to teleportTarget's pose, keeping its speed and spin, and the
// others are told through its view with a buffered "RPC_Teleport", so players who join later
// replay every jump. Devices that do not own the object leave it to that call.
class TeleportTrigger : public NetworkedComponent {
  REDLINE_COMPONENT(TeleportTrigger)
 public:
  static void Describe(TypeBuilder<TeleportTrigger>& t) { t.Field("teleportTarget", &TeleportTrigger::teleportTarget); }

  Ref<SceneObject> teleportTarget;

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace redline
