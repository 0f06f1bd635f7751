/*
 * Adds the view and pose sync components to the global type registry, one after the other.
 */
#include "net/views/NetTypes.h"

#include "core/TypeRegistry.h"
#include "net/views/NetworkPoseSync.h"
#include "net/views/NetworkView.h"

namespace redline {

void RegisterNetTypes() {
  auto& r = TypeRegistry::Global();
  r.Add<NetworkView>();
  r.Add<NetworkPoseSync>();
}

}  // namespace redline
