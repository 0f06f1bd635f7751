#pragma once

#include "core/Component.h"
#include "core/Ref.h"
#include "core/SceneObject.h"

namespace redline {

// Shows the selected car's showroom model at spawnPoint on its first frame, held still: a rigid
// body on the model is made kinematic with gravity off. It neither waits for the hub to be
// ready (before that there is no selection to show) nor follows later selection changes.
class CarPreviewSpawner : public Component {
  REDLINE_COMPONENT(CarPreviewSpawner)

 public:
  static void Describe(TypeBuilder<CarPreviewSpawner>& t) {
    t.Field("spawnPoint", &CarPreviewSpawner::spawnPoint).Method("SpawnSelectedCar", &CarPreviewSpawner::SpawnSelectedCar);
  }

  Ref<SceneObject> spawnPoint;

  // Replaces the model shown by the selected car's; on an error it logs and changes nothing.
  void SpawnSelectedCar();
  SceneObject* PreviewInstance() const { return previewInstance.Get(); }

  void OnFirstFrame() override { SpawnSelectedCar(); }

 private:
  Ref<SceneObject> previewInstance;
};

}  // namespace redline
