/*
 * Picks a spawn point, creates the selected car there over the network, then places and moves a
 * camera behind it. SpawnWithCamera runs SpawnTransform, CreateSelectedCar and PlaceCamera in that
 * order, and FollowOwnCar then does one camera step per call. The class keeps no state of its own:
 * the caller holds the car reference and the camera velocity between calls.
 */
#include "multiplayer/SelectedCarSpawn.h"

#include <algorithm>

#include "core/LogSink.h"
#include "core/Random.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/Transform.h"
#include "core/math/MathUtil.h"
#include "garage/CarManager.h"
#include "multiplayer/PlayerSlot.h"
#include "net/views/NetworkSystem.h"
#include "net/views/NetworkView.h"
#include "render/Camera.h"

namespace redline {

Transform& SelectedCarSpawn::SpawnTransform(Component& spawner, const std::vector<Ref<SceneObject>>& points,
                                            bool randomSpawn, int spawnIndex) {
  if (points.empty()) return spawner.GetTransform();
  int count = static_cast<int>(points.size());
  // With four points, a fixed index of 7 becomes 3 and -1 becomes 0. The empty list has returned
  // above, so the clamp's upper bound is at least 0, as std::clamp requires.
  int index = randomSpawn ? Random::Range(0, count) : std::clamp(spawnIndex, 0, count - 1);
  SceneObject* point = points[static_cast<size_t>(index)].Get();
  return point != nullptr ? point->GetTransform() : spawner.GetTransform();
}

// Two outcomes without a car are kept apart: nullopt means nothing was asked of the service and
// the caller's car stays as it was, while a null pointer means the service created nothing and the
// caller's car is cleared.
std::optional<SceneObject*> SelectedCarSpawn::CreateSelectedCar(Transform& at) {
  CarManager* hub = CarManager::Instance();
  if (hub == nullptr) {
    Log::Error("[CarSpawner] CarManager.Instance not found.");
    return std::nullopt;
  }
  AssetRef<CarData> selected = hub->GetSelectedCar();
  if (!selected || selected->gamePrefab.empty()) {
    Log::Error("[CarSpawner] Selected car or gamePrefab missing.");
    return std::nullopt;
  }
  SceneObject* car = NetworkSystem::Current().Instantiate(selected->gamePrefab, at.Position(), at.Rotation(), 0);
  if (car == nullptr) return car;
  Log::Info("[CarSpawner] Spawned " + selected->gamePrefab + " (Selected: " + selected->carName + ")");
  return car;
}

bool SelectedCarSpawn::OwnedHere(SceneObject& car) {
  NetworkView* view = car.GetComponent<NetworkView>();
  return view != nullptr && view->IsMine();
}

void SelectedCarSpawn::PlaceCamera(Camera& camera, SceneObject& car, const Vector3& offset) {
  bool mine = OwnedHere(car);
  camera.Object().SetActive(mine);
  if (!mine) return;
  Transform& carPose = car.GetTransform();
  // The offset is in the car's own axes: (0, 5, -10) is used as it is for an unturned car, and
  // becomes (0, 5, 10) when the car has turned half round about the vertical.
  Vector3 position = carPose.Position() + carPose.Rotation() * offset;
  camera.GetTransform().SetPositionAndRotation(position, Quaternion::LookRotation(carPose.Position() - position));
}

void SelectedCarSpawn::Follow(Camera& camera, SceneObject& car, const Vector3& offset, float smoothTime,
                              float turnSpeed, Vector3& velocity) {
  float dt = Time::FrameTime();
  Transform& carPose = car.GetTransform();
  Transform& pose = camera.GetTransform();
  Vector3 target = carPose.Position() + carPose.Rotation() * offset;
  // Smooth damp leaves the position as it is for a frame time of 0, so nothing here divides by it.
  Vector3 position = MathUtil::SmoothDamp(pose.Position(), target, velocity, smoothTime, dt);
  // Aimed from the smoothed position and not from the target, so the view turns towards the car
  // even while the camera lags behind.
  Quaternion wanted = Quaternion::LookRotation(carPose.Position() - position);
  // The share of the turn is capped at 1: a turnSpeed of 10 gives 0.2 for a 0.02 s frame, and 1 in
  // place of 5 for a 0.5 s frame.
  pose.SetPositionAndRotation(position, Quaternion::Slerp(pose.Rotation(), wanted, std::min(1.0f, turnSpeed * dt)));
}

void SelectedCarSpawn::SpawnWithCamera(Component& spawner, const std::vector<Ref<SceneObject>>& points,
                                       bool randomSpawn, int spawnIndex, Camera* camera, const Vector3& offset,
                                       Ref<SceneObject>& car) {
  Transform& at = SpawnTransform(spawner, points, randomSpawn, spawnIndex);
  std::optional<SceneObject*> created = CreateSelectedCar(at);
  if (!created) return;
  car = Ref<SceneObject>::FromRaw(*created);
  if (*created != nullptr && camera != nullptr) PlaceCamera(*camera, **created, offset);
}

void SelectedCarSpawn::SpawnWithCamera(Component& spawner, const std::vector<Ref<SceneObject>>& points, bool bySlot,
                                       bool randomSpawn, int spawnIndex, Camera* camera, const Vector3& offset,
                                       Ref<SceneObject>& car) {
  const RoomClient& client = NetworkSystem::Current().Client();
  if (bySlot && client.Room()) {
    // The slot is passed on as a fixed index with random off, so the clamp in SpawnTransform
    // applies to it too.
    const int slot = PlayerSlot::Of(*client.Room(), client.LocalPlayer().actor);
    SpawnWithCamera(spawner, points, false, slot, camera, offset, car);
    return;
  }
  SpawnWithCamera(spawner, points, randomSpawn, spawnIndex, camera, offset, car);
}

void SelectedCarSpawn::FollowOwnCar(SceneObject* car, Camera* camera, const Vector3& offset, float smoothTime,
                                    float turnSpeed, Vector3& velocity) {
  // Ownership is asked at each step, so the camera stops following once the car's view is no
  // longer this device's.
  if (car == nullptr || camera == nullptr || !OwnedHere(*car)) return;
  Follow(*camera, *car, offset, smoothTime, turnSpeed, velocity);
}

}  // namespace redline
