/*
 * Passes its own position to the manager on the touching object; a tagged collider without a
 * manager there is ignored.
 */
#include "race/Checkpoint.h"

#include "core/SceneObject.h"
#include "physics/Collider.h"
#include "race/CarCheckpointManager.h"

namespace redline {

void Checkpoint::OnTriggerEnter(Collider& other) {
  if (!other.Object().CompareTag("Car")) return;
  if (CarCheckpointManager* manager = other.Object().GetComponent<CarCheckpointManager>())
    manager->UpdateCheckpoint(GetTransform().Position());
}

}  // namespace redline
