/*
 * Puts the selected car's model at the spawn point, running all its checks before it touches the
 * model already shown, so the old one is destroyed only once a replacement can be made.
 */
#include "garage/CarPreviewSpawner.h"

#include "core/LogSink.h"
#include "core/Objects.h"
#include "garage/CarManager.h"
#include "physics/RigidBody.h"

namespace redline {

void CarPreviewSpawner::SpawnSelectedCar() {
  CarManager* hub = CarManager::Instance();
  if (!hub) {
    Log::Error("❌ CarManager not found in this scene!");
    return;
  }
  const AssetRef<CarData> car = hub->GetSelectedCar();
  if (!car) {
    Log::Error("❌ No selected car found!");
    return;
  }
  if (car->showroomPrefab.empty()) {
    Log::Error("❌ " + car->carName + " has no showroomPrefab assigned!");
    return;
  }
  SceneObject* point = spawnPoint.Get();
  if (!point) {
    Log::Error("❌ No spawnPoint assigned for the car preview!");
    return;
  }
  if (SceneObject* previous = previewInstance.Get()) Objects::Destroy(*previous);
  const Transform& at = point->GetTransform();
  SceneObject& model = Objects::Instantiate(car->showroomPrefab, at.Position(), at.Rotation());
  previewInstance = model.Handle();
  // A model without a body needs nothing; one with a body would otherwise fall or be pushed away
  // from the spawn point.
  if (RigidBody* body = model.GetComponent<RigidBody>()) {
    body->SetKinematic(true);
    body->SetUseGravity(false);
  }
}

}  // namespace redline
