#pragma once

#include <optional>
#include <vector>

#include "core/Ref.h"
#include "core/math/Vector3.h"

namespace redline {

class Camera;
class Component;
class SceneObject;
class Transform;

// What CarSpawner and offlineCarSpawner share: the spawn point, the networked creation of the
// hub's selected car, and the follow camera behind the car this device owns.
class SelectedCarSpawn {
 public:
  // Random: any entry; otherwise the entry at index clamped to the list. An empty list, or an
  // unset entry, gives the spawner's own transform.
  static Transform& SpawnTransform(Component& spawner, const std::vector<Ref<SceneObject>>& points, bool randomSpawn,
                                   int spawnIndex);
  // Creates the selected car over the network at the point and logs it. Nothing when there is
  // no hub or no selected template (logged); a null object when the service created none.
  static std::optional<SceneObject*> CreateSelectedCar(Transform& at);
  // The camera is active exactly when the car's view is this device's; then it jumps behind it.
  static void PlaceCamera(Camera& camera, SceneObject& car, const Vector3& offset);
  // One after-frame step of the follow, while the car is this device's.
  static void Follow(Camera& camera, SceneObject& car, const Vector3& offset, float smoothTime, float turnSpeed,
                     Vector3& velocity);
  static bool OwnedHere(SceneObject& car);
};

}  // namespace redline
