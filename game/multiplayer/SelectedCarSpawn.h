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
  // Creates the hub's selected car over the network at the spawn point and puts the camera (if
  // any) behind it. Leaves `car` as it was when there is no hub or no selected template (both
  // logged); sets it to the created car, or to none when the service created nothing.
  static void SpawnWithCamera(Component& spawner, const std::vector<Ref<SceneObject>>& points, bool randomSpawn,
                              int spawnIndex, Camera* camera, const Vector3& offset, Ref<SceneObject>& car);
  // The same, but in a room with bySlot set the point is the local player's place among the
  // room's players (PlayerSlot) over randomSpawn and spawnIndex, so no two cars start inside
  // each other.
  static void SpawnWithCamera(Component& spawner, const std::vector<Ref<SceneObject>>& points, bool bySlot,
                              bool randomSpawn, int spawnIndex, Camera* camera, const Vector3& offset,
                              Ref<SceneObject>& car);
  // One after-frame step of the follow camera, while there is a car and it is this device's.
  static void FollowOwnCar(SceneObject* car, Camera* camera, const Vector3& offset, float smoothTime,
                           float turnSpeed, Vector3& velocity);

 private:
  static std::optional<SceneObject*> CreateSelectedCar(Transform& at);
  // The camera is active exactly when the car's view is this device's; then it jumps behind it.
  static void PlaceCamera(Camera& camera, SceneObject& car, const Vector3& offset);
  static void Follow(Camera& camera, SceneObject& car, const Vector3& offset, float smoothTime, float turnSpeed,
                     Vector3& velocity);
  static bool OwnedHere(SceneObject& car);
};

}  // namespace redline
