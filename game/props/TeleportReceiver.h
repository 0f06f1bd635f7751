#pragma once

#include "core/NetworkedComponent.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector3.h"
#include "net/views/NetworkMessageInfo.h"
#include "net/views/NetworkView.h"
#include "net/views/RemoteCalls.h"

namespace redline {

// On a networked object that can enter a teleport (on the object of its network view): takes
// "RPC_Teleport" (position, rotation) and moves this copy there. Only the view's owner, who
// moved the object on its own device, may send it.
class TeleportReceiver : public NetworkedComponent, public RemoteCalls<TeleportReceiver> {
  REDLINE_COMPONENT(TeleportReceiver)
 public:
  static void Describe(TypeBuilder<TeleportReceiver>& t) { t.Requires<NetworkView>(); }
  static void DescribeRemoteCalls(RemoteMethodBuilder<TeleportReceiver>& t) {
    t.Add("RPC_Teleport", &TeleportReceiver::RPC_Teleport);
  }

 private:
  void RPC_Teleport(Vector3 position, Quaternion rotation, const NetworkMessageInfo& info);
};

}  // namespace redline
