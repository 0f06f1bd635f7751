#pragma once

#include "core/NetworkedComponent.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector3.h"
#include "net/views/NetworkMessageInfo.h"
#include "net/views/NetworkView.h"
#include "net/views/RemoteCalls.h"

namespace redline {

// Puts a networked car at a respawn pose on every device. The owner applies the pose at once
// and sends "RPC_Respawn" to all players (itself included, so it applies it twice); each copy
// jumps there and stops. "RPC_Respawn" counts only from the car's owner.
class CarRespawnSync : public NetworkedComponent, public RemoteCalls<CarRespawnSync> {
  REDLINE_COMPONENT(CarRespawnSync)
 public:
  static void Describe(TypeBuilder<CarRespawnSync>& t) { t.Requires<NetworkView>(); }
  static void DescribeRemoteCalls(RemoteMethodBuilder<CarRespawnSync>& t) {
    t.Add("RPC_Respawn", &CarRespawnSync::RPC_Respawn);
  }

  // On the owner's device only; buffered keeps the call for players who join later.
  void RespawnForAll(const Vector3& pos, const Quaternion& rot, bool buffered);

 private:
  void RPC_Respawn(Vector3 pos, Quaternion rot, const NetworkMessageInfo& info);
  void Apply(const Vector3& pos, const Quaternion& rot);
};

}  // namespace redline
