/*
 * Fills the global type registry with the physics components, one Add call per class, so a
 * component class must have its line here to be registered by this function.
 */
#include "core/TypeRegistry.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/MeshCollider.h"
#include "physics/Physics.h"
#include "physics/RecordingWheel.h"
#include "physics/RigidBody.h"
#include "physics/SphereCollider.h"
#include "physics/WheelCollider.h"

namespace redline {

void RegisterPhysicsTypes() {
  auto& r = TypeRegistry::Global();
  r.Add<RigidBody>();
  r.Add<BoxCollider>();
  r.Add<SphereCollider>();
  r.Add<CapsuleCollider>();
  r.Add<MeshCollider>();
  r.Add<WheelCollider>();
  r.Add<RecordingWheel>();
}

}  // namespace redline
